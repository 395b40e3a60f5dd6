#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QDialog>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace glimplet {

// How the editor opens the character creation sheet: whether it starts by asking for a fresh photo, and
// what takes a pose the user picks (its PNG bytes and pose name) into the screenshot.
struct EditorCreationSheetRequest {
    bool requiresFreshPhoto = true;
    std::function<void(const QByteArray& png, const QString& pose)> onInsert;
};

// What the editor needs of the character library and its generation service: whether character creation
// is available (checked and re-checked by the editor while it is not), and deleting a saved character.
// The character-pack model supplies it; the editor cannot include that model, which is built on it.
// Main thread only.
class EditorCharacterService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the service behind the model is the remote one that can be asked about its availability.
    virtual bool checksAvailability() const = 0;
    // Asks the service and publishes the answer (a failure publishes the "connection" availability).
    virtual QCoro::Task<> refreshAvailability() = 0;
    virtual bool isAvailable() const = 0;
    // The reason of the published availability; it identifies the editor's availability check.
    virtual std::optional<QString> availabilityReason() const = 0;
    // Deletes the saved character with this id and its poses; failures are reported by the model itself.
    virtual QCoro::Task<> deleteCharacter(QString id) = 0;
    // The ids of the saved characters, in library order.
    virtual QStringList savedCharacterIDs() const = 0;
    // A new character creation sheet over `parent`, or null when there is none to offer (the editor then
    // shows a stand-in).
    virtual QDialog* makeCreationSheet(QWidget* parent, EditorCreationSheetRequest request)
    {
        Q_UNUSED(parent);
        Q_UNUSED(request);
        return nullptr;
    }

Q_SIGNALS:
    void availabilityChanged();
};

} // namespace glimplet
