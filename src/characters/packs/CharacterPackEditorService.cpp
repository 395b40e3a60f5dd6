/*
 * Adapts the character-pack model to the editor's character service. It forwards availability
 * queries, availability refresh and deletion to the model, and re-emits the model's availability
 * signal as its own. Availability is checked only when the model's generator is the remote one.
 * The creation sheet comes from a factory set afterwards, and is null until one is set.
 */
#include "characters/packs/CharacterPackEditorService.h"

#include "characters/packs/CharacterPackModel.h"
#include "characters/service/RemoteCharacterGenerator.h"

namespace glimplet {

CharacterPackEditorService::CharacterPackEditorService(CharacterPackModel& model, QObject* parent)
    : EditorCharacterService(parent)
    , m_model(model)
{
    connect(&model, &CharacterPackModel::serviceAvailabilityChanged, this,
        &EditorCharacterService::availabilityChanged);
}

bool CharacterPackEditorService::checksAvailability() const
{
    return dynamic_cast<const RemoteCharacterGenerator*>(m_model.generator()) != nullptr;
}

QCoro::Task<> CharacterPackEditorService::refreshAvailability()
{
    return m_model.refreshServiceAvailability();
}

bool CharacterPackEditorService::isAvailable() const
{
    return m_model.serviceAvailability().available;
}

std::optional<QString> CharacterPackEditorService::availabilityReason() const
{
    return m_model.serviceAvailability().reason;
}

QCoro::Task<> CharacterPackEditorService::deleteCharacter(QString id)
{
    for (const CharacterPackVersion& version : m_model.state().versions) {
        if (version.id == id)
            return m_model.deleteVersion(version);
    }
    // An id that matches no saved version yields a task that completes at once with no error, so
    // callers can await either outcome the same way.
    return []() -> QCoro::Task<> { co_return; }();
}

QStringList CharacterPackEditorService::savedCharacterIDs() const
{
    QStringList ids;
    for (const CharacterPackVersion& version : m_model.state().versions)
        ids.append(version.id);
    return ids;
}

QDialog* CharacterPackEditorService::makeCreationSheet(QWidget* parent, EditorCreationSheetRequest request)
{
    return m_sheetFactory ? m_sheetFactory(parent, std::move(request)) : nullptr;
}

} // namespace glimplet
