/*
 * Runs the character creation dialog. Every change in the shared CharacterPackModel, and every
 * change to the window's own flags, rebuilds the whole body from scratch. Which panel and buttons
 * appear is decided by CharacterOnboardingConditions, CharacterActionBar and
 * CharacterSavedSection. These are snapshots built from the model's state plus the window's flags:
 * fresh photo, generation in flight, awaiting a reveal, adjusting. Model actions are coroutines
 * started through runThen. Their continuations update flags and rebuild only while the window
 * exists; a few are tied to the model instead so they outlive it. One timer cycles the progress
 * stages and another polls service availability while the window is shown.
 */
#include "characters/window/CharacterCreationWindow.h"

#include "characters/camera/EmbeddedCharacterCapturePanel.h"
#include "characters/camera/GuidedCharacterCamera.h"
#include "characters/packs/CharacterOptions.h"
#include "characters/packs/CharacterPackModel.h"
#include "characters/packs/CharacterPhotoIntake.h"
#include "characters/service/CharacterPackState.h"
#include "characters/service/CharacterPoseCatalogue.h"
#include "characters/window/CharacterCreationProgress.h"
#include "characters/window/CharacterDemoScreenshot.h"
#include "platform/dialogs/FilePanels.h"
#include "platform/icons/Icons.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoroTask>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace glimplet {

namespace {

// UTF-8 literals, turned into QStrings with fromUtf8 when the progress panel is built.
struct Stage {
    const char* emoji;
    const char* text;
};

// The progress panel's stages; they advance on a timer, not with the service's real progress.
const Stage kStages[] = {
    { "\U0001F4F8", "Reading your expressions" },
    { "\U0001F9D1\u200D\U0001F3A8", "Finding your character" },
    { "\U0001F3A8", "Painting the details" },
    { "\U0001FA84", "Adding personality" },
    { "\u2728", "Preparing the reveal" },
};
// Must match the number of kStages entries: cycleStages wraps with it, and buildProgress indexes
// kStages with the resulting index.
constexpr int kStageCount = 5;

// Centred and word-wrapped at a pixel size, so text is the same size on every screen; callers
// change the alignment where they need left-aligned text.
QLabel* label(const QString& text, int pixelSize, bool bold = false, QWidget* parent = nullptr)
{
    auto* shown = new QLabel(text, parent);
    QFont font = shown->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    shown->setFont(font);
    shown->setAlignment(Qt::AlignCenter);
    shown->setWordWrap(true);
    return shown;
}

// Uses the placeholder colour role, which makes the text paler than normal labels.
QLabel* secondary(const QString& text, int pixelSize)
{
    QLabel* shown = label(text, pixelSize);
    shown->setForegroundRole(QPalette::PlaceholderText);
    return shown;
}

// Marked as the dialog's default button, with a minimum height of 30.
QPushButton* prominent(const QString& text)
{
    auto* button = new QPushButton(text);
    button->setDefault(true);
    button->setMinimumHeight(30);
    return button;
}

QProgressBar* bar(int value, int total, int maxWidth)
{
    auto* shown = new QProgressBar;
    shown->setRange(0, total);
    shown->setValue(std::min(value, total));
    shown->setTextVisible(false);
    // As wide as allowed: centred in a column, a bar would otherwise shrink to its size hint.
    shown->setFixedSize(maxWidth, 6);
    return shown;
}

// Runs a model action without waiting for it, then `after` on the window if it still exists.
template <typename Result, typename After>
void runThen(QCoro::Task<Result> task, QObject* window, After after)
{
    // A continuation that needs the task's result takes it as its argument, as in
    // reviseFoundationLooks.
    QCoro::connect(std::move(task), window, std::move(after));
}

} // namespace

// Builds the first body right away. Later rebuilds are driven by the model's signals through a
// queued call.
CharacterCreationWindow::CharacterCreationWindow(CharacterPackModel& model, CharacterPhotoIntake& intake,
    Timer& timer, CameraFactory makeCamera, bool requiresFreshPhoto, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
    , m_intake(intake)
    , m_timer(timer)
    , m_makeCamera(std::move(makeCamera))
    , m_requiresFreshPhoto(requiresFreshPhoto)
{
    setObjectName(QStringLiteral("characterCreationSheet"));
    setWindowTitle(QStringLiteral("Create your character"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Collapses a burst of model signals into one rebuild. For example, stateChanged and
    // busyChanged in the same turn give a single queued rebuild, which runs after the model has
    // finished its change. rebuild clears the flag first.
    const auto queueRebuild = [this] {
        if (m_rebuildQueued)
            return;
        m_rebuildQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { rebuild(); }, Qt::QueuedConnection);
    };
    for (auto signal : { &CharacterPackModel::stateChanged, &CharacterPackModel::imagesChanged,
             &CharacterPackModel::photoChanged, &CharacterPackModel::busyChanged,
             &CharacterPackModel::errorChanged, &CharacterPackModel::suggestionNoteChanged })
        connect(&m_model, signal, this, queueRebuild);
    // Restarts polling only while a watch is running and the reason has changed from the one that
    // watch began with. The new watch records the new reason, so an unchanged reason does not
    // restart it again.
    connect(&m_model, &CharacterPackModel::serviceAvailabilityChanged, this, [this] {
        if (m_watch != 0 && m_model.serviceAvailability().reason != m_watchedReason)
            watchServiceAvailability();
    });
    rebuild();
}

// Cancels both pending timer callbacks while the window is being destroyed.
CharacterCreationWindow::~CharacterCreationWindow()
{
    m_stageTimer.cancel();
    m_watchSleep.cancel();
}

// m_watch of 0 means no watch is running, so showing an already-watched window does not start a
// second one.
void CharacterCreationWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_watch == 0)
        watchServiceAvailability();
}

// Resetting m_watch to 0 makes both the in-flight refresh continuation and any scheduled retry see
// a different id and stop.
void CharacterCreationWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    m_watch = 0;
    m_watchSleep.cancel();
}

// Ids come from a counter shared by all windows, so each watch has its own id, and a continuation
// whose id differs from m_watch does nothing. The watch refreshes; while the service stays
// unavailable it waits kAvailabilityInterval and repeats, and it stops once the service is
// available. Example: watch 3 is running, the window is hidden, and when the refresh ends 3 != 0,
// so no retry is scheduled.
void CharacterCreationWindow::watchServiceAvailability()
{
    static quint64 watches = 0;
    const quint64 id = ++watches;
    m_watch = id;
    m_watchSleep.cancel();
    m_watchedReason = m_model.serviceAvailability().reason;
    runThen(m_model.refreshServiceAvailability(), this, [this, id] {
        if (m_watch != id || m_model.serviceAvailability().available)
            return;
        m_watchSleep = m_timer.schedule(kAvailabilityInterval, this, [this, id] {
            if (m_watch == id)
                watchServiceAvailability();
        });
    });
}

