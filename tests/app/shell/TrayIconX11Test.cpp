#include "app/shell/TrayIcon.h"

#include <QSystemTrayIcon>
#include <QTest>

#include <gtest/gtest.h>

namespace glimplet {

TEST(TrayIcon, AppearsInTheDesktopTray)
{
    ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable()) << "the test harness runs a tray host";
    TrayIcon tray;
    tray.show();
    // The tray host embeds the icon and gives it a place on screen.
    QTRY_VERIFY_WITH_TIMEOUT(!tray.systemTrayIcon()->geometry().isEmpty(), 5000);
    EXPECT_TRUE(tray.systemTrayIcon()->isVisible());
    EXPECT_FALSE(tray.systemTrayIcon()->icon().isNull());
}

} // namespace glimplet
