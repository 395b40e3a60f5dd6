#pragma once

#include "characters/service/CharacterPackState.h"
#include "stickers/characters/CharacterSidebarContext.h"

#include <QList>

namespace glimplet {

// "Make a sticker pack" in the character views: a draft of the mascot's poses in the main figure's style
// at the moment of the click, or of a saved character's shown images, stored in the editor's
// `stickerPackDraft`, which presents the sticker-pack studio.
namespace StickerPackDraftLink {

void openMascotStickerPack(const CharacterSidebarContext& context);
void openCharacterStickerPack(const CharacterSidebarContext& context, const QList<CharacterPackImage>& images,
    const CharacterPackVersion& character);

} // namespace StickerPackDraftLink

} // namespace glimplet