// A new snapshot on every call, so a caller always sees the flags and model state as they are at
// that moment.
CharacterOnboardingConditions CharacterCreationWindow::conditions() const
{
    CharacterOnboardingInputs in;
    in.requiresFreshPhoto = m_requiresFreshPhoto;
    in.hasFreshPhoto = m_hasFreshPhoto;
    in.generationInFlight = m_generationInFlight;
    in.awaitingGenerationReveal = m_awaitingGenerationReveal;
    in.generationKind = m_generationKind;
    in.state = m_model.state();
    in.hasPhoto = m_model.photo().has_value();
    in.error = m_model.error();
    return CharacterOnboardingConditions(std::move(in));
}

// The body is rebuilt in full from the current conditions, and the dialog is resized for the panel
// it holds.
void CharacterCreationWindow::rebuild()
{
    // Cleared first, so a model signal emitted while building queues another rebuild instead of
    // being lost.
    m_rebuildQueued = false;
    const CharacterOnboardingConditions now = conditions();
    if (m_body) {
        // The camera panel keeps its model across rebuilds only while it stays on screen; a new body
        // means a new panel, as the flow moved on.
        m_body->hide();
        // Deleted later, not at once: many rebuilds run inside a click handler of a button in the
        // old body, which must outlive that signal.
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    // On failure the error is not shown as a line, because the failure panel shows the failure
    // reason itself.
    if (!now.hasFailed()) {
        if (const std::optional<QString> error = now.errorLine()) {
            QLabel* line = label(QStringLiteral("\u26A0 ") + *error, 13);
            line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            line->setTextInteractionFlags(Qt::TextSelectableByMouse);
            line->setStyleSheet(
                QStringLiteral("QLabel { color: #d70015; background: rgba(255,59,48,18); padding: 12px; }"));
            line->setObjectName(QStringLiteral("errorLine"));
            column->addWidget(line);
        }
    }
    auto* scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    QWidget* content = buildContent();
    // A smaller top margin in the creation flow, where the header is only the step bar and close
    // button.
    content->setContentsMargins(24, now.isInCreationFlow() ? 8 : 24, 24, 24);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    // The failure, progress, foundation-look and reveal panels carry their own buttons, so no
    // footer is added under them.
    if (!now.hasFailed() && !now.isGenerating() && !now.showsReveal())
        column->addWidget(buildFooter());
    m_layout->addWidget(m_body);
    // A child added to an already visible window stays hidden until shown. Before the first show,
    // it appears together with the dialog.
    if (isVisible())
        m_body->show();
    // 940 is also the width that buildSaved uses to count the pose grid's columns.
    if (now.isInCreationFlow())
        setFixedSize(720, 720);
    else
        setFixedSize(940, 780);

    // m_shownPanel was set by the panel built just above, so this check must come after
    // buildContent. Ticks continue only while the progress panel shows an active generation or
    // operation.
    const bool animating = m_shownPanel == QLatin1String("progress") && !now.hasFailed()
        && (m_generationInFlight || m_model.state().operation);
    // A pending tick is left alone, so repeated rebuilds do not push the next stage back.
    if (animating && !m_stageTimer.isPending())
        m_stageTimer = m_timer.schedule(kStageInterval, this, [this] { cycleStages(); });
    else if (!animating)
        m_stageTimer.cancel();
}

// Wraps round; for example, from the fifth stage (index 4) it returns to index 0.
void CharacterCreationWindow::cycleStages()
{
    m_stageIndex = (m_stageIndex + 1) % kStageCount;
    rebuild();
}

// In the creation flow the header shows the step bar and a close button that goes through
// closeWindow, which may pause or discard. Outside the flow it shows a title and a plain Close.
QWidget* CharacterCreationWindow::buildHeader()
{
    const CharacterOnboardingConditions now = conditions();
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    if (now.isInCreationFlow()) {
        row->setContentsMargins(24, 16, 16, 8);
        row->addWidget(new CharacterCreationProgress(static_cast<int>(now.headerStep())), 1);
        auto* close = new QPushButton(QStringLiteral("\u2715"));
        close->setFixedSize(30, 30);
        close->setToolTip(QStringLiteral("Close"));
        close->setObjectName(QStringLiteral("closeButton"));
        connect(close, &QPushButton::clicked, this, &CharacterCreationWindow::closeWindow);
        row->addWidget(close, 0, Qt::AlignTop);
        return header;
    }
    row->setContentsMargins(24, 24, 24, 24);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(5);
    QLabel* title = label(now.title(), 26, true);
    title->setAlignment(Qt::AlignLeft);
    texts->addWidget(title);
    QLabel* subtitle
        = secondary(QStringLiteral("Take the photos once. Your character is saved on this computer while its "
                                   "poses finish in the background."),
            13);
    subtitle->setAlignment(Qt::AlignLeft);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("dismissButton"));
    // Only dismisses: nothing runs or waits for acceptance outside the creation flow.
    connect(close, &QPushButton::clicked, this, &CharacterCreationWindow::dismiss);
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}

// Checks run in order of precedence. A failure wins. A character generation awaiting its reveal
// shows the foundation looks, both while generating and after. Then come progress, the reveal, and
// finally setup. Example: a pose pack in flight has kind pack, so it gets the progress panel.
QWidget* CharacterCreationWindow::buildContent()
{
    const CharacterOnboardingConditions now = conditions();
    if (now.hasFailed())
        return buildFailure();
    if (m_awaitingGenerationReveal && now.displayedKind() == CharacterGenerationKind::character
        && (now.isGenerating() || now.showsReveal()))
        return buildFoundationLooks();
    if (now.isGenerating())
        return buildProgress();
    if (now.showsReveal())
        return buildReveal();
    return buildSetup();
}

