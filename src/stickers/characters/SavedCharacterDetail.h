#pragma once

#include "stickers/characters/CharacterSidebarContext.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace glimplet {

class CharacterPoseGrid;

// One saved character in the sidebar: "All characters", its name field, the pose count, "Make a sticker
// pack", "Generate 32 poses" or "Update stickers" where they apply, the status of its pending generation,
// and the grid of pose slots from which a click puts a pose on the page. It follows the character library
// through `refresh`; the name field keeps what is being typed.
class SavedCharacterDetail final : public QWidget {
    Q_OBJECT
public:
    SavedCharacterDetail(
        const CharacterSidebarContext& context, QString characterID, QWidget* parent = nullptr);

    // Reads the character again; the rows below the name field are built again when what they show has
    // changed.
    void refresh();

    QLineEdit* nameField() const { return m_name; }
    CharacterPoseGrid* poseGrid() const { return m_grid; }

private:
    void rebuildBody();
    void rename();

    CharacterSidebarContext m_context;
    QString m_id;
    QLineEdit* m_name = nullptr;
    QWidget* m_body = nullptr;
    CharacterPoseGrid* m_grid = nullptr;
    QByteArray m_bodyShown;
};

} // namespace glimplet
