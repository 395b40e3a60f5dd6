/*
 * Checks, on a real X11 desktop tray, that the launched delegate's status icon is embedded with a
 * non-empty geometry, and that toggling the popover opens it beside the icon at a fixed size and
 * closes it again.
 */
#include "ShellFixture.h"

#include <QSystemTrayIcon>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

class StatusItemX11Test : public ShellFixture { };

TEST_F(StatusItemX11Test, TheIconAppearsInTheDesktopTrayAndItsPopoverOpensUnderIt)
{
    ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable()) << "the test harness runs a tray host";
    // Set before launch() so the delegate starts with the introduction already marked as shown.
    defaults.setBool(AppDelegate::introductionShownKey, true);
    AppDelegate& app = launch();
    StatusItem* item = app.statusItem();
    ASSERT_NE(item, nullptr);
    // The tray host embeds the icon and gives it a place on screen.
    QTRY_VERIFY_WITH_TIMEOUT(!item->geometry().isEmpty(), 5000);
    EXPECT_TRUE(item->systemTrayIcon()->isVisible());
    EXPECT_FALSE(item->systemTrayIcon()->icon().isNull());

    app.toggleStatusPopover();
    Popover* popover = app.statusPopover()->popover;
    QTRY_VERIFY_WITH_TIMEOUT(popover->isVisible(), 3000);
    EXPECT_EQ(popover->size(), QSize(350, 360));
    const QRect icon = item->geometry();
    const QRect shown = popover->geometry();
    // The popover must lie entirely below or entirely above the icon. Horizontally, its centre may
    // be at most 350 pixels, one popover width, from the icon's centre.
    EXPECT_TRUE(shown.top() >= icon.bottom() || shown.bottom() <= icon.top())
        << "beside the icon, not over it";
    EXPECT_LE(std::abs(shown.center().x() - icon.center().x()), 350);
    // A second toggle hides the popover straight away, with no waiting.
    app.toggleStatusPopover();
    EXPECT_FALSE(popover->isVisible());
}

} // namespace
} // namespace glimplet
