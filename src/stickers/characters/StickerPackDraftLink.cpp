/*
 * Builds a sticker-pack draft and hands it to presentStickerPackStudio on the editor. The draft
 * comes either from the document's current mascot style or from a saved character's images
 * together with all images the pack model holds. Both drafts use the shared cascade face detector.
 */
#include "stickers/characters/StickerPackDraftLink.h"

#include "characters/packs/CharacterPackModel.h"
#include "editor/model/EditorDocument.h"
#include "editor/window/EditorViewModel.h"
#include "stickers/packs/StickerFaceDetector.h"
#include "stickers/packs/StickerPackDraft.h"

namespace glimplet::StickerPackDraftLink {

void openMascotStickerPack(const CharacterSidebarContext& context)
{
    presentStickerPackStudio(context.editor,
        makeMascotStickerPackDraft(context.editor.document().mascotStyle(), StickerFaceDetector::cascades()));
}

void openCharacterStickerPack(const CharacterSidebarContext& context, const QList<CharacterPackImage>& images,
    const CharacterPackVersion& character)
{
    presentStickerPackStudio(context.editor,
        makeCharacterStickerPackDraft(
            images, character, context.packs.images(), StickerFaceDetector::cascades()));
}

} // namespace glimplet::StickerPackDraftLink
