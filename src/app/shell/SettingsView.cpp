/*
 * Builds the settings window as a scrolling column of titled panels whose checkboxes and pickers
 * write straight into AppSettings or UsageAnalytics. The constructor builds the form once. It then
 * connects each settings change signal the form shows, and the analytics consent signal, to
 * refresh. Refresh copies the stored values back into the controls and only sets control state.
 * The export folder row asks the injected FilePanels for a folder and stores it as a cleaned
 * absolute path.
 */
#include "app/shell/SettingsView.h"

#include "analytics/UsageAnalytics.h"
#include "app/shell/ElidedLabel.h"
#include "app/shell/ShellTextStyle.h"
#include "core/AppSettings.h"
#include "platform/dialogs/FilePanels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace glimplet {

namespace {

    // The folder as the row shows it: absolute, without "." or ".." and without a trailing separator.
    QString directoryDisplayPath(const QString& path)
    {
        // Relative paths resolve against the current working directory, and a trailing separator
        // or ".." is folded away: "/a/b/../c/" becomes "/a/c". The row and chooseExportFolder both
        // use this form, so a stored folder and its display match.
        return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    }

    // A caption-sized, dimmed, word-wrapped note under a section's controls. The plain text format
    // keeps characters such as "<" from being read as markup.
    QLabel* explanation(const QString& text, QWidget* parent)
    {
        auto* label = new QLabel(text, parent);
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        ShellTextStyle::apply(label, ShellTextStyle::Role::Caption, QFont::Normal, true);
        return label;
    }

    // A titled group of rows on a rounded panel.
    class Section {
    public:
        // Adds the header, the panel and a 6-pixel gap to form at once, so sections appear in the
        // order they are constructed. The Section object is only a handle: the widgets belong to
        // parent and the row layout to the panel, so they outlive the local Section in buildForm.
        Section(const QString& title, QVBoxLayout* form, QWidget* parent)
        {
            auto* header = new QLabel(title, parent);
            header->setObjectName(QStringLiteral("sectionHeader"));
            ShellTextStyle::apply(header, ShellTextStyle::Role::Body, QFont::DemiBold);
            m_panel = new QFrame(parent);
            m_panel->setObjectName(QStringLiteral("sectionPanel"));
            m_panel->setFrameShape(QFrame::StyledPanel);
            m_rows = new QVBoxLayout(m_panel);
            m_rows->setContentsMargins(12, 10, 12, 10);
            m_rows->setSpacing(8);
            form->addWidget(header);
            form->addWidget(m_panel);
            form->addSpacing(6);
        }
        // Parent for a row's widgets, so they are drawn inside the panel's frame.
        QWidget* panel() const { return m_panel; }
        void add(QWidget* row) { m_rows->addWidget(row); }
        // addLayout reparents the unowned layout into the panel's rows.
        void add(QLayout* row) { m_rows->addLayout(row); }

    private:
        QFrame* m_panel = nullptr;
        QVBoxLayout* m_rows = nullptr;
    };

    // Puts the title on the left and lets the stretch push the control to the right edge. The
    // buddy lets the label's mnemonic, if it has one, move focus to the control. The returned
    // layout has no parent until a Section adds it.
    QHBoxLayout* labelledRow(const QString& title, QWidget* control, QWidget* parent)
    {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(title, parent);
        label->setBuddy(control);
        row->addWidget(label);
        row->addStretch(1);
        row->addWidget(control);
        return row;
    }

    // Picks the option whose item data equals value exactly, and the last one wins if several
    // match. With the default durations, 8 selects "8 seconds", while 7 matches nothing and leaves
    // index at -1. Integer timer values compare as doubles, so 5 still finds the item that holds
    // 5.
    void selectByValue(QComboBox* picker, double value)
    {
        int index = -1;
        for (int i = 0; i < picker->count(); ++i) {
            if (picker->itemData(i).toDouble() == value)
                index = i;
        }
        // A stored value that no option offers shows no option, and stays until the user picks one.
        picker->setCurrentIndex(index);
    }

} // namespace

