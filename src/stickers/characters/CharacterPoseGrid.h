#pragma once

#include "stickers/characters/CharacterSidebarContext.h"
#include "stickers/characters/CharacterSidebarRouting.h"

#include <QListView>

class QMenu;
class QTimer;

namespace glimplet {

class CharacterPoseGridModel;

// The pose slots of a saved character in two columns: a filled tile (the pose image over its name) for
// every shown image that the library has loaded, a placeholder for every other slot. Only the tiles in
// view are painted, and images come from the library's loaded images, never from files. A click on a
// filled tile asks for that pose; its context menu offers to make the sticker again where the pose allows.
class CharacterPoseGrid final : public QListView {
    Q_OBJECT
public:
    CharacterPoseGrid(const CharacterSidebarContext& context, const SavedCharacterInputs& inputs,
        QWidget* parent = nullptr);
    ~CharacterPoseGrid() override;

    // The slot's loaded image; null for a placeholder.
    QImage slotImage(int slot) const;
    // The context menu of a slot: "Regenerate sticker (1 image)" for the poses that can be made again, none
    // for the others and for placeholders. The caller owns it.
    QMenu* makeContextMenu(int slot);
    // Whether a placeholder's loader is moving, and so the grid redraws.
    bool isAnimating() const;

    static constexpr int kRowHeight = 144;
    static constexpr int kRowSpacing = 8;

Q_SIGNALS:
    void posePicked(int slot);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CharacterSidebarContext m_context;
    SavedCharacterInputs m_inputs;
    CharacterPoseGridModel* m_model = nullptr;
    QTimer* m_ticker = nullptr;
};

} // namespace glimplet
