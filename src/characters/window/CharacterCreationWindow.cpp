#include "characters/window/CharacterCreationWindow.h"

#include "characters/camera/EmbeddedCharacterCapturePanel.h"
#include "characters/camera/GuidedCharacterCamera.h"
#include "characters/packs/CharacterOptions.h"
#include "characters/packs/CharacterPackModel.h"
#include "characters/packs/CharacterPhotoIntake.h"

#include <QComboBox>
#include <QCoroTask>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace glimplet {

namespace {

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
constexpr int kStageCount = 5;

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

QLabel* secondary(const QString& text, int pixelSize)
{
    QLabel* shown = label(text, pixelSize);
    shown->setForegroundRole(QPalette::PlaceholderText);
    return shown;
}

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
    QCoro::connect(std::move(task), window, std::move(after));
}

} // namespace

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
    connect(&m_model, &CharacterPackModel::serviceAvailabilityChanged, this, [this] {
        if (m_watch != 0 && m_model.serviceAvailability().reason != m_watchedReason)
            watchServiceAvailability();
    });
    rebuild();
}

CharacterCreationWindow::~CharacterCreationWindow()
{
    m_stageTimer.cancel();
    m_watchSleep.cancel();
}

void CharacterCreationWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_watch == 0)
        watchServiceAvailability();
}

void CharacterCreationWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    m_watch = 0;
    m_watchSleep.cancel();
}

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

void CharacterCreationWindow::rebuild()
{
    m_rebuildQueued = false;
    const CharacterOnboardingConditions now = conditions();
    if (m_body) {
        // The camera panel keeps its model across rebuilds only while it stays on screen; a new body
        // means a new panel, as the flow moved on.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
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
    content->setContentsMargins(24, now.isInCreationFlow() ? 8 : 24, 24, 24);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    if (!now.hasFailed() && !now.isGenerating() && !now.showsReveal())
        column->addWidget(buildFooter());
    m_layout->addWidget(m_body);
    if (isVisible())
        m_body->show();
    if (now.isInCreationFlow())
        setFixedSize(720, 720);
    else
        setFixedSize(940, 780);

    const bool animating = m_shownPanel == QLatin1String("progress") && !now.hasFailed()
        && (m_generationInFlight || m_model.state().operation);
    if (animating && !m_stageTimer.isPending())
        m_stageTimer = m_timer.schedule(kStageInterval, this, [this] { cycleStages(); });
    else if (!animating)
        m_stageTimer.cancel();
}

void CharacterCreationWindow::cycleStages()
{
    m_stageIndex = (m_stageIndex + 1) % kStageCount;
    rebuild();
}

QWidget* CharacterCreationWindow::buildHeader()
{
    const CharacterOnboardingConditions now = conditions();
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    if (now.isInCreationFlow()) {
        row->setContentsMargins(24, 16, 16, 8);
        const int step = static_cast<int>(now.headerStep());
        const QStringList names { QStringLiteral("Photos"), QStringLiteral("Review"),
            QStringLiteral("Create") };
        for (int i = 0; i < names.size(); ++i) {
            QLabel* item = label(QStringLiteral("%1  %2").arg(i + 1).arg(names[i]), 13, i + 1 == step);
            if (i + 1 != step)
                item->setForegroundRole(QPalette::PlaceholderText);
            row->addWidget(item);
        }
        row->addStretch();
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
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}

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

QWidget* CharacterCreationWindow::buildProgress()
{
    m_shownPanel = QStringLiteral("progress");
    const CharacterOnboardingConditions now = conditions();
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setSpacing(24);
    column->addStretch();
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
    QPushButton* use = prominent(QStringLiteral("Use these \u00B7 Create 18 more poses"));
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
            connect(back, &QPushButton::clicked, this, [this] {
                m_requiresFreshPhoto = false;
                m_hasFreshPhoto = false;
                rebuild();
            });
            column->addWidget(back, 0, Qt::AlignLeft);
        }
    } else if (saved && !m_hasFreshPhoto) {
        m_shownPanel = QStringLiteral("saved");
        QStringList names;
        for (const CharacterPackVersion& version : m_model.state().versions)
            names.append(version.name.value_or(QStringLiteral("Character")));
        QLabel* list
            = label(QStringLiteral("Saved characters: %1").arg(names.join(QStringLiteral(", "))), 14, true);
        list->setAlignment(Qt::AlignLeft);
        column->addWidget(list);
        if (m_adjusting)
            column->addWidget(buildAttributes());
    } else {
        column->addWidget(buildAttributes());
    }
    column->addStretch();
    return area;
}

QWidget* CharacterCreationWindow::buildCamera()
{
    m_shownPanel = QStringLiteral("camera");
    auto* panel = new EmbeddedCharacterCapturePanel(m_makeCamera());
    connect(panel, &EmbeddedCharacterCapturePanel::photoTaken, this, [this](const QImage& photo) {
        m_intake.setPhoto(photo);
        m_hasFreshPhoto = true;
        m_requiresFreshPhoto = false;
        rebuild();
    });
    connect(panel, &EmbeddedCharacterCapturePanel::uploadRequested, this, [this] {
        m_intake.importPhoto(this);
        if (m_model.photo()) {
            m_hasFreshPhoto = true;
            m_requiresFreshPhoto = false;
            rebuild();
        }
    });
    return panel;
}