// "Never" is stored as 0 seconds, and selectByValue finds it by that 0.
QList<ShelfDurationChoice> SettingsView::defaultDurations()
{
    return {
        { QStringLiteral("5 seconds"), 5 },
        { QStringLiteral("8 seconds"), 8 },
        { QStringLiteral("10 seconds"), 10 },
        { QStringLiteral("30 seconds"), 30 },
        { QStringLiteral("Never"), 0 },
    };
}

// Every shortcut is Alt+Shift plus one key. NativeText writes the modifiers with the platform's
// own names and order, so the badge text follows the desktop's conventions.
QList<std::pair<QString, QString>> SettingsView::shortcutRows()
{
    const auto keys = [](Qt::Key key) {
        return QKeySequence(Qt::ALT | Qt::SHIFT | key).toString(QKeySequence::NativeText);
    };
    return {
        { QStringLiteral("Quick screenshot"), keys(Qt::Key_S) },
        { QStringLiteral("Capture Area"), keys(Qt::Key_1) },
        { QStringLiteral("Capture Window"), keys(Qt::Key_2) },
        { QStringLiteral("Capture Full Screen"), keys(Qt::Key_3) },
        { QStringLiteral("Capture Scrolling Content"), keys(Qt::Key_4) },
        { QStringLiteral("Start / Stop Quick GIF"), keys(Qt::Key_5) },
    };
}

