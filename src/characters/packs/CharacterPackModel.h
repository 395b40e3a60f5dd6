#pragma once

#include "characters/service/AvatarTraitAnalyzing.h"
#include "characters/service/CharacterGenerationRecords.h"
#include "characters/service/CharacterImageGenerating.h"
#include "characters/service/CharacterPackFailure.h"
#include "characters/service/CharacterPackLibrary.h"
#include "characters/service/CharacterPackState.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QString>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace glimplet {

class Clock;

// The one object through which the program sees and changes the character library: it publishes the
// stored state and the images it refers to, and runs the actions that change the library, one at a time,
// each holding the library lock from start to end (a whole generation included). Main thread only.
// Actions never fail towards their caller: a failure ends up in error().
class CharacterPackModel final : public QObject {
    Q_OBJECT
public:
    using ActionResult = std::expected<void, CharacterPackFailure>;
    using ActionBody = std::function<QCoro::Task<ActionResult>()>;

    // The program's instance: the library in the user's data folder, and the remote generation and
    // appearance-analysis services named by the bundle information. It always has an analyzer, one
    // without an address when none is configured. Made on first use and kept for the life of the program.
    static CharacterPackModel& shared();

    // Reads the library at once, turning a generation that was left running by a quit or crash into a
    // paused one when this process holds the lock. The analyzer may be absent.
    CharacterPackModel(CharacterPackLibrary library, std::shared_ptr<CharacterImageGenerating> generator,
        std::shared_ptr<AvatarTraitAnalyzing> traitAnalyzer, const Clock& clock, QObject* parent = nullptr);
    CharacterPackModel(CharacterPackLibrary library, std::shared_ptr<CharacterImageGenerating> generator,
        std::shared_ptr<AvatarTraitAnalyzing> traitAnalyzer = {}, QObject* parent = nullptr);

    // Published values; each has its change signal.
    const CharacterPackState& state() const { return m_state; }
    const QMap<QString, QImage>& images() const { return m_images; }
    const std::optional<QByteArray>& photo() const { return m_photo; }
    const CharacterOptionMap& changes() const { return m_changes; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<QString>& suggestionNote() const { return m_suggestionNote; }
    bool loaded() const { return m_loaded; }
    const CharacterServiceAvailability& serviceAvailability() const { return m_serviceAvailability; }

    // The staged input of the next character: the reference photo as JPEG bytes and the chosen options.
    void setPhoto(std::optional<QByteArray> photo);
    void setChanges(CharacterOptionMap changes);
    void setError(std::optional<QString> error);
    void setSuggestionNote(std::optional<QString> note);

    const CharacterPackLibrary& library() const { return m_library; }
    CharacterImageGenerating* generator() const { return m_generator.get(); }
    // The appearance analyzer behind photo suggestions; null when the model was made without one.
    AvatarTraitAnalyzing* traitAnalyzer() const { return m_traitAnalyzer.get(); }

    // Asks a running generation to stop before its next image; the image in flight still finishes.
    bool pauseRequested() const { return m_pauseRequested; }
    void setPauseRequested(bool value) { m_pauseRequested = value; }

    // Whether the library holds a generation that may go on now that the program has started again.
    bool mayResumeAfterLaunch() const { return m_mayResumeAfterLaunch; }
    void setMayResumeAfterLaunch(bool value) { m_mayResumeAfterLaunch = value; }

    // Decodes the images the state refers to that are not loaded yet; unreadable ones are tried again next
    // time.
    void loadImages();

    bool canCreateAnotherCharacter() const;
    // Available, or only held back by a usage limit (which still lets stickers be completed).
    bool isServiceUsable() const;

    // Asks the generation service whether it is available and publishes the answer; never fails.
    QCoro::Task<> refreshServiceAvailability();

    // The actions.
    QCoro::Task<> resumeGeneration();
    // A pose pack (`pack`) for the saved character `versionID` (or the selected one), or the two
    // foundation looks of a new character (`freshPhoto`) or of a revision of the selected one.
    QCoro::Task<> startGeneration(
        bool pack, std::optional<QString> versionID = std::nullopt, bool freshPhoto = false);
    QCoro::Task<> cancelGeneration();
    QCoro::Task<> selectVersion(CharacterPackVersion version);
    QCoro::Task<> renameVersion(CharacterPackVersion version, QString name);
    QCoro::Task<> deleteVersion(CharacterPackVersion version);
    // Takes the character out of the library and stages its photo and options for adjustment; true when
    // that was done.
    QCoro::Task<bool> reopenVersion(
        CharacterPackVersion version, std::optional<QByteArray> photo, CharacterOptionMap changes);
    QCoro::Task<> updateStickers(std::optional<QString> versionID = std::nullopt);
    QCoro::Task<> regenerateSticker(QString assetID, QString versionID);

    // Runs `body` as an action: dropped while another action runs; otherwise with `busy` set, `error`
    // cleared and the library lock held until the body ends. True when the body completed.
    QCoro::Task<bool> performAction(ActionBody body);

    // Produces the pending operation's missing images one request at a time, saving after each, until the
    // operation is complete, a pause is asked for, or a request fails (the operation is then "failed").
    QCoro::Task<ActionResult> runOperation();

Q_SIGNALS:
    void stateChanged();
    void imagesChanged();
    void photoChanged();
    void changesChanged();
    void busyChanged();
    void errorChanged();
    void suggestionNoteChanged();
    void loadedChanged();
    void serviceAvailabilityChanged();

private:
    void recoverAtLaunch();
    void setBusy(bool busy);
    void setLoaded(bool loaded);
    void setServiceAvailability(CharacterServiceAvailability availability);
    // Sets the state just saved, marks the library loaded and loads its new images.
    void publish(CharacterPackState state);
    void publishState(CharacterPackState state);
    CharacterLibraryResult<CharacterPackState> reload() const;
    ActionResult saveAndPublish(const CharacterPackState& state);

    QCoro::Task<ActionResult> resumeBody();
    QCoro::Task<ActionResult> startBody(bool pack, std::optional<QString> versionID, bool freshPhoto);
    QCoro::Task<ActionResult> cancelBody();
    QCoro::Task<ActionResult> selectBody(QString id);
    QCoro::Task<ActionResult> renameBody(QString id, QString name);
    QCoro::Task<ActionResult> deleteBody(QString id);
    QCoro::Task<ActionResult> reopenBody(
        CharacterPackVersion version, std::optional<QByteArray> photo, CharacterOptionMap changes);
    QCoro::Task<ActionResult> stickersBody(std::optional<QString> assetID, std::optional<QString> versionID);
    QCoro::Task<ActionResult> run();
    // One image of the pending operation.
    QCoro::Task<ActionResult> runPass();

    CharacterPackLibrary m_library;
    std::shared_ptr<CharacterImageGenerating> m_generator;
    std::shared_ptr<AvatarTraitAnalyzing> m_traitAnalyzer;
    const Clock& m_clock;

    CharacterPackState m_state;
    QMap<QString, QImage> m_images;
    std::optional<QByteArray> m_photo;
    CharacterOptionMap m_changes;
    bool m_busy = false;
    std::optional<QString> m_error;
    std::optional<QString> m_suggestionNote;
    bool m_loaded = false;
    CharacterServiceAvailability m_serviceAvailability { true, std::nullopt, std::nullopt, std::nullopt };

    bool m_pauseRequested = false;
    bool m_mayResumeAfterLaunch = false;
};

} // namespace glimplet