QWidget* CharacterCreationWindow::buildAttributes()
{
    if (m_shownPanel != QLatin1String("saved"))
        m_shownPanel
            = conditions().isReviewingNewPhoto() ? QStringLiteral("review") : QStringLiteral("attributes");
    auto* editor = new QWidget;
    auto* column = new QVBoxLayout(editor);
    column->setSpacing(12);
    if (m_model.photo()) {
        auto* photo = new QLabel;
        photo->setPixmap(QPixmap::fromImage(QImage::fromData(*m_model.photo()))
                             .scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        column->addWidget(photo, 0, Qt::AlignHCenter);
    }
    if (const std::optional<QString> note = m_model.suggestionNote()) {
        QLabel* shown = secondary(*note, 12);
        shown->setObjectName(QStringLiteral("suggestionNote"));
        column->addWidget(shown);
    }
    for (const CharacterOptionGroup& group : characterOptionGroups()) {
        auto* box = new QGroupBox(group.title);
        auto* form = new QFormLayout(box);
        for (const CharacterOptionGroup::Field& field : group.fields) {
            auto* choice = new QComboBox;
            choice->setObjectName(field.key);
            choice->addItems(field.values);
            const QString current = m_model.changes().value(field.key, field.values.first());
            choice->setCurrentText(current);
            const QString key = field.key;
            const QString keep = field.values.first();
            connect(choice, &QComboBox::textActivated, this, [this, key, keep](const QString& value) {
                CharacterOptionMap changes = m_model.changes();
                if (value == keep)
                    changes.remove(key);
                else
                    changes.insert(key, value);
                m_model.setChanges(changes);
            });
            form->addRow(field.title, choice);
        }
        column->addWidget(box);
    }
    editor->setEnabled(!m_model.busy() && !m_model.state().operation);
    return editor;
}

QWidget* CharacterCreationWindow::buildFooter()
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 14, 24, 14);
    row->addStretch();
    const bool saved = !m_model.state().versions.isEmpty() && !m_hasFreshPhoto;
    QPushButton* make
        = prominent(saved ? QStringLiteral("Create 32 poses") : QStringLiteral("Make my character"));
    make->setObjectName(QStringLiteral("makeButton"));
    make->setEnabled(!m_model.busy() && (saved || m_model.photo().has_value()));
    connect(make, &QPushButton::clicked, this, [this, saved] {
        generate(saved ? CharacterGenerationKind::pack : CharacterGenerationKind::character);
    });
    row->addWidget(make);
    return footer;
}

void CharacterCreationWindow::generate(CharacterGenerationKind kind)
{
    if (kind == CharacterGenerationKind::character) {
        m_stagedPhoto = m_model.photo();
        m_stagedChanges = m_model.changes();
    }
    m_generationKind = kind;
    m_stageIndex = 0;
    m_generationInFlight = true;
    m_awaitingGenerationReveal = true;
    const bool fresh = kind == CharacterGenerationKind::character && m_hasFreshPhoto;
    runThen(
        m_model.startGeneration(kind == CharacterGenerationKind::pack, std::nullopt, fresh), this, [this] {
            m_generationInFlight = false;
            rebuild();
        });
    rebuild();
}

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
    closeWindow();
}

void CharacterCreationWindow::closeWindow()
{
    const CharacterOnboardingConditions now = conditions();
    switch (now.closeAction()) {
    case CharacterOnboardingClose::discardSelected: {
        const CharacterPackVersion selected = *m_model.state().selectedVersion();
        runThen(m_model.deleteVersion(selected), this, [this] { QDialog::reject(); });
        return;
    }
    case CharacterOnboardingClose::pauseAndClose:
        m_model.setPauseRequested(true);
        break;
    case CharacterOnboardingClose::close:
        break;
    }
    QDialog::reject();
}

void CharacterCreationWindow::backToSetup()
{
    m_awaitingGenerationReveal = false;
    rebuild();
}

void CharacterCreationWindow::discardGeneration()
{
    runThen(m_model.cancelGeneration(), this, [this] {
        m_awaitingGenerationReveal = false;
        m_generationInFlight = false;
        if (!m_model.state().operation)
            restartAtGuidedPhotos();
        rebuild();
    });
}

void CharacterCreationWindow::restartAtGuidedPhotos()
{
    m_model.setPhoto(std::nullopt);
    m_model.setChanges({});
    m_hasFreshPhoto = false;
    m_requiresFreshPhoto = true;
}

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
    runThen(m_model.startGeneration(true, std::nullopt, false), &m_model, [] {});
    QDialog::accept();
}

void CharacterCreationWindow::acceptReveal()
{
    if (conditions().displayedKind() == CharacterGenerationKind::pack) {
        m_awaitingGenerationReveal = false;
        m_adjusting = false;
        m_hasFreshPhoto = false;
        rebuild();
        return;
    }
    m_awaitingGenerationReveal = false;
    runThen(m_model.startGeneration(true, std::nullopt, false), &m_model, [] {});
    QDialog::accept();
}

} // namespace glimplet
