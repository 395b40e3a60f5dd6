/*
 * Checks on a live X11 session that showing the quick shelf card for a new capture leaves keyboard
 * focus in the window the user was typing in, and that the card's frame sits in the bottom-left
 * corner of the primary screen's usable area. A line edit takes the focus first. A controller is
 * then built on the fixture's settings and state with fakes for its other services, and it shows
 * one freshly written PNG.
 */
#include "ShellFixture.h"
#include "app/shell/QuickShelfController.h"
#include "app/shell/QuickShelfView.h"
#include "support/FakeAlertPresenter.h"
#include "support/FakeFilePanels.h"
#include "support/FakePasteboard.h"
#include "support/FakeTimer.h"
#include "support/FakeWorkspace.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QScreen>

using namespace glimplet;

namespace {
class QuickShelfX11Test : public ShellFixture { };
} // namespace

TEST_F(QuickShelfX11Test, theCardAppearsBottomLeftWithoutTakingTheFocus)
{
    QLineEdit typing;
    typing.setWindowTitle("Where the user types");
    typing.setGeometry(600, 300, 300, 40);
    typing.show();
    typing.activateWindow();
    // The line edit must be active before the card appears, so that the focus checks below measure
    // only what showing the card did.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&typing, 5000));

    // Puts the pointer on the primary screen, the screen whose available geometry the placement
    // check uses.
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().center());
    FakeTimer timer;
    FakePasteboard pasteboard;
    FakeFilePanels panels;
    FakeAlertPresenter alerts;
    FakeWorkspace workspace;
    QuickShelfController shelf(
        settings, {}, {}, QuickShelfServices { state(), pasteboard, panels, alerts, workspace, timer });
    shelf.show({ QUuid::createUuid(), writePNG(capturePath("a.png")), {} }, {}, false);
    QuickShelfView* card = shelf.panel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(card, 5000));
    QTest::qWait(200); // give the window manager the chance to (wrongly) move the focus

    EXPECT_EQ(QApplication::activeWindow(), &typing);
    EXPECT_TRUE(typing.hasFocus());
    const QRect usable = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::bottom() is the last row, so bottom() + 1 is the edge below it; with a usable area
    // from 0 to 1079 the expected top is 1080 - 18 - 246 = 816.
    EXPECT_EQ(card->frameGeometry().topLeft(), QPoint(usable.left() + 18, usable.bottom() + 1 - 18 - 246));
}