// With no operation left, only a way back to setup is offered. An unfinished operation can be
// resumed or cancelled, and the cancel text depends on whether any saved version exists.
QWidget* CharacterCreationWindow::buildFailure()
{
    m_shownPanel = QStringLiteral("failure");
    const CharacterOnboardingConditions now = conditions();
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setSpacing(18);
    column->addStretch();
    column->addWidget(label(QStringLiteral("\U0001F635\u200D\U0001F4AB"), 82));
    column->addWidget(label(QStringLiteral("Character creation paused"), 30, true));
    QLabel* reason = secondary(now.failureReason(), 14);
    reason->setObjectName(QStringLiteral("failureReason"));
    reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Full width with centred lines: a wrapped label centred in the column gets one line's height.
    reason->setContentsMargins(60, 0, 60, 0);
    column->addWidget(reason);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (!m_model.state().operation) {
        QPushButton* back = prominent(QStringLiteral("Back to setup"));
        connect(back, &QPushButton::clicked, this, &CharacterCreationWindow::backToSetup);
        buttons->addWidget(back);
    } else {
        QPushButton* retry = prominent(QStringLiteral("Try again"));
        connect(retry, &QPushButton::clicked, this, &CharacterCreationWindow::continueGeneration);
        buttons->addWidget(retry);
        auto* discard = new QPushButton(m_model.state().versions.isEmpty()
                ? QStringLiteral("Start over")
                : QStringLiteral("Cancel unfinished generation"));
        connect(discard, &QPushButton::clicked, this, &CharacterCreationWindow::discardGeneration);
        buttons->addWidget(discard);
    }
    buttons->addStretch();
    column->addLayout(buttons);
    column->addWidget(
        secondary(QStringLiteral("A retry may send the image request again. Your local revision allowance is "
                                 "unchanged until the character finishes."),
            11));
    column->addStretch();
    return panel;
}

// The stage emoji and text rotate on the stage timer, while the bar and caption come from the
// conditions' progress values.
QWidget* CharacterCreationWindow::buildProgress()
{
    m_shownPanel = QStringLiteral("progress");
    const CharacterOnboardingConditions now = conditions();
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setSpacing(24);
    column->addStretch();
    // m_stageIndex stays within 0..4: generate and continueGeneration set it to 0, and cycleStages
    // wraps it.
    const Stage& stage = kStages[m_stageIndex];
    column->addWidget(label(QString::fromUtf8(stage.emoji), 86));
    const CharacterGenerationKind kind = now.displayedKind();
    const QString title = kind == CharacterGenerationKind::pack ? QStringLiteral("Building your pose pack")
        : kind == CharacterGenerationKind::update               ? QStringLiteral("Updating your character")
                                                                : QStringLiteral("Making your character");
    column->addWidget(label(title, 30, true));
    QLabel* stageText = secondary(QString::fromUtf8(stage.text), 17);
    stageText->setObjectName(QStringLiteral("stageText"));
    column->addWidget(stageText);
    const auto [value, total] = now.progressValue();
    column->addWidget(bar(value, total, 390), 0, Qt::AlignHCenter);
    QLabel* caption = secondary(now.progressLabel(), 11);
    caption->setObjectName(QStringLiteral("progressLabel"));
    column->addWidget(caption);
    const std::optional<CharacterPackOperation>& operation = m_model.state().operation;
    // The resume button appears only for an operation that exists, is not "running" and is not
    // being worked on by the model, such as one that was paused.
    if (operation && operation->status != QLatin1String("running") && !m_model.busy()) {
        QPushButton* resume = prominent(QStringLiteral("Continue making it"));
        connect(resume, &QPushButton::clicked, this, &CharacterCreationWindow::continueGeneration);
        column->addWidget(resume, 0, Qt::AlignHCenter);
    }
    column->addWidget(secondary(
        QStringLiteral("You can close this window. Generation continues in the background and resumes "
                       "after reopening Glimplet."),
        11));
    column->addStretch();
    return panel;
}

