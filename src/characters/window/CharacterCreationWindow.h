#pragma once

#include "characters/packs/CharacterActionBar.h"
#include "characters/packs/CharacterOnboardingConditions.h"
#include "characters/packs/CharacterSavedSection.h"
#include "platform/async/Timer.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>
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
    // Hands a chosen pose to whoever opened the window: its PNG bytes and its pose name.
    using InsertAction = std::function<void(const QByteArray& png, const QString& pose)>;

    // The model, intake and timer must outlive the window. `makeCamera` gives each guided photo step its
    // own camera model.
    CharacterCreationWindow(CharacterPackModel& model, CharacterPhotoIntake& intake, Timer& timer,
        CameraFactory makeCamera, bool requiresFreshPhoto, QWidget* parent = nullptr);
    ~CharacterCreationWindow() override;

    void setInsertAction(InsertAction action) { m_onInsert = std::move(action); }

    CharacterOnboardingConditions conditions() const;
    CharacterActionBar actionBar() const;
    CharacterSavedSection savedSection() const;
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

    // The saved characters.
    void createAnotherCharacter();
    void chooseDemoScreenshot();
    void selectCharacter(const CharacterPackVersion& version);
    void setCompareID(std::optional<QString> id);
    void updateStickers();
    // Hands the pose's image to the insert action as PNG and closes the window; does nothing while the
    // image is not loaded or cannot be encoded.
    void insertPose(const CharacterPackImage& image);
    // The PNG bytes of a loaded pose; nothing when it cannot be encoded.
    static std::optional<QByteArray> posePNG(const QImage& image);

    // The attribute editor and the footer's buttons.
    void chooseOptionValue(const QString& key, const QString& value);
    void redoPhotos();
    void cancelAdjustments();
    void useAnotherPhoto();
    void adjustCharacter();

    static constexpr auto kStageInterval = std::chrono::milliseconds(850);
    // How often an unavailable generation service is asked again while the window is open.
    static constexpr auto kAvailabilityInterval = std::chrono::seconds(20);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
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
    QWidget* buildSaved();
    QWidget* buildPosePreviewTile(const CharacterPackImage& image);
    QWidget* buildSavedCharacterCard(int position, const CharacterPackVersion& version);
    QWidget* buildPoseGridTile(const CharacterPackImage& image);
    QWidget* buildAttributes();
    QWidget* buildFooter();
    // Closes the window as its presenter does: without the close button's pause or discard.
    void dismiss();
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
    std::optional<QString> m_compareID;
    std::optional<QImage> m_demoScreenshot;
    InsertAction m_onInsert;
    CharacterGenerationKind m_generationKind = CharacterGenerationKind::character;
    int m_stageIndex = 0;
    std::optional<QByteArray> m_stagedPhoto;
    CharacterOptionMap m_stagedChanges;
};

} // namespace glimplet