SettingsView::SettingsView(AppSettings& settings, UsageAnalytics& analytics,
    QList<ShelfDurationChoice> durations, FilePanels& panels, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_analytics(analytics)
    , m_durations(std::move(durations))
    , m_panels(panels)
{
    // The window never resizes. A form taller than this scrolls vertically only, and
    // widgetResizable keeps the form as wide as the viewport, so wrapped captions reflow instead
    // of widening it.
    setFixedSize(fixedSize);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // buildForm must run before refresh, because refresh dereferences every control pointer. The
    // scroll area takes the parentless form as its child.
    scroll->setWidget(buildForm());
    outer->addWidget(scroll);

    // Each listed signal triggers a full refresh rather than updating one control. A setting added
    // to the form needs its signal added here, or its control can show a stale value.
    for (auto signal : { &AppSettings::shelfDurationChanged, &AppSettings::hideDesktopIconsInCapturesChanged,
             &AppSettings::captureTimerEnabledChanged, &AppSettings::captureTimerSecondsChanged,
             &AppSettings::repeatCaptureEnabledChanged, &AppSettings::confirmPrecisionSelectionChanged,
             &AppSettings::exportDirectoryPathChanged })
        connect(&m_settings, signal, this, &SettingsView::refresh);
    connect(&m_analytics, &UsageAnalytics::isEnabledChanged, this, &SettingsView::refresh);
    // Initial fill, since no change signal has fired yet.
    refresh();
}

SettingsView::~SettingsView() = default;

QWidget* SettingsView::buildForm()
{
    // Created without a parent; the constructor hands it to the scroll area.
    auto* content = new QWidget;
    auto* form = new QVBoxLayout(content);
    form->setContentsMargins(12, 12, 12, 12);
    form->setSpacing(6);

    // Every control acts on user input only (clicked, activated), so showing a stored value never
    // writes it back.
    Section privacy(QStringLiteral("Privacy"), form, content);
    m_analyticsToggle = new QCheckBox(QStringLiteral("Share usage analytics"), privacy.panel());
    // Refreshes right after the write so the box shows what analytics actually reports. This holds
    // even when setEnabled leaves the state unchanged and no isEnabledChanged follows.
    connect(m_analyticsToggle, &QCheckBox::clicked, this, [this](bool on) {
        m_analytics.setEnabled(on);
        refresh();
    });
    privacy.add(m_analyticsToggle);
    // The note depends on whether a configuration exists. Without one, refresh also disables the
    // toggle.
    privacy.add(explanation(m_analytics.configuration()
            ? QStringLiteral("Optional usage data goes to Mixpanel to help improve Glimplet. It never includes "
                             "your captures, text, filenames, or account details.")
            : QStringLiteral("Usage analytics are unavailable in this build."),
        privacy.panel()));

    Section preview(QStringLiteral("Screenshot preview"), form, content);
    m_durationPicker = new QComboBox(preview.panel());
    // Each item carries its seconds as item data, which both the activated handler and
    // selectByValue read.
    for (const ShelfDurationChoice& choice : m_durations)
        m_durationPicker->addItem(choice.label, choice.seconds);
    // activated fires only on a user choice, not when refresh calls setCurrentIndex. Refreshing
    // therefore never writes the duration back.
    connect(m_durationPicker, &QComboBox::activated, this,
        [this](int index) { m_settings.setShelfDuration(m_durationPicker->itemData(index).toDouble()); });
    preview.add(labelledRow(QStringLiteral("Keep visible for"), m_durationPicker, preview.panel()));
    preview.add(explanation(QStringLiteral("Hovering over the preview pauses its timer."), preview.panel()));

    Section clean(QStringLiteral("Clean captures"), form, content);
    m_hideIconsToggle = new QCheckBox(QStringLiteral("Hide desktop icons in captures"), clean.panel());
    // clicked passes the new checked state directly to the setter. setChecked from refresh does
    // not emit clicked.
    connect(m_hideIconsToggle, &QCheckBox::clicked, &m_settings, &AppSettings::setHideDesktopIconsInCaptures);
    clean.add(m_hideIconsToggle);
    clean.add(explanation(QStringLiteral("The desktop's icons are omitted from captured images. Nothing on your "
                                         "actual desktop is moved or changed."),
        clean.panel()));

    Section timer(QStringLiteral("Capture timer"), form, content);
    m_timerToggle = new QCheckBox(QStringLiteral("Use a countdown for every capture mode"), timer.panel());
    connect(m_timerToggle, &QCheckBox::clicked, &m_settings, &AppSettings::setCaptureTimerEnabled);
    timer.add(m_timerToggle);
    m_timerPicker = new QComboBox(timer.panel());
    // Offers 3, 5 and 10. A stored count outside these shows no selection, through selectByValue.
    for (int seconds : { 3, 5, 10 })
        m_timerPicker->addItem(QStringLiteral("%1 seconds").arg(seconds), seconds);
    // The value is stored as an int. refresh keeps the picker usable only while the timer toggle
    // is on.
    connect(m_timerPicker, &QComboBox::activated, this,
        [this](int index) { m_settings.setCaptureTimerSeconds(m_timerPicker->itemData(index).toInt()); });
    timer.add(labelledRow(QStringLiteral("Countdown"), m_timerPicker, timer.panel()));
    timer.add(explanation(QStringLiteral("The countdown begins after you choose an area or window, and before "
                                         "Glimplet takes the capture."),
        timer.panel()));

    Section precision(QStringLiteral("Precision selection"), form, content);
    m_confirmToggle = new QCheckBox(QStringLiteral("Wait for confirmation"), precision.panel());
    connect(m_confirmToggle, &QCheckBox::clicked, &m_settings, &AppSettings::setConfirmPrecisionSelection);
    precision.add(m_confirmToggle);
    precision.add(explanation(
        QStringLiteral("Applies to Precision and Smart Snap in Area and GIF capture. When off, release to "
                       "capture or start recording. When on, adjust the selection and press Return when ready."),
        precision.panel()));

    Section multiple(QStringLiteral("Multiple screenshots"), form, content);
    m_repeatToggle = new QCheckBox(
        QStringLiteral("Keep the selected area, window, or display for repeated captures"), multiple.panel());
    connect(m_repeatToggle, &QCheckBox::clicked, &m_settings, &AppSettings::setRepeatCaptureEnabled);
    multiple.add(m_repeatToggle);
    multiple.add(explanation(QStringLiteral("Select once, then use Take screenshot whenever you're ready. Choose "
                                            "Done to end the session. Scrolling capture stays single-shot."),
        multiple.panel()));

    Section exports(QStringLiteral("Edited screenshot exports"), form, content);
    auto* folderRow = new QHBoxLayout;
    // Middle elision keeps both the start and the final folder name of a long path visible.
    m_exportFolder = new ElidedLabel(Qt::ElideMiddle, exports.panel());
    m_exportFolder->setObjectName(QStringLiteral("exportFolder"));
    auto* choose = new QPushButton(QStringLiteral("Choose folder…"), exports.panel());
    choose->setObjectName(QStringLiteral("chooseExportFolder"));
    connect(choose, &QPushButton::clicked, this, &SettingsView::chooseExportFolder);
    // Stretch factor 1 gives the label all spare width, so the button keeps its natural size.
    folderRow->addWidget(m_exportFolder, 1);
    folderRow->addWidget(choose, 0);
    exports.add(folderRow);
    exports.add(explanation(QStringLiteral("New captures remain in Glimplet's library. Edited PNGs export to this "
                                           "folder unless you choose another in the export dialog."),
        exports.panel()));

    Section shortcuts(QStringLiteral("Global shortcuts"), form, content);
    // One row per entry of shortcutRows, in the same order.
    for (const auto& [title, keys] : shortcutRows()) {
        auto* badge = new QLabel(keys, shortcuts.panel());
        badge->setObjectName(QStringLiteral("shortcutBadge"));
        badge->setFont(ShellTextStyle::font(ShellTextStyle::Role::Body, QFont::DemiBold));
        // secondaryColor sets alpha 0.55, which setAlphaF replaces with 0.12 for a faint tint.
        // HexArgb puts the alpha first (#AARRGGBB), a form a style sheet colour accepts. The
        // palette is read once, at build time.
        QColor fill = ShellTextStyle::secondaryColor(palette());
        fill.setAlphaF(0.12);
        badge->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 6px; padding: 4px 8px; }")
                                 .arg(fill.name(QColor::HexArgb)));
        shortcuts.add(labelledRow(title, badge, shortcuts.panel()));
    }
    shortcuts.add(explanation(QStringLiteral("These shortcuts work in the background and use the timer and "
                                             "multiple-screenshot settings above."),
        shortcuts.panel()));

    // The final stretch keeps the sections packed at the top when the form is shorter than the
    // viewport.
    form->addStretch(1);
    return content;
}

