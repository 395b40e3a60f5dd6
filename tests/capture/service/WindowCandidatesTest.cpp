/*
 * Checks the window-picking helpers: onScreenWindowNumbers filters raw on-screen entries,
 * sortWindowsFrontToBack orders windows by that list, and windowCandidates combines shareable
 * content, the list and the caller's process id into the windows a user may pick. The window
 * helper builds a window that passes every filter, so each case changes one field to show exactly
 * what removes it.
 */
#include "capture/service/WindowCandidates.h"

#include "support/FakeScreenSource.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Passed as the caller's process id; windows owned by this pid must not be offered.
constexpr qint64 ownProcess = 777;

// Defaults make a titled 400 by 300 on-screen window of program Editor with pid 100, which window
// 1 shows is accepted.
ShareableWindow window(quint32 id, std::optional<QString> title = QStringLiteral("Document"),
    QSizeF size = QSizeF(400, 300), QString program = QStringLiteral("Editor"), qint64 pid = 100)
{
    ShareableWindow w;
    w.windowID = id;
    w.title = std::move(title);
    w.frame = QRectF(QPointF(10, 10), size);
    w.isOnScreen = true;
    w.owningApplication = ShareableApplication { pid, program, program };
    return w;
}

std::vector<quint32> ids(const std::vector<ShareableWindow>& windows)
{
    std::vector<quint32> result;
    for (const auto& w : windows)
        result.push_back(w.windowID);
    return result;
}

TEST(OnScreenWindowNumbersTest, KeepsOnlyCompleteEntriesInLayerZeroThatAreVisibleAndShared)
{
    // Each entry is id, layer, alpha, sharing; an entry missing any field is dropped, alpha must
    // be above 0.05, layer must be 0 and any nonzero sharing value counts, as 2 for id 3 shows.
    const std::vector<OnScreenWindowEntry> entries {
        { 1, 0, 1.0, 1 },
        { 2, 0, 0.05, 1 }, // not above 0.05
        { 3, 0, 0.051, 2 },
        { 4, 3, 1.0, 1 }, // floating layer
        { 5, 0, 1.0, 0 }, // not shared
        { std::nullopt, 0, 1.0, 1 },
        { 6, std::nullopt, 1.0, 1 },
        { 7, 0, std::nullopt, 1 },
        { 8, 0, 1.0, std::nullopt },
        { 9, 0, 1.0, 1 },
    };
    EXPECT_EQ(onScreenWindowNumbers(entries), (std::vector<quint32> { 1, 3, 9 }));

    FakeScreenSource source;
    source.onScreenEntries = entries;
    // The screen-source overload must give the same numbers as filtering its entries directly.
    EXPECT_EQ(onScreenWindowNumbers(source), (std::vector<quint32> { 1, 3, 9 }));
}

TEST(SortWindowsFrontToBackTest, FollowsTheListStablyWithUnlistedWindowsLast)
{
    std::vector<ShareableWindow> windows { window(1), window(2), window(3), window(4), window(5) };
    // Listed ids come first in list order; unlisted 1 and 3 follow in their original order.
    sortWindowsFrontToBack(windows, { 4, 2, 5 });
    EXPECT_EQ(ids(windows), (std::vector<quint32> { 4, 2, 5, 1, 3 }));
}

TEST(WindowCandidatesTest, LeavesOutWhatCannotOrShouldNotBePicked)
{
    ShareableContent content;
    std::vector<quint32> onScreen;
    std::vector<quint32> expected;
    // Both lists are built by inserting at the front, so the last window added is the front-most
    // and expected reads front to back.
    const auto add = [&](ShareableWindow w, bool listed, bool offered) {
        content.windows.push_back(w);
        if (listed)
            onScreen.insert(onScreen.begin(), w.windowID); // later windows are nearer the front
        if (offered)
            expected.insert(expected.begin(), w.windowID);
    };
    add(window(1), true, true);
    add(window(2, std::nullopt), true, false); // no title
    // Non-breaking and em spaces count as blank too, not only ASCII whitespace.
    add(window(3, QStringLiteral(" \t\n\u00a0\u2003")), true, false); // only spaces and line breaks
    // Surrounding spaces do not disqualify a title that has other characters.
    add(window(4, QStringLiteral("  Notes  ")), true, true);
    // The minimum size is 80 by 60 inclusive: one unit short in width or height rejects the
    // window, as 288 accepts exactly 80 by 60.
    add(window(5, QStringLiteral("Narrow"), QSizeF(79, 60)), true, false);
    add(window(6, QStringLiteral("Low"), QSizeF(80, 59)), true, false);
    add(window(7, QStringLiteral("Smallest"), QSizeF(80, 60)), true, true);
    add(window(8, QStringLiteral("Ours"), QSizeF(400, 300), QStringLiteral("Glimplet"), ownProcess), true,
        false); // ours
    add(window(9), false, false); // not in the on-screen list (nearly transparent)
    // An owning program with an empty name is rejected, as is a window with no owning application
    // at all below.
    add(window(10, QStringLiteral("Nameless"), QSizeF(400, 300), QString()), true,
        false); // a program without a name
    ShareableWindow nameless = window(11);
    nameless.owningApplication.reset();
    add(nameless, true, false);
    ShareableWindow hidden = window(12);
    hidden.isOnScreen = false;
    add(hidden, true, false);
    ShareableWindow floating = window(13);
    floating.windowLayer = 3;
    add(floating, true, false);
    // The desktop is rejected by its kind and its layer together; the panel below shows that kind
    // alone is enough.
    ShareableWindow desktop
        = window(14, QStringLiteral("Desktop"), QSizeF(1920, 1080), QStringLiteral("Files"));
    desktop.kind = WindowKind::desktop;
    desktop.windowLayer = windowLayerOf(WindowKind::desktop);
    add(desktop, true, false);
    // A panel that says it lives in layer 0 is still the desktop's own furniture.
    ShareableWindow panel = window(15, QStringLiteral("Panel"), QSizeF(1920, 80), QStringLiteral("Panel"));
    panel.kind = WindowKind::dock;
    add(panel, true, false);
    // Dialogs are offered like ordinary windows.
    ShareableWindow dialog = window(16, QStringLiteral("Save"));
    dialog.kind = WindowKind::dialog;
    add(dialog, true, true);

    // Expected works out to 16, 7, 4, 1: the accepted windows, front-most first.
    EXPECT_EQ(ids(windowCandidates(content, onScreen, ownProcess)), expected);
}

TEST(WindowCandidatesTest, OrdersByTheOnScreenListNotByTheContent)
{
    ShareableContent content;
    content.windows = { window(1), window(2), window(3) };
    // Content order 1, 2, 3 is ignored; the on-screen list decides.
    EXPECT_EQ(ids(windowCandidates(content, { 3, 1, 2 }, ownProcess)), (std::vector<quint32> { 3, 1, 2 }));
}

} // namespace

} // namespace glimplet
