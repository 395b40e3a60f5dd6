#include "app/shell/MenuBarIntroductionView.h"
#include "app/shell/ScreenRecordingSetupView.h"

#include "support/FakeWorkspace.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace glimplet;

TEST(MenuBarIntroductionView, theButtonReportsEachClickAndTheRingPulsesOnceShown)
{
    int starts = 0;
    MenuBarIntroductionView view([&] { ++starts; });
    EXPECT_EQ(view.size(), QSize(238, 82));
    EXPECT_EQ(view.startButton()->text(), "Glimplet lives here");
    EXPECT_FALSE(view.pulsing());
    view.show();
    EXPECT_TRUE(view.pulsing());
    QTest::mouseClick(view.startButton(), Qt::LeftButton);
    QTest::mouseClick(view.startButton(), Qt::LeftButton);
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(view.isVisible()); // the host closes the bubble, not the view

    using Ring = MenuBarIntroductionView::Ring;
    for (const auto& [progress, expected] : { std::pair { 0.0, Ring { 32, 0.42 } }, std::pair { 1.0, Ring { 46, 0.08 } } }) {
        const Ring ring = MenuBarIntroductionView::ringAt(progress);
        EXPECT_NEAR(ring.diameter, expected.diameter, 1e-9) << progress;
        EXPECT_NEAR(ring.opacity, expected.opacity, 1e-9) << progress;
    }
    const Ring half = MenuBarIntroductionView::ringAt(0.5);
    EXPECT_GT(half.diameter, 39); // eased out: past the middle at half time
    EXPECT_LT(half.opacity, 0.25);
}

TEST(ScreenRecordingSetupView, namesTheProgramAndRevealsItsFile)
{
    const std::pair<const char*, const char*> names[] = {
        { "/Applications/Name.app", "Name" },
        { "/usr/bin/glimplet", "glimplet" },
        { "/opt/Glimplet/Glimplet.AppImage", "Glimplet" },
        { "/home/me/.local/bin/.hidden", ".hidden" },
    };
    for (const auto& [path, name] : names)
        EXPECT_EQ(ScreenRecordingSetupView::applicationName(QUrl::fromLocalFile(QString::fromUtf8(path))),
            QString::fromUtf8(name));

    FakeWorkspace workspace;
    const QUrl app = QUrl::fromLocalFile("/opt/Glimplet/Glimplet.app");
    ScreenRecordingSetupView view(app, workspace);
    EXPECT_EQ(view.size(), QSize(445, 256));
    EXPECT_EQ(view.findChild<QLabel*>("applicationName")->text(), "Glimplet");
    EXPECT_TRUE(view.findChild<QWidget*>("applicationTile")->accessibleName().startsWith("Glimplet"));
    EXPECT_TRUE(view.findChild<QLabel*>("instructions")->wordWrap());
    EXPECT_EQ(workspace.iconRequests, QStringList { "/opt/Glimplet/Glimplet.app" });
    view.show();
    QTest::mouseClick(view.findChild<QPushButton*>("showInFiles"), Qt::LeftButton);
    EXPECT_EQ(workspace.revealed, (QList<QStringList> { { "/opt/Glimplet/Glimplet.app" } }));
}
