#pragma once

#include "characters/packs/CharacterOnboardingConditions.h"
#include "platform/async/Timer.h"

#include <QByteArray>
#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace glimplet {

class CharacterPackModel;
class CharacterPhotoIntake;
class GuidedCharacterCamera;

// The character creation window: guided photos or an uploaded photo, the review of the suggested look,
// the generation with its foundation looks, progress, reveal and failure panels. It owns no library data:
// everything persistent is in the model, whose actions it starts; the window only remembers where the
// user is in the flow. What it shows is chosen by CharacterOnboardingConditions and rebuilt on every change.
class CharacterCreationWindow final : public QDialog {
    Q_OBJECT
public:
    using CameraFactory = std::function<std::unique_ptr<GuidedCharacterCamera>()>;

    // The model, intake and timer must outlive the window. `makeCamera` gives each guided photo step its
    // own camera model.
    CharacterCreationWindow(CharacterPackModel& model, CharacterPhotoIntake& intake, Timer& timer,
        CameraFactory makeCamera, bool requiresFreshPhoto, QWidget* parent = nullptr);
    ~CharacterCreationWindow() override;

    CharacterOnboardingConditions conditions() const;
    // Which panel is on screen: "failure", "foundationLooks", "progress", "reveal", "camera", "review",
    // "saved" or "attributes".
    QString shownPanel() const { return m_shownPanel; }
    int stageIndex() const { return m_stageIndex; }

    void generate(CharacterGenerationKind kind);
    void continueGeneration();
    void closeWindow();
    void backToSetup();
    void discardGeneration();
    void reviseFoundationLooks(bool redoPhotos);
    void createPosePack();
    void acceptReveal();

    static constexpr auto kStageInterval = std::chrono::milliseconds(850);
    // How often an unavailable generation service is asked again while the window is open.
    static constexpr auto kAvailabilityInterval = std::chrono::seconds(20);

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    QWidget* buildHeader();
    QWidget* buildContent();
    QWidget* buildFailure();
    QWidget* buildProgress();
    QWidget* buildFoundationLooks();
    QWidget* buildReveal();
    QWidget* buildSetup();
    QWidget* buildCamera();
    QWidget* buildAttributes();
    QWidget* buildFooter();
    void cycleStages();
    // Asks the service at once and then every 20 s until it is available; a new call (the reason of the
    // availability changed) or hiding the window ends the one before.
    void watchServiceAvailability();
    // Nothing staged any more; the flow starts again at the guided photos.
    void restartAtGuidedPhotos();

    CharacterPackModel& m_model;
    CharacterPhotoIntake& m_intake;
    Timer& m_timer;
    CameraFactory m_makeCamera;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_body = nullptr;
    QString m_shownPanel;
    TimerHandle m_stageTimer;
    bool m_rebuildQueued = false;
    quint64 m_watch = 0; // the running availability watch; 0 or an older number means none
    TimerHandle m_watchSleep;
    std::optional<QString> m_watchedReason;

    bool m_requiresFreshPhoto;
    bool m_hasFreshPhoto = false;
    bool m_generationInFlight = false;
    bool m_awaitingGenerationReveal = false;
    bool m_adjusting = false;
    CharacterGenerationKind m_generationKind = CharacterGenerationKind::character;
    int m_stageIndex = 0;
    std::optional<QByteArray> m_stagedPhoto;
    CharacterOptionMap m_stagedChanges;
};

} // namespace glimplet
