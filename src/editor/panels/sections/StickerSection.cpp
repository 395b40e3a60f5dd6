/*
 * Builds the sticker inspector and decides where its "Add another sticker" button opens the
 * sticker tray. Size and rotation sliders write through the sticker binding, and the name label is
 * re-read on each refresh. At click time, the button asks the character service for the saved
 * character IDs and passes the resulting tab and character to the view model.
 */
#include "editor/panels/sections/StickerSection.h"

#include "editor/panels/kit/SliderRow.h"
#include "editor/window/EditorCharacterService.h"
#include "editor/window/EditorViewModel.h"
#include "platform/icons/Icons.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace glimplet {

StickerTrayTarget anotherStickerTarget(
    const std::optional<QString>& sourceCharacterID, const QStringList& savedCharacterIDs)
{
    // A sticker made from a character that is no longer saved, or from no character, gets the
    // default target: the Fluent tab with no character.
    if (sourceCharacterID && savedCharacterIDs.contains(*sourceCharacterID))
        return { MacStickerTab::character, sourceCharacterID };
    return {};
}

StickerSection::StickerSection(EditorViewModel& model, Binding<StickerLayer> sticker, QWidget* parent)
    : InspectorSection(QStringLiteral("Sticker"), parent)
{
    auto* name = add(new QLabel);
    name->setObjectName(QStringLiteral("stickerName"));
    name->setWordWrap(true);
    QFont font = name->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    name->setFont(font);
    // At most two lines: the label is as tall as two lines and the text is cut to fit them.
    name->setMaximumHeight(QFontMetrics(font).lineSpacing() * 2);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    add(new SliderRow(
        QStringLiteral("Size"), true, QStringLiteral("%"), 0.06, 0.6, sticker.member(&StickerLayer::size)));
    add(new SliderRow(QStringLiteral("Rotation"), false, QStringLiteral("°"), -180, 180,
        sticker.member(&StickerLayer::rotation)));
    QPushButton* another = addButton(QStringLiteral("Add another sticker"), true, [&model, sticker] {
        const StickerTrayTarget target = anotherStickerTarget(
            sticker.get().sourceCharacterID, model.services().characters.savedCharacterIDs());
        model.openStickerPanel(target.tab, target.characterID);
    });
    another->setIcon(Icons::icon(QStringLiteral("plus")));
    // The name is re-read on each refresh, so a renamed layer shows its new name.
    onRefresh([name, sticker] { name->setText(sticker.get().name); });
    refresh();
}

} // namespace glimplet