// Sets only checked state, current index, enabled state and text. None of these emits the clicked
// or activated signals the form writes from.
void SettingsView::refresh()
{
    m_analyticsToggle->setChecked(m_analytics.isEnabled());
    // Without a configuration, the box still shows the stored consent but cannot be changed.
    m_analyticsToggle->setEnabled(m_analytics.configuration().has_value());
    selectByValue(m_durationPicker, m_settings.shelfDuration());
    m_hideIconsToggle->setChecked(m_settings.hideDesktopIconsInCaptures());
    m_timerToggle->setChecked(m_settings.captureTimerEnabled());
    selectByValue(m_timerPicker, m_settings.captureTimerSeconds());
    // The countdown choice is kept while the timer is off, only greyed out.
    m_timerPicker->setEnabled(m_settings.captureTimerEnabled());
    m_confirmToggle->setChecked(m_settings.confirmPrecisionSelection());
    m_repeatToggle->setChecked(m_settings.repeatCaptureEnabled());
    // Shows the stored path normalised; the stored value itself is left as it is.
    m_exportFolder->setFullText(directoryDisplayPath(m_settings.exportDirectoryPath()));
}

void SettingsView::chooseExportFolder()
{
    // The panel opens at the current export folder and can make new folders there.
    FolderPanelOptions options;
    options.directory = m_settings.exportDirectoryPath();
    options.canCreateFolders = true;
    const std::optional<QString> chosen = m_panels.chooseFolder(options, this);
    // A dismissed panel or an empty answer writes nothing. An accepted folder is stored in the
    // same cleaned absolute form the row displays.
    if (!chosen || chosen->isEmpty())
        return;
    m_settings.setExportDirectoryPath(directoryDisplayPath(*chosen));
}

} // namespace glimplet
