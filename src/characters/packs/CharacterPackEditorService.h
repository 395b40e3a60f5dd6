#pragma once

#include "editor/window/EditorCharacterService.h"

#include <functional>

namespace glimplet {

class CharacterPackModel;

// The editor's view of the character-pack model: its generation service's availability and the deletion
// of a saved character by id.
class CharacterPackEditorService final : public EditorCharacterService {
    Q_OBJECT
public:
    // The model must outlive this object.
    explicit CharacterPackEditorService(CharacterPackModel& model, QObject* parent = nullptr);

    bool checksAvailability() const override;
    QCoro::Task<> refreshAvailability() override;
    bool isAvailable() const override;
    std::optional<QString> availabilityReason() const override;
    QCoro::Task<> deleteCharacter(QString id) override;
    QStringList savedCharacterIDs() const override;
    QDialog* makeCreationSheet(QWidget* parent, EditorCreationSheetRequest request) override;

    // Who makes the creation sheet: the window lives in a module built on this one.
    using SheetFactory = std::function<QDialog*(QWidget* parent, EditorCreationSheetRequest request)>;
    void setCreationSheetFactory(SheetFactory factory) { m_sheetFactory = std::move(factory); }

private:
    CharacterPackModel& m_model;
    SheetFactory m_sheetFactory;
};

} // namespace glimplet
