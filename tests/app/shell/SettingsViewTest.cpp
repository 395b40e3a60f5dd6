/*
 * Tests the settings form against real AppSettings stored in a defaults file inside a temporary
 * folder, with a fake timer, scripted folder panels and usage analytics whose sender does nothing.
 * Each test builds the form with view(), which creates and shows it on the first call only.
 * Settings written before that call test what the form shows at start. Changes made after it test
 * that the form follows them at once. The helpers find toggles and labels by their exact text, and
 * pickers by their order among the form's combo boxes.
 */
#include "app/shell/SettingsView.h"

#include "analytics/UsageAnalytics.h"
#include "app/shell/ElidedLabel.h"
#include "core/AppSettings.h"
#include "platform/defaults/UserDefaults.h"

#include "support/FakeFilePanels.h"
#include "support/FakeTimer.h"
#include "support/QtPrinters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace glimplet;

namespace {

class SettingsViewTest : public ::testing::Test {
protected:
    // Builds the form on the first call only, so `configured` counts only then; later calls return
    // the same form whatever they pass.
    SettingsView& view(bool configured = false)
    {
        if (!m_view) {
            std::optional<MixpanelUsageConfiguration> configuration;
            if (configured)
                configuration = MixpanelUsageConfiguration { QString(32, QLatin1Char('a')), QUrl("http://127.0.0.1:9/track") };
            analytics = std::make_unique<UsageAnalytics>(
                configuration, defaults, [](HttpRequest) -> QCoro::Task<void> { co_return; }, timer,
                [] { return QStringLiteral("1.0"); });
            m_view = std::make_unique<SettingsView>(
                settings, *analytics, SettingsView::defaultDurations(), panels);
            m_view->show();
        }
        return *m_view;
    }

    // Matches the whole text exactly; a missing toggle is recorded as a failure without stopping
    // the test, and nullptr comes back.
    QCheckBox* toggle(const QString& text)
    {
        for (QCheckBox* box : view().findChildren<QCheckBox*>()) {
            if (box->text() == text)
                return box;
        }
        ADD_FAILURE() << "no toggle " << text.toStdString();
        return nullptr;
    }

    // The order of findChildren decides the index: the tests treat 0 as the shelf duration and 1
    // as the countdown.
    QComboBox* picker(int index) { return view().findChildren<QComboBox*>().at(index); }

    bool shows(const QString& text)
    {
        for (QLabel* label : view().findChildren<QLabel*>()) {
            if (label->text() == text)
                return true;
        }
        return false;
    }

