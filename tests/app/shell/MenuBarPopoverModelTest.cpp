/*
 * Tests the pure functions behind the menu bar popover: the fixed list of capture buttons, the
 * recent rows built from the newest captures with their stack and GIF wording, the extension check
 * that marks a URL as a GIF, and the short relative ages of RelativeTimeFormatter. None of them
 * need widgets. Recent rows get their stack pages through a caller-supplied lookup, so the test
 * controls which item counts as a stack.
 */
#include "app/shell/MenuBarPopoverModel.h"
#include "app/shell/RelativeTimeFormatter.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace glimplet;
using namespace glimplet::MenuBarPopoverModel;

namespace {

// Each call makes a fresh identifier, so two captures with the same name still differ by id.
CaptureItem capture(const QString& name)
{
    return { QUuid::createUuid(), QUrl::fromLocalFile("/captures/" + name), QDateTime::currentDateTimeUtc() };
}

} // namespace

TEST(MenuBarPopoverModel, theCaptureButtonsComeInTheirOrderWithTheirShortcuts)
{
    const QList<CaptureButton> buttons = captureButtons();
    ASSERT_EQ(buttons.size(), 5);
    const std::array<std::tuple<CaptureMode, const char*, const char*>, 5> expected { {
        { CaptureMode::area, "Area", "Capture Area \u00b7 Alt+Shift+S or Alt+Shift+1" },
        { CaptureMode::window, "Window", "Capture Window \u00b7 Alt+Shift+2" },
        { CaptureMode::fullScreen, "Screen", "Capture Full Screen \u00b7 Alt+Shift+3" },
        { CaptureMode::scrolling, "Scroll", "Capture Scrolling Content \u00b7 Alt+Shift+4" },
        { CaptureMode::gif, "GIF", "Record an Area as a GIF \u00b7 Alt+Shift+5" },
    } };
    for (int index = 0; index < 5; ++index) {
        const auto& [mode, title, tip] = expected[index];
        EXPECT_EQ(buttons[index].mode, mode);
        EXPECT_EQ(buttons[index].shortTitle, QString::fromUtf8(title));
        EXPECT_EQ(buttons[index].toolTip, QString::fromUtf8(tip));
    }
    EXPECT_TRUE(buttons[3].symbol.isEmpty()); // drawn by the scrolling glyph
}

TEST(MenuBarPopoverModel, recentRowsAreTheFirstThreeWithStackAndGIFTexts)
{
    const CaptureItem single = capture("a.png");
    const CaptureItem gif = capture("b.GIF");
    const CaptureItem stackTop = capture("c.png");
    const QList<CaptureItem> stackPages { capture("c1.png"), capture("c2.png"), capture("c3.png"), stackTop };
    const CaptureItem fourth = capture("d.png");
    // Stands in for the library's stack lookup: only stackTop resolves to its four pages, and
    // every other item is a stack of itself.
    const auto stackItems = [&](const CaptureItem& item) {
        return item.id == stackTop.id ? stackPages : QList<CaptureItem> { item };
    };

    // Four items go in and only the first three come out as rows, in input order, so fourth is
    // dropped.
    const QList<RecentRow> rows = recentRows({ stackTop, single, gif, fourth }, stackItems);
    ASSERT_EQ(rows.size(), 3);

    EXPECT_EQ(rows[0].item, stackTop);
    EXPECT_TRUE(rows[0].isStack);
    EXPECT_EQ(rows[0].title, "Screenshot stack \u00b7 4");
    EXPECT_EQ(rows[0].toolTip, "Drag the latest screenshot into Files or another app");
    EXPECT_EQ(rows[0].pageURLs.size(), 4);
    EXPECT_EQ(rows[0].pageURLs.first(), stackPages.first().url); // oldest first
    EXPECT_EQ(rows[0].editAction.helpText, "Edit");

    EXPECT_FALSE(rows[1].isStack);
    EXPECT_EQ(rows[1].title, "Screenshot");
    EXPECT_EQ(rows[1].toolTip, "Drag this screenshot into Files or another app");
    EXPECT_EQ(rows[1].editAction.symbol, "pencil");

    EXPECT_TRUE(rows[2].isGIF); // the extension in any case
    EXPECT_EQ(rows[2].title, "Quick GIF");
    EXPECT_EQ(rows[2].toolTip, "Drag this GIF into Files or another app");
    EXPECT_EQ(rows[2].editAction.helpText, "Preview GIF");
    EXPECT_EQ(rows[2].editAction.symbol, "play.fill");

    // Exactly three items give three rows, and no items give no rows.
    EXPECT_EQ(recentRows({ single, gif, stackTop }, stackItems).size(), 3);
    EXPECT_TRUE(recentRows({}, stackItems).isEmpty());
}

TEST(MenuBarPopoverModel, onlyTheGIFExtensionCountsAsAGIF)
{
    EXPECT_TRUE(isGIF(QUrl::fromLocalFile("/a/b.gif")));
    EXPECT_TRUE(isGIF(QUrl::fromLocalFile("/a/b.Gif")));
    EXPECT_FALSE(isGIF(QUrl::fromLocalFile("/a/b.gifv")));
    EXPECT_FALSE(isGIF(QUrl::fromLocalFile("/a/gif")));
    // Only the extension of the last path part counts: a folder named like a GIF does not, and
    // neither does a longer extension or a bare name.
    EXPECT_FALSE(isGIF(QUrl::fromLocalFile("/a.gif/b.png")));
}

TEST(RelativeTimeFormatter, tellsAgesInShortUnits)
{
    const QDateTime now(QDate(2025, 6, 15), QTime(12, 0), QTimeZone::utc());
    const std::pair<qint64, const char*> cases[] = {
        { 0, "0 sec. ago" },
        { 1, "1 sec. ago" },
        { 59, "59 sec. ago" },
        { 60, "1 min. ago" },
        { 119, "1 min. ago" },
        { 3599, "59 min. ago" },
        { 3600, "1 hr. ago" },
        { 23 * 3600 + 3599, "23 hr. ago" },
        { 86400, "1 day ago" },
        { 3 * 86400, "3 days ago" },
        { 7 * 86400, "1 wk. ago" },
        { 29 * 86400, "4 wk. ago" },
        { 31 * 86400, "1 mo. ago" },
        { 400 * 86400, "1 yr. ago" },
        { -300, "in 5 min." },
        { -86400, "in 1 day" },
    };
    // The age is taken as whole units, always rounding down: 119 seconds is 1 min., 29 days is 4
    // wk. (29 / 7 = 4.14), and 400 days is 1 yr. A time after now reads "in …", so −300 seconds
    // gives "in 5 min.".
    for (const auto& [secondsAgo, expected] : cases)
        EXPECT_EQ(RelativeTimeFormatter::shortString(now.addSecs(-secondsAgo), now), QString::fromUtf8(expected))
            << secondsAgo;
}
