#pragma once

#include "core/Binding.h"
#include "editor/model/StickerLayer.h"
#include "editor/panels/InspectorSection.h"
#include "editor/window/MacStickerTab.h"

#include <QStringList>
#include <optional>

namespace glimplet {

class EditorViewModel;

// Where "Add another sticker" opens the tray: on the character tab showing the saved character the sticker
// was made from while that character still exists, otherwise on the Fluent tab.
struct StickerTrayTarget {
    MacStickerTab tab = MacStickerTab::fluent;
    std::optional<QString> characterID;

    friend bool operator==(const StickerTrayTarget&, const StickerTrayTarget&) = default;
};
StickerTrayTarget anotherStickerTarget(
    const std::optional<QString>& sourceCharacterID, const QStringList& savedCharacterIDs);

// "Sticker": the selected sticker's name, size and rotation, and "Add another sticker".
class StickerSection final : public InspectorSection {
    Q_OBJECT
public:
    StickerSection(EditorViewModel& model, Binding<StickerLayer> sticker, QWidget* parent = nullptr);
};

} // namespace glimplet