    // Declared first because defaults builds its file path from it.
    QTemporaryDir folder;
    UserDefaults defaults { folder.filePath("defaults.json") };
    AppSettings settings { defaults };
    FakeTimer timer;
    FakeFilePanels panels;
    std::unique_ptr<UsageAnalytics> analytics;

private:
    // Declared after the settings and analytics that the form is built on, so it is destroyed
    // before them.
    std::unique_ptr<SettingsView> m_view;
};

TEST_F(SettingsViewTest, everyToggleWritesItsSettingThroughAtOnce)
{
    struct Case {
        const char* text;
        // A getter of AppSettings called through the pointer, so one loop can check every toggle.
        bool (AppSettings::*read)() const;
        const char* key;
    };
    const QList<Case> cases {
        { "Hide desktop icons in captures", &AppSettings::hideDesktopIconsInCaptures, "hideDesktopIconsInCaptures" },
        { "Use a countdown for every capture mode", &AppSettings::captureTimerEnabled, "captureTimerEnabled" },
        { "Wait for confirmation", &AppSettings::confirmPrecisionSelection, "confirmPrecisionSelection" },
        { "Keep the selected area, window, or display for repeated captures", &AppSettings::repeatCaptureEnabled,
            "repeatCaptureEnabled" },
    };
    for (const Case& c : cases) {
        QCheckBox* box = toggle(c.text);
        ASSERT_NE(box, nullptr);
        // Every setting in the table starts off, since the defaults file is new for each test.
        EXPECT_FALSE(box->isChecked());
        box->click();
        EXPECT_TRUE((settings.*c.read)()) << c.text;
        // The value must already be in the defaults under its key, not only in memory.
        EXPECT_TRUE(defaults.contains(c.key) && defaults.boolValue(c.key)) << c.text;
        box->click();
        EXPECT_FALSE((settings.*c.read)()) << c.text;
    }
}

// The form exists before the settings change, so what it shows can come only from following those
// changes.
TEST_F(SettingsViewTest, aChangeMadeElsewhereShowsAtOnce)
{
    view();
    settings.setRepeatCaptureEnabled(true);
    settings.setShelfDuration(30);
    EXPECT_TRUE(toggle("Keep the selected area, window, or display for repeated captures")->isChecked());
    EXPECT_EQ(picker(0)->currentText(), QStringLiteral("30 seconds"));
}

// 12 matches none of the options, so the picker shows no choice (index -1) and the stored 12 is
// kept.
TEST_F(SettingsViewTest, aShelfDurationNoChoiceOffersStaysUntilTheUserPicksOne)
{
    settings.setShelfDuration(12);
    view();
    QComboBox* duration = picker(0);
    QStringList options;
    for (int i = 0; i < duration->count(); ++i)
        options.append(duration->itemText(i));
    EXPECT_EQ(options, QStringList({ "5 seconds", "8 seconds", "10 seconds", "30 seconds", "Never" }));
    EXPECT_EQ(duration->currentIndex(), -1);
    EXPECT_EQ(settings.shelfDuration(), 12);

    // setCurrentIndex does not emit activated, so the test emits it as a user's pick would; item
    // 4, "Never", is stored as 0.
    duration->setCurrentIndex(4);
    Q_EMIT duration->activated(4);
    EXPECT_EQ(settings.shelfDuration(), 0);
}

TEST_F(SettingsViewTest, theCountdownPickerFollowsTheTimerToggleAndKeepsItsValue)
{
    settings.setCaptureTimerSeconds(5);
    view();
    QComboBox* countdown = picker(1);
    EXPECT_EQ(countdown->currentText(), QStringLiteral("5 seconds"));
    EXPECT_FALSE(countdown->isEnabled());
    toggle("Use a countdown for every capture mode")->click();
    EXPECT_TRUE(countdown->isEnabled());
    // No index is set before the signal, so the picker showing "10 seconds" later can only come
    // from the form following the setting.
    Q_EMIT countdown->activated(2);
    EXPECT_EQ(settings.captureTimerSeconds(), 10);
    // Turning the timer off disables the picker, but the picked value stays both in it and in the
    // settings.
    toggle("Use a countdown for every capture mode")->click();
    EXPECT_FALSE(countdown->isEnabled());
    EXPECT_EQ(countdown->currentText(), QStringLiteral("10 seconds"));
    EXPECT_EQ(settings.captureTimerSeconds(), 10);
}

TEST_F(SettingsViewTest, analyticsCanBeSharedOnlyWhenTheBuildIsConfigured)
{
    view(false);
    QCheckBox* share = toggle("Share usage analytics");
    EXPECT_FALSE(share->isEnabled());
    EXPECT_FALSE(share->isChecked());
    EXPECT_TRUE(shows("Usage analytics are unavailable in this build."));
}

// Clicking the toggle gives consent through the analytics client, which stores it under
// consentKey; turning the client off elsewhere unchecks the toggle.
TEST_F(SettingsViewTest, theAnalyticsToggleGoesThroughTheClientsConsent)
{
    view(true);
    QCheckBox* share = toggle("Share usage analytics");
    EXPECT_TRUE(share->isEnabled());
    EXPECT_TRUE(shows("Optional usage data goes to Mixpanel to help improve Glimplet. It never includes your "
                      "captures, text, filenames, or account details."));
    share->click();
    EXPECT_TRUE(analytics->isEnabled());
    EXPECT_TRUE(defaults.boolValue(UsageAnalytics::consentKey));
    analytics->setEnabled(false);
    EXPECT_FALSE(share->isChecked());
}

TEST_F(SettingsViewTest, aChosenExportFolderIsStoredWithoutItsTrailingSeparator)
{
    settings.setExportDirectoryPath(folder.path());
    view();
    auto* shown = view().findChild<ElidedLabel*>("exportFolder");
    EXPECT_EQ(shown->fullText(), folder.path());

    // A cancelled panel (nullopt) leaves the path as it was; the request must open on the current
    // folder and allow new folders.
    panels.folderAnswers.push_back(std::nullopt);
    view().findChild<QPushButton*>("chooseExportFolder")->click();
    EXPECT_EQ(settings.exportDirectoryPath(), folder.path());
    ASSERT_EQ(panels.folderRequests.size(), 1);
    EXPECT_EQ(panels.folderRequests[0].directory, folder.path());
    EXPECT_TRUE(panels.folderRequests[0].canCreateFolders);

    const QString chosen = folder.filePath("Exports");
    // The panel answers with a trailing '/', and the form must store the path without it.
    panels.folderAnswers.push_back(chosen + QLatin1Char('/'));
    view().chooseExportFolder();
    EXPECT_EQ(settings.exportDirectoryPath(), chosen);
    EXPECT_EQ(shown->fullText(), chosen);
    // A fresh AppSettings on the same defaults shows that the path was written through.
    EXPECT_EQ(AppSettings(defaults).exportDirectoryPath(), chosen);
}

TEST_F(SettingsViewTest, aLongExportPathIsShortenedInTheMiddleAndTheButtonStaysInView)
{
    // A path over 300 characters long is far wider than the form.
    settings.setExportDirectoryPath(QStringLiteral("/home/someone/") + QString(300, QLatin1Char('x')) + "/end");
    view();
    auto* shown = view().findChild<ElidedLabel*>("exportFolder");
    auto* button = view().findChild<QPushButton*>("chooseExportFolder");
    EXPECT_TRUE(shown->shownText().startsWith("/home/"));
    EXPECT_TRUE(shown->shownText().endsWith("/end"));
    EXPECT_TRUE(shown->shownText().contains(QStringLiteral("…")));
    view().show(); // the layout places the button once the form is shown
    QCoreApplication::processEvents();
    // The button's rectangle in the form's own coordinates, to compare with the form's width.
    const QRect buttonArea(button->mapTo(&view(), QPoint(0, 0)), button->size());
    // The form scrolls up and down; the long path must not push the button out sideways.
    EXPECT_GE(buttonArea.left(), 0);
    EXPECT_LE(buttonArea.right(), view().width() - 1);
}

TEST_F(SettingsViewTest, shortcutRowsShowTheLinuxKeyNames)
{
    // Static rows, so they can be checked before any form exists.
    const auto rows = SettingsView::shortcutRows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0], std::make_pair(QStringLiteral("Quick screenshot"), QStringLiteral("Alt+Shift+S")));
    EXPECT_EQ(rows[5], std::make_pair(QStringLiteral("Start / Stop Quick GIF"), QStringLiteral("Alt+Shift+5")));
    view();
    EXPECT_TRUE(shows("Alt+Shift+3"));
    EXPECT_TRUE(shows("Capture Scrolling Content"));
}

} // namespace
