#include "stickers/characters/StickerPackDraftLink.h"

namespace glimplet::StickerPackDraftLink {

void openMascotStickerPack(const CharacterSidebarContext& context)
{
    // To wire: context.editor.update(state.stickerPackDraft = makeMascotStickerPackDraft(mascotStyle)).
    Q_UNUSED(context);
}

void openCharacterStickerPack(const CharacterSidebarContext& context, const QList<CharacterPackImage>& images,
    const CharacterPackVersion& character)
{
    // To wire: context.editor.update(state.stickerPackDraft = makeCharacterStickerPackDraft(images,
    // character, context.packs.images())).
    Q_UNUSED(context);
    Q_UNUSED(images);
    Q_UNUSED(character);
}

} // namespace glimplet::StickerPackDraftLink
