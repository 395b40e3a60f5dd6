#pragma once

#include "characters/service/CharacterPackState.h"
#include "mascot/TuvoMascotStyle.h"
#include "stickers/packs/StickerPackEntry.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>
#include <optional>

namespace glimplet {

class EditorViewModel;
class StickerFaceDetector;

// What the sticker-pack studio edits and exports: a named, ordered list of stickers and the decorations
// the studio starts from for the whole pack.
struct StickerPackDraft {
    QUuid id;
    QString name;
    QList<StickerPackEntry> entries;
    std::optional<QString> headAccent;
    QString badgeText;
    QString shirtText;
};

// The mascot's draft: the style's figure in each of the eight fixed poses (in their declared order), rendered
// at 640 pixels without accent, badges or shirt text, which the draft carries instead. A pose that renders
// no image is left out.
StickerPackDraft makeMascotStickerPackDraft(const TuvoMascotStyle& style, const StickerFaceDetector& faces);

// One pose of the mascot as a sticker named by the pose's label; nothing when it renders no image.
std::optional<StickerPackEntry> makeMascotPoseEntry(
    TuvoMascotPose pose, const TuvoMascotStyle& style, const StickerFaceDetector& faces);

// A saved character's draft from the pose images its detail shows: one sticker per image already loaded
// (`loaded` is keyed by asset file name), named by the pose with every word capitalised.
StickerPackDraft makeCharacterStickerPackDraft(const QList<CharacterPackImage>& images,
    const CharacterPackVersion& version, const QMap<QString, QImage>& loaded,
    const StickerFaceDetector& faces);

// Opens the studio on `draft`: the editor presents it for as long as the view state holds it.
void presentStickerPackStudio(EditorViewModel& model, StickerPackDraft draft);

// "curious lean" → "Curious Lean": each word's first letter upper case, the rest lower case.
QString capitalisedWords(const QString& text);

} // namespace glimplet