// Always shows two tiles. A tile shows its picture once the look exists and its image has loaded.
// The bar counts looks out of 2, and all three buttons stay disabled until the looks are ready and
// the model is idle.
QWidget* CharacterCreationWindow::buildFoundationLooks()
{
    m_shownPanel = QStringLiteral("foundationLooks");
    const CharacterOnboardingConditions now = conditions();
    const bool ready = now.foundationLooksReady();
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setSpacing(18);
    column->addWidget(label(QStringLiteral("Your character is taking shape"), 25, true));
    column->addWidget(
        secondary(ready ? QStringLiteral("Review both foundation looks before creating the remaining poses.")
                        : QStringLiteral("Each foundation look appears here as soon as it is ready."),
            13));
    const QList<CharacterPackImage> looks = now.foundationLooks();
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(14);
    tiles->addStretch();
    for (int i = 0; i < 2; ++i) {
        auto* tile = new QFrame;
        tile->setFixedSize(285, 350);
        tile->setStyleSheet(
            QStringLiteral("QFrame { background: rgba(128,128,128,18); border-radius: 18px; }"));
        auto* inside = new QVBoxLayout(tile);
        // A look that is listed but whose image has not arrived yet still shows its placeholder.
        const bool loaded = i < looks.size() && m_model.images().contains(looks[i].assetID);
        if (loaded) {
            auto* picture = new QLabel;
            picture->setPixmap(QPixmap::fromImage(m_model.images().value(looks[i].assetID))
                                   .scaled(265, 300, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            picture->setAlignment(Qt::AlignCenter);
            inside->addWidget(picture, 1);
            inside->addWidget(
                label(i == 0 ? QStringLiteral("Natural") : QStringLiteral("Expressive"), 12, true));
        } else {
            inside->addStretch();
            inside->addWidget(secondary(i == 0 ? QStringLiteral("Creating the first look\u2026")
                                               : QStringLiteral("Creating the second look\u2026"),
                12));
            inside->addStretch();
        }
        tiles->addWidget(tile);
    }
    tiles->addStretch();
    column->addLayout(tiles);
    column->addWidget(bar(static_cast<int>(looks.size()), 2, 420), 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto* redo = new QPushButton(QStringLiteral("Redo photos"));
    auto* edit = new QPushButton(QStringLiteral("Edit attributes"));
    // The pack keeps the two foundation looks and makes the rest of its poses.
    const qsizetype morePoses = posePackNames().size() - 2;
    // Example: with 10 pose names the button reads "Create 8 more poses".
    QPushButton* use = prominent(QStringLiteral("Use these \u00B7 Create %1 more poses").arg(morePoses));
    // Redo deletes the selected version and returns to the camera. Edit reopens that version with
    // the photo and changes staged by the last character generation.
    connect(redo, &QPushButton::clicked, this, [this] { reviseFoundationLooks(true); });
    connect(edit, &QPushButton::clicked, this, [this] { reviseFoundationLooks(false); });
    connect(use, &QPushButton::clicked, this, &CharacterCreationWindow::createPosePack);
    const bool enabled = ready && !m_model.busy();
    for (QPushButton* button : { redo, edit, use })
        button->setEnabled(enabled);
    buttons->addWidget(redo);
    buttons->addWidget(edit);
    buttons->addStretch();
    buttons->addWidget(use);
    column->addLayout(buttons);
    return panel;
}

// For a pack, accepting returns to the saved view and leaves the window open. For a character or
// update, it starts the pose pack and closes the dialog; see acceptReveal.
QWidget* CharacterCreationWindow::buildReveal()
{
    m_shownPanel = QStringLiteral("reveal");
    const bool pack = conditions().displayedKind() == CharacterGenerationKind::pack;
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setSpacing(22);
    column->addStretch();
    column->addWidget(label(pack ? QStringLiteral("\U0001F3AC") : QStringLiteral("\U0001F389"), 92));
    column->addWidget(label(
        pack ? QStringLiteral("Your pose pack is ready") : QStringLiteral("Your update is ready"), 32, true));
    QLabel* text = secondary(pack
            ? QStringLiteral("Your poses are ready. Choose the one you want to add to this screenshot.")
            : QStringLiteral("Take a look, compare the results and decide what you want to do next."),
        17);
    text->setContentsMargins(70, 0, 70, 0);
    column->addWidget(text);
    QPushButton* accept
        = prominent(pack ? QStringLiteral("Choose a pose") : QStringLiteral("Use this character"));
    connect(accept, &QPushButton::clicked, this, &CharacterCreationWindow::acceptReveal);
    column->addWidget(accept, 0, Qt::AlignHCenter);
    column->addStretch();
    return panel;
}

// The main panel depends on the flags. A required fresh photo shows the camera, with a way back
// when saved characters exist. Saved characters without a fresh photo show the saved section.
// Anything else shows the attribute editor. While adjusting without a fresh photo, the editor is
// added below as well; for example, the saved section is followed by the attributes.
QWidget* CharacterCreationWindow::buildSetup()
{
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setSpacing(20);
    const bool saved = !m_model.state().versions.isEmpty();
    if (m_requiresFreshPhoto) {
        column->addWidget(buildCamera());
        if (saved) {
            auto* back = new QPushButton(QStringLiteral("Saved characters"));
            back->setFlat(true);
            // Drops the fresh-photo requirement, so the next build shows the saved section instead
            // of the camera.
            connect(back, &QPushButton::clicked, this, [this] {
                m_requiresFreshPhoto = false;
                m_hasFreshPhoto = false;
                rebuild();
            });
            column->addWidget(back, 0, Qt::AlignLeft);
        }
    } else if (saved && !m_hasFreshPhoto) {
        column->addWidget(buildSaved());
    } else {
        column->addWidget(buildAttributes());
    }
    if (m_adjusting && !m_hasFreshPhoto)
        column->addWidget(buildAttributes());
    column->addStretch();
    return area;
}

// A new capture panel, with a new camera from the factory, on every rebuild that reaches here.
QWidget* CharacterCreationWindow::buildCamera()
{
    m_shownPanel = QStringLiteral("camera");
    auto* panel = new EmbeddedCharacterCapturePanel(m_makeCamera());
    // The photo goes to the intake, and the flags switch the next build to the attribute editor
    // for review.
    connect(panel, &EmbeddedCharacterCapturePanel::photoTaken, this, [this](const QImage& photo) {
        m_intake.setPhoto(photo);
        m_hasFreshPhoto = true;
        m_requiresFreshPhoto = false;
        rebuild();
    });
    connect(panel, &EmbeddedCharacterCapturePanel::uploadRequested, this, [this] {
        // The flags change only when the model holds a photo after the import, so a cancelled
        // import leaves the camera on screen.
        m_intake.importPhoto(this);
        if (m_model.photo()) {
            m_hasFreshPhoto = true;
            m_requiresFreshPhoto = false;
            rebuild();
        }
    });
    return panel;
}

// Stacked top to bottom: header and actions, foundation-look previews, one card per saved version
// numbered from 1, the compare picker with the compared version's images, and the pose grid with
// its update button.
QWidget* CharacterCreationWindow::buildSaved()
{
    m_shownPanel = QStringLiteral("saved");
    const CharacterSavedSection section = savedSection();
    const CharacterPackState& state = m_model.state();
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("savedCharacters"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = label(section.title(), 22, true);
    title->setObjectName(QStringLiteral("savedTitle"));
    title->setAlignment(Qt::AlignLeft);
    texts->addWidget(title);
    QLabel* subtitle = secondary(section.subtitle(), 11);
    subtitle->setObjectName(QStringLiteral("savedSubtitle"));
    subtitle->setAlignment(Qt::AlignLeft);
    texts->addWidget(subtitle);
    header->addLayout(texts, 1);
    if (section.showsCreateAnother()) {
        QPushButton* another = prominent(QStringLiteral("Create another character"));
        connect(another, &QPushButton::clicked, this, &CharacterCreationWindow::createAnotherCharacter);
        header->addWidget(another);
    }
    if (section.showsChangeDemoScreenshot()) {
        auto* demo = new QPushButton(QStringLiteral("Change demo screenshot"));
        connect(demo, &QPushButton::clicked, this, &CharacterCreationWindow::chooseDemoScreenshot);
        header->addWidget(demo);
    }
    column->addLayout(header);

    if (const QList<CharacterPackImage> looks = section.foundationLooks(); !looks.isEmpty()) {
        auto* row = new QHBoxLayout;
        for (const CharacterPackImage& image : looks)
            row->addWidget(buildPosePreviewTile(image), 1);
        column->addLayout(row);
        QLabel* note = secondary(QStringLiteral("Whole characters are generated together with fixed, natural "
                                                "poses\u2014no pasted heads or stretchy arms."),
            11);
        note->setAlignment(Qt::AlignLeft);
        column->addWidget(note);
    }

    auto* cards = new QHBoxLayout;
    for (qsizetype i = 0; i < state.versions.size(); ++i)
        cards->addWidget(buildSavedCharacterCard(int(i) + 1, state.versions[i]));
    cards->addStretch();
    column->addLayout(cards);

    if (const QList<CharacterSavedSection::CompareChoice> choices = section.compareChoices();
        !choices.isEmpty()) {
        auto* pickerRow = new QHBoxLayout;
        pickerRow->addWidget(new QLabel(QStringLiteral("Compare alongside selected")));
        auto* picker = new QComboBox;
        picker->setObjectName(QStringLiteral("comparePicker"));
        for (const CharacterSavedSection::CompareChoice& choice : choices) {
            // A choice without an id is stored as an invalid QVariant and mapped back to no id
            // when chosen. Because an empty m_compareID equals an empty id, that choice is
            // preselected when nothing is being compared.
            picker->addItem(choice.label, choice.id ? QVariant(*choice.id) : QVariant());
            if (choice.id == m_compareID)
                picker->setCurrentIndex(picker->count() - 1);
        }
        // activated fires only on user choice, not on the setCurrentIndex above, so filling the
        // picker does not set the id and trigger another rebuild.
        connect(picker, &QComboBox::activated, this, [this, picker](int index) {
            const QVariant id = picker->itemData(index);
            setCompareID(id.isValid() ? std::optional(id.toString()) : std::nullopt);
        });
        pickerRow->addWidget(picker);
        pickerRow->addStretch();
        column->addLayout(pickerRow);
        if (const std::optional<CharacterPackVersion> compared = section.compared()) {
            auto* row = new QHBoxLayout;
            for (const CharacterPackImage& image : compared->images)
                row->addWidget(buildPosePreviewTile(image), 1);
            column->addLayout(row);
        }
    }

    if (section.hasPosePack()) {
        // As many columns of at least 130 as the content's width holds.
        constexpr int kMinimumTile = 130;
        constexpr int kSpacing = 8;
        // Based on the fixed 940-pixel window width less the 24-pixel side margins, not on the
        // live width. Example: (892 + 8) / (130 + 8) gives 6 columns.
        const int width = 940 - 2 * 24;
        const int columns = std::max(1, (width + kSpacing) / (kMinimumTile + kSpacing));
        auto* grid = new QGridLayout;
        grid->setObjectName(QStringLiteral("poseGrid"));
        grid->setSpacing(kSpacing);
        const QList<CharacterPackImage> poses = section.poseGrid();
        for (qsizetype i = 0; i < poses.size(); ++i)
            grid->addWidget(buildPoseGridTile(poses[i]), int(i) / columns, int(i) % columns);
        for (int c = 0; c < columns; ++c)
            grid->setColumnStretch(c, 1);
        column->addLayout(grid);
        if (section.showsUpdateStickers()) {
            QPushButton* update = prominent(QStringLiteral("Update stickers"));
            update->setIcon(Icons::icon(QStringLiteral("arrow.triangle.2.circlepath")));
            update->setEnabled(section.updateStickersEnabled());
            connect(update, &QPushButton::clicked, this, &CharacterCreationWindow::updateStickers);
            column->addWidget(update, 0, Qt::AlignHCenter);
        }
    }
    return area;
}

// The backdrop, the character or a loading bar, and the pose label share grid cell (0,0), so they
// overlap. The character sits at the bottom right and the label at the top left.
QWidget* CharacterCreationWindow::buildPosePreviewTile(const CharacterPackImage& image)
{
    auto* tile = new QFrame;
    tile->setObjectName(QStringLiteral("posePreviewTile"));
    tile->setFixedHeight(260);
    tile->setMinimumWidth(200);
    auto* layers = new QGridLayout(tile);
    layers->setContentsMargins(0, 0, 0, 0);
    // Uses the screenshot chosen with "Change demo screenshot" when there is one, and otherwise
    // the built-in demo widget.
    if (m_demoScreenshot) {
        auto* backdrop = new QLabel;
        backdrop->setObjectName(QStringLiteral("demoScreenshot"));
        backdrop->setPixmap(QPixmap::fromImage(
            m_demoScreenshot->scaled(420, 260, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        backdrop->setAlignment(Qt::AlignCenter);
        layers->addWidget(backdrop, 0, 0);
    } else {
        layers->addWidget(new CharacterDemoScreenshot, 0, 0);
    }
    if (const auto loaded = m_model.images().constFind(image.assetID); loaded != m_model.images().cend()) {
        auto* character = new QLabel;
        character->setObjectName(QStringLiteral("poseImage"));
        character->setFixedSize(195, 220);
        character->setAlignment(Qt::AlignCenter);
        character->setPixmap(
            QPixmap::fromImage(*loaded).scaled(195, 220, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        auto* shadow = new QGraphicsDropShadowEffect(character);
        shadow->setColor(QColor(0, 0, 0, 31));
        shadow->setBlurRadius(10);
        shadow->setOffset(0, 3);
        character->setGraphicsEffect(shadow);
        layers->addWidget(character, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    } else {
        auto* spinner = new QProgressBar;
        spinner->setObjectName(QStringLiteral("poseLoading"));
        // A 0..0 range makes QProgressBar show a busy indicator while the pose image has not
        // loaded.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedSize(60, 6);
        auto* padded = new QWidget;
        auto* padding = new QHBoxLayout(padded);
        padding->setContentsMargins(50, 50, 50, 50);
        padding->addWidget(spinner);
        layers->addWidget(padded, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    }
    QLabel* pose = label(CharacterSavedSection::poseLabel(image.pose), 11, true);
    pose->setObjectName(QStringLiteral("poseLabel"));
    pose->setWordWrap(false);
    pose->setStyleSheet(QStringLiteral(
        "QLabel { background: rgba(246,246,246,215); border-radius: 12px; padding: 5px 8px; }"));
    // Inset from the tile's corner, over the backdrop.
    auto* corner = new QWidget;
    auto* inset = new QHBoxLayout(corner);
    inset->setContentsMargins(10, 10, 0, 0);
    inset->addWidget(pose);
    layers->addWidget(corner, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    tile->setStyleSheet(QStringLiteral("QFrame#posePreviewTile { border-radius: 16px; }"));
    return tile;
}

QWidget* CharacterCreationWindow::buildSavedCharacterCard(int position, const CharacterPackVersion& version)
{
    // A push button sizes itself by its own text and icon, so its minimum size is taken from the
    // inner layout, at least 96 wide.
    auto* card = new QPushButton;
    card->setObjectName(QStringLiteral("savedCharacterCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(7, 7, 7, 7);
    column->setSpacing(3);
    // The thumbnail is the version's first image, and it is shown only once that image is loaded.
    if (!version.images.isEmpty()) {
        const auto loaded = m_model.images().constFind(version.images.first().assetID);
        if (loaded != m_model.images().cend()) {
            auto* thumbnail = new QLabel;
            thumbnail->setFixedSize(64, 64);
            thumbnail->setAlignment(Qt::AlignCenter);
            thumbnail->setPixmap(
                QPixmap::fromImage(*loaded).scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            column->addWidget(thumbnail, 0, Qt::AlignHCenter);
        }
    }
    column->addWidget(label(QStringLiteral("Character %1").arg(position), 13));
    if (m_model.state().selectedVersionID == version.id) {
        QLabel* selected = label(QStringLiteral("Selected"), 11);
        selected->setStyleSheet(QStringLiteral("QLabel { color: #007aff; }"));
        column->addWidget(selected);
    }
    card->setMinimumSize(column->sizeHint().expandedTo(QSize(96, 0)));
    card->setEnabled(savedSection().cardsEnabled());
    // The version is captured by value, so a click selects the version as it was when the card was
    // built.
    connect(card, &QPushButton::clicked, this, [this, version] { selectCharacter(version); });
    return card;
}

// Disabled until its image has loaded. The empty icon size keeps an unloaded tile as tall as a
// loaded one.
QWidget* CharacterCreationWindow::buildPoseGridTile(const CharacterPackImage& image)
{
    auto* tile = new QToolButton;
    tile->setObjectName(QStringLiteral("poseGridTile"));
    tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tile->setAutoRaise(true);
    tile->setText(CharacterSavedSection::poseLabel(image.pose));
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const auto loaded = m_model.images().constFind(image.assetID);
    if (loaded != m_model.images().cend()) {
        // Scaled to a fixed height of 110, so tiles in a row line up whatever the image's
        // proportions.
        const QPixmap picture = QPixmap::fromImage(*loaded).scaledToHeight(110, Qt::SmoothTransformation);
        tile->setIcon(QIcon(picture));
        tile->setIconSize(picture.size());
    } else {
        tile->setIconSize(QSize(110, 110));
    }
    tile->setEnabled(loaded != m_model.images().cend());
    connect(tile, &QToolButton::clicked, this, [this, image] { insertPose(image); });
    return tile;
}

QWidget* CharacterCreationWindow::buildAttributes()
{
    // Keeps "saved" when the saved section has already claimed the panel in this build, as when
    // the editor sits below it while adjusting.
    if (m_shownPanel != QLatin1String("saved"))
        m_shownPanel
            = conditions().isReviewingNewPhoto() ? QStringLiteral("review") : QStringLiteral("attributes");
    auto* editor = new QWidget;
    editor->setObjectName(QStringLiteral("attributeEditor"));
    auto* column = new QVBoxLayout(editor);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QVBoxLayout;
    header->setSpacing(3);
    QLabel* title = label(QStringLiteral("What we identified"), 22, true);
    title->setAlignment(Qt::AlignLeft);
    header->addWidget(title);
    QLabel* note = secondary(
        m_model.suggestionNote().value_or(
            QStringLiteral("Review the attributes below and change anything that doesn\u2019t feel right.")),
        11);
    note->setObjectName(QStringLiteral("suggestionNote"));
    note->setAlignment(Qt::AlignLeft);
    header->addWidget(note);
    column->addLayout(header);

    const std::optional<CharacterPackVersion> selected = m_model.state().selectedVersion();
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    const QList<CharacterOptionGroup>& groups = characterOptionGroups();
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const CharacterOptionGroup& group = groups[g];
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("optionGroup"));
        card->setStyleSheet(
            QStringLiteral("QFrame#optionGroup { background: rgba(128,128,128,26); border-radius: 12px; }"));
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(10, 10, 10, 10);
        cardColumn->setSpacing(6);
        QLabel* groupTitle = label(group.title, 11, true);
        groupTitle->setAlignment(Qt::AlignLeft);
        cardColumn->addWidget(groupTitle);
        auto* rows = new QVBoxLayout;
        rows->setSpacing(9);
        for (const CharacterOptionGroup::Field& field : group.fields) {
            auto* row = new QHBoxLayout;
            QLabel* name = label(field.title, 11);
            name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            row->addWidget(name);
            row->addStretch();
            auto* menuButton = new QToolButton;
            menuButton->setObjectName(field.key);
            // Shows the value from the pending changes, or otherwise from the selected version, as
            // decided by characterOptionValueText.
            menuButton->setText(characterOptionValueText(field.key, m_model.changes(), selected));
            menuButton->setPopupMode(QToolButton::InstantPopup);
            menuButton->setAutoRaise(true);
            menuButton->setStyleSheet(QStringLiteral("QToolButton { color: #007aff; font-size: 11px; }"));
            auto* menu = new QMenu(menuButton);
            for (const QString& value : field.values) {
                QAction* item = menu->addAction(Icons::icon(characterOptionSymbol(field.key, value)), value);
                // The key is copied into the lambda because the field reference only lives for
                // this loop.
                connect(item, &QAction::triggered, this,
                    [this, key = field.key, value] { chooseOptionValue(key, value); });
            }
            menuButton->setMenu(menu);
            row->addWidget(menuButton);
            rows->addLayout(row);
        }
        cardColumn->addLayout(rows);
        cardColumn->addStretch();
        // Two cards per row; for example, the fourth group (index 3) goes to row 1, column 1.
        grid->addWidget(card, int(g) / 2, int(g) % 2);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    // Read-only while the model is busy or any generation operation exists.
    editor->setEnabled(!m_model.busy() && !m_model.state().operation);
    return editor;
}

// The buttons below come from the action bar's row type; the reason line, availability link and
// three-characters note are added beneath them when the bar asks for them.
QWidget* CharacterCreationWindow::buildFooter()
{
    const CharacterActionBar bar = actionBar();
    auto* footer = new QFrame;
    footer->setObjectName(QStringLiteral("actionArea"));
    footer->setFrameShape(QFrame::NoFrame);
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(24, 14, 24, 14);
    column->setSpacing(12);

    auto* row = new QHBoxLayout;
    const auto button = [](const QString& text, const char* name) {
        auto* made = new QPushButton(text);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    switch (bar.row()) {
    case CharacterActionRow::none:
        break;
    case CharacterActionRow::newCharacter: {
        QPushButton* redo = button(QStringLiteral("Redo photos"), "redoButton");
        connect(redo, &QPushButton::clicked, this, &CharacterCreationWindow::redoPhotos);
        row->addWidget(redo);
        row->addStretch();
        QPushButton* make = prominent(QStringLiteral("Make my character"));
        make->setObjectName(QStringLiteral("makeButton"));
        // Any disabled reason turns the button off, and the text of that reason is shown in the
        // line below.
        make->setEnabled(!bar.disabledReason());
        connect(make, &QPushButton::clicked, this, [this] { generate(CharacterGenerationKind::character); });
        row->addWidget(make);
        break;
    }
    case CharacterActionRow::adjusting: {
        row->addStretch();
        QPushButton* cancel = button(QStringLiteral("Cancel adjustments"), "cancelAdjustmentsButton");
        connect(cancel, &QPushButton::clicked, this, &CharacterCreationWindow::cancelAdjustments);
        row->addWidget(cancel);
        QPushButton* update = prominent(QStringLiteral("Update character"));
        update->setObjectName(QStringLiteral("updateButton"));
        update->setEnabled(bar.updateEnabled());
        connect(update, &QPushButton::clicked, this, [this] { generate(CharacterGenerationKind::update); });
        row->addWidget(update);
        break;
    }
    case CharacterActionRow::savedCharacter: {
        row->addStretch();
        QPushButton* another = button(QStringLiteral("Use another photo"), "anotherPhotoButton");
        QPushButton* adjust = button(QStringLiteral("Adjust my character"), "adjustButton");
        for (QPushButton* made : { another, adjust }) {
            made->setEnabled(bar.savedCharacterActionsEnabled());
            row->addWidget(made);
        }
        connect(another, &QPushButton::clicked, this, &CharacterCreationWindow::useAnotherPhoto);
        connect(adjust, &QPushButton::clicked, this, &CharacterCreationWindow::adjustCharacter);
        if (bar.showsCreatePoses()) {
            QPushButton* poses = prominent(QStringLiteral("Create 32 poses"));
            poses->setObjectName(QStringLiteral("createPosesButton"));
            poses->setEnabled(bar.createPosesEnabled());
            connect(poses, &QPushButton::clicked, this, [this] { generate(CharacterGenerationKind::pack); });
            row->addWidget(poses);
        }
        break;
    }
    }
    column->addLayout(row);

    if (const std::optional<QString> reason = bar.reasonLine()) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        auto* icon = new QLabel;
        icon->setPixmap(Icons::pixmap(QStringLiteral("info.circle"), 13,
            palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
        line->addWidget(icon);
        QLabel* text = secondary(*reason, 11);
        text->setObjectName(QStringLiteral("reasonLine"));
        text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        line->addWidget(text, 1);
        column->addLayout(line);
    }
    if (bar.showsAvailabilityLink()) {
        auto* again = new QPushButton(QStringLiteral("Check availability again"));
        again->setObjectName(QStringLiteral("checkAvailabilityButton"));
        again->setFlat(true);
        again->setStyleSheet(
            QStringLiteral("QPushButton { color: #007aff; border: none; text-align: left; }"));
        connect(again, &QPushButton::clicked, this,
            [this] { runThen(m_model.refreshServiceAvailability(), this, [] {}); });
        column->addWidget(again, 0, Qt::AlignLeft);
    }
    if (bar.showsThreeCharactersNote()) {
        QLabel* note = label(CharacterActionBar::kThreeCharactersNote, 12);
        note->setObjectName(QStringLiteral("threeCharactersNote"));
        note->setAlignment(Qt::AlignLeft);
        column->addWidget(note);
    }
    return footer;
}

// Built fresh from the flags and model on every call, like conditions().
CharacterActionBar CharacterCreationWindow::actionBar() const
{
    CharacterActionInputs in;
    in.requiresFreshPhoto = m_requiresFreshPhoto;
    in.hasFreshPhoto = m_hasFreshPhoto;
    in.adjusting = m_adjusting;
    in.state = m_model.state();
    in.hasPhoto = m_model.photo().has_value();
    in.hasChanges = !m_model.changes().isEmpty();
    in.busy = m_model.busy();
    in.loaded = m_model.loaded();
    in.availability = m_model.serviceAvailability();
    return CharacterActionBar(std::move(in));
}

// Built fresh on every call from the model and the current compare choice.
CharacterSavedSection CharacterCreationWindow::savedSection() const
{
    return CharacterSavedSection(m_model.state(), m_model.busy(), m_model.isServiceUsable(), m_compareID);
}

// Clearing the photo and changes and requiring a fresh photo makes the next build show the camera.
void CharacterCreationWindow::createAnotherCharacter()
{
    m_model.setPhoto(std::nullopt);
    m_model.setChanges({});
    m_hasFreshPhoto = false;
    m_requiresFreshPhoto = true;
    m_adjusting = false;
    rebuild();
}

// Choosing nothing leaves the backdrop unchanged. A file that cannot be read clears it back to the
// built-in demo. setAutoTransform applies the photo's stored orientation.
void CharacterCreationWindow::chooseDemoScreenshot()
{
    OpenPanelOptions options;
    options.allowedTypes = { QStringLiteral("image/*") };
    const std::optional<QStringList> chosen = m_intake.panels().openFiles(options, this);
    if (!chosen || chosen->isEmpty())
        return;
    QImageReader reader(chosen->first());
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    m_demoScreenshot = image.isNull() ? std::nullopt : std::optional(image);
    rebuild();
}

void CharacterCreationWindow::selectCharacter(const CharacterPackVersion& version)
{
    // The window redraws through the model's change signals, so the continuation is empty.
    runThen(m_model.selectVersion(version), this, [] {});
}

void CharacterCreationWindow::setCompareID(std::optional<QString> id)
{
    m_compareID = std::move(id);
    rebuild();
}

void CharacterCreationWindow::updateStickers()
{
    // The update goes on in the shared model after the window has gone.
    runThen(m_model.updateStickers(), &m_model, [] {});
    // Closes right away without waiting; the task is tied to the model, not the window.
    dismiss();
}

// Encodes into an in-memory buffer; a null image or a failed write gives nothing.
std::optional<QByteArray> CharacterCreationWindow::posePNG(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return std::nullopt;
    return png;
}

// When the image is not loaded or cannot be encoded, nothing is inserted and the window stays
// open. Otherwise it is dismissed after the insert action runs, even when no action is set.
void CharacterCreationWindow::insertPose(const CharacterPackImage& image)
{
    const auto loaded = m_model.images().constFind(image.assetID);
    if (loaded == m_model.images().cend())
        return;
    const std::optional<QByteArray> png = posePNG(*loaded);
    if (!png)
        return;
    if (m_onInsert)
        m_onInsert(*png, image.pose);
    dismiss();
}

void CharacterCreationWindow::chooseOptionValue(const QString& key, const QString& value)
{
    // The new change set is computed from the current one and stored in the model before the
    // redraw.
    m_model.setChanges(chooseCharacterOptionValue(m_model.changes(), key, value));
    rebuild();
}

void CharacterCreationWindow::redoPhotos()
{
    // Clears the note from the last analysis so it does not carry over to the new photos.
    m_model.setSuggestionNote(std::nullopt);
    restartAtGuidedPhotos();
    rebuild();
}

void CharacterCreationWindow::cancelAdjustments()
{
    m_adjusting = false;
    m_model.setChanges({});
    // Also clears the photo, which useAnotherPhoto may have imported for this adjustment.
    m_model.setPhoto(std::nullopt);
    rebuild();
}

void CharacterCreationWindow::useAnotherPhoto()
{
    m_intake.importPhoto(this);
    // Adjusting starts only if the import left a photo in the model; the rebuild happens either
    // way.
    if (m_model.photo())
        m_adjusting = true;
    rebuild();
}

void CharacterCreationWindow::adjustCharacter()
{
    m_adjusting = true;
    rebuild();
}

void CharacterCreationWindow::generate(CharacterGenerationKind kind)
{
    if (kind == CharacterGenerationKind::character) {
        // Only a character generation stages its photo and changes, so that "Edit attributes" can
        // later reopen the version with them. Updates and packs keep what the last character
        // generation staged.
        m_stagedPhoto = m_model.photo();
        m_stagedChanges = m_model.changes();
    }
    m_generationKind = kind;
    m_stageIndex = 0;
    m_generationInFlight = true;
    m_awaitingGenerationReveal = true;
    // A fresh photo is passed on only for a character; the first argument asks for a pose pack.
    const bool fresh = kind == CharacterGenerationKind::character && m_hasFreshPhoto;
    runThen(
        m_model.startGeneration(kind == CharacterGenerationKind::pack, std::nullopt, fresh), this, [this] {
            m_generationInFlight = false;
            rebuild();
        });
    // Rebuilds at once to show the progress or foundation-look panel; the continuation clears the
    // in-flight flag and rebuilds again when the model's task ends.
    rebuild();
}

// Same flags as generate, but resumes the model's existing operation instead of starting a new
// one.
void CharacterCreationWindow::continueGeneration()
{
    m_stageIndex = 0;
    m_generationInFlight = true;
    m_awaitingGenerationReveal = true;
    runThen(m_model.resumeGeneration(), this, [this] {
        m_generationInFlight = false;
        rebuild();
    });
    rebuild();
}

void CharacterCreationWindow::reject()
{
    // Escape: the close button's action in the creation flow, the header's plain "Close" outside it.
    if (conditions().isInCreationFlow())
        closeWindow();
    else
        dismiss();
}

void CharacterCreationWindow::closeEvent(QCloseEvent* event)
{
    // The presenter closing the sheet (the editor no longer asks for it) only dismisses it: pausing a
    // generation or deleting an unaccepted character is the user's close, from the window's own button,
    // Escape or the window manager.
    if (!event->spontaneous() && isVisible()) {
        dismiss();
        event->accept();
        return;
    }
    // QDialog::closeEvent calls reject(), which goes through the override above. If the window is
    // still visible afterwards, as while a discard is deleting a version, the close event is
    // ignored.
    QDialog::closeEvent(event);
}

// Calls QDialog::reject directly, bypassing the override, so it never pauses or discards anything.
void CharacterCreationWindow::dismiss()
{
    QDialog::reject();
}

// The close action decides the outcome. discardSelected deletes the selected unaccepted version
// and dismisses only after that finishes. pauseAndClose asks the model to pause and closes at
// once. close just dismisses.
void CharacterCreationWindow::closeWindow()
{
    const CharacterOnboardingConditions now = conditions();
    switch (now.closeAction()) {
    case CharacterOnboardingClose::discardSelected: {
        const CharacterPackVersion selected = *m_model.state().selectedVersion();
        runThen(m_model.deleteVersion(selected), this, [this] { dismiss(); });
        return;
    }
    case CharacterOnboardingClose::pauseAndClose:
        m_model.setPauseRequested(true);
        break;
    case CharacterOnboardingClose::close:
        break;
    }
    dismiss();
}

// Clearing the flag lets buildContent fall through to the setup panel.
void CharacterCreationWindow::backToSetup()
{
    m_awaitingGenerationReveal = false;
    rebuild();
}

void CharacterCreationWindow::discardGeneration()
{
    // After cancelling, the window goes back to the camera only when the model has no operation
    // left.
    runThen(m_model.cancelGeneration(), this, [this] {
        m_awaitingGenerationReveal = false;
        m_generationInFlight = false;
        if (!m_model.state().operation)
            restartAtGuidedPhotos();
        rebuild();
    });
}

// Does not rebuild; every caller rebuilds afterwards.
void CharacterCreationWindow::restartAtGuidedPhotos()
{
    m_model.setPhoto(std::nullopt);
    m_model.setChanges({});
    m_hasFreshPhoto = false;
    m_requiresFreshPhoto = true;
}

// Does nothing until both looks are ready and a version is selected. For redo, the version must
// actually be gone after the delete; if it is still listed, nothing changes. For edit, the window
// moves to attributes only when the model reports the version as reopened, and the fresh-photo
// flags are set as if the staged photo had just been taken.
void CharacterCreationWindow::reviseFoundationLooks(bool redoPhotos)
{
    if (!conditions().foundationLooksReady())
        return;
    const std::optional<CharacterPackVersion> selected = m_model.state().selectedVersion();
    if (!selected)
        return;
    if (redoPhotos) {
        runThen(m_model.deleteVersion(*selected), this, [this, id = selected->id] {
            for (const CharacterPackVersion& version : m_model.state().versions) {
                if (version.id == id)
                    return;
            }
            m_awaitingGenerationReveal = false;
            m_generationInFlight = false;
            m_model.setSuggestionNote(std::nullopt);
            restartAtGuidedPhotos();
            rebuild();
        });
        return;
    }
    runThen(m_model.reopenVersion(*selected, m_stagedPhoto, m_stagedChanges), this, [this](bool reopened) {
        if (!reopened)
            return;
        m_awaitingGenerationReveal = false;
        m_generationInFlight = false;
        m_hasFreshPhoto = true;
        m_requiresFreshPhoto = false;
        rebuild();
    });
}

void CharacterCreationWindow::createPosePack()
{
    m_awaitingGenerationReveal = false;
    // Tied to the model so the pack keeps going after the dialog closes with an Accepted result.
    runThen(m_model.startGeneration(true, std::nullopt, false), &m_model, [] {});
    QDialog::accept();
}

void CharacterCreationWindow::acceptReveal()
{
    // A finished pack returns to the saved view, where its poses can be chosen; nothing is started
    // and the window stays open.
    if (conditions().displayedKind() == CharacterGenerationKind::pack) {
        m_awaitingGenerationReveal = false;
        m_adjusting = false;
        m_hasFreshPhoto = false;
        rebuild();
        return;
    }
    m_awaitingGenerationReveal = false;
    // For a character or update, accepting starts the pose pack in the model and closes the
    // dialog.
    runThen(m_model.startGeneration(true, std::nullopt, false), &m_model, [] {});
    QDialog::accept();
}

} // namespace glimplet
