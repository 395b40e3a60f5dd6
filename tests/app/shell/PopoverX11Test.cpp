#include "app/shell/Popover.h"

#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace glimplet;

TEST(Popover, takesTheTooltipOfItsControlsAlongWhenItCloses)
{
    for (const auto behavior : { Popover::Behavior::transient, Popover::Behavior::applicationDefined }) {
        auto* content = new QWidget;
        Popover popover(behavior, QSize(160, 80), content);
        popover.showRelativeTo(QRect(600, 0, 24, 24));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover, 5000));
        QToolTip::showText(popover.mapToGlobal(QPoint(20, 20)), QStringLiteral("Keep the same area"), content);
        ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));

        // Closed by the program (a capture started by a hot key), not by a click or a key press, which
        // would take the tooltip away by themselves.
        // It goes at once: a capture that starts now must not find it on screen.
        popover.hide();
        EXPECT_FALSE(QToolTip::isVisible()) << "a tooltip otherwise stays for ten seconds";
    }
}
