/*
 * Checks HotKeyManager with an X11HotKeys backend given no connection: each shortcut identifier
 * maps to a capture mode or to none, a known press is answered at once but reaches the handler
 * only after the event loop turns, and registering twice leaves one absent entry per shortcut.
 */
#include "app/shell/HotKeyManager.h"

#include "support/QtPrinters.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace glimplet {
namespace {

TEST(HotKeyManager, ShortcutIdentifiersNameTheirModesAndThePressReachesTheHandlerOnALaterTurn)
{
    HotKeyManager manager(std::make_unique<X11HotKeys>(nullptr));
    std::vector<CaptureMode> pressed;
    manager.handler = [&](CaptureMode mode) { pressed.push_back(mode); };

    const std::pair<int, std::optional<CaptureMode>> cases[] = {
        { 1, CaptureMode::area },
        { 101, CaptureMode::area },
        { 2, CaptureMode::window },
        { 3, CaptureMode::fullScreen },
        { 4, CaptureMode::scrolling },
        { 5, CaptureMode::gif },
        { 0, std::nullopt },
        { 6, std::nullopt },
        { 100, std::nullopt },
    };
    for (const auto& [identifier, mode] : cases) {
        SCOPED_TRACE(identifier);
        pressed.clear();
        // The return value says only whether the identifier is known. Both 1 and 101 give area,
        // and 0, 6 and 100 give false and no call.
        EXPECT_EQ(manager.handleHotKeyEvent(identifier), mode.has_value());
        EXPECT_TRUE(pressed.empty()) << "answered first, handled later";
        // The handler call is queued, so it runs only once posted events are processed here.
        QCoreApplication::processEvents();
        EXPECT_EQ(pressed, mode ? std::vector<CaptureMode> { *mode } : std::vector<CaptureMode> {});
    }

    // Without a handler a press is still answered, and nothing happens.
    manager.handler = nullptr;
    EXPECT_TRUE(manager.handleHotKeyEvent(3));
    QCoreApplication::processEvents();
}

TEST(HotKeyManager, WithoutAnXServerEveryShortcutIsAnAbsentEntryAndRegisteringAgainNeverDoubles)
{
    HotKeyManager manager(std::make_unique<X11HotKeys>(nullptr));
    manager.registerHotKeys();
    manager.registerHotKeys();
    // Six entries after two calls, not twelve: a second registration must not append more.
    ASSERT_EQ(manager.hotKeyReferences().size(), 6u);
    for (const auto& reference : manager.hotKeyReferences())
        EXPECT_FALSE(reference.has_value());
}

} // namespace
} // namespace glimplet
