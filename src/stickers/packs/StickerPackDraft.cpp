/*
 * Builds sticker-pack drafts, either from the mascot's style with one rendered sticker per pose or
 * from a saved character's already loaded pose images, and hands a finished draft to the editor's
 * view state, which opens the studio. Each sticker goes through StickerPackEntry::make, so its
 * bounds and faces are measured once with the given detector, and each draft gets a fresh random
 * id. capitalisedWords turns character pose names into sticker names.
 */
#include "stickers/packs/StickerPackDraft.h"

#include "editor/window/EditorViewModel.h"
#include "editor/window/EditorViewState.h"
#include "mascot/MascotCatalogue.h"
#include "mascot/MascotPoseGrid.h"
#include "platform/json/RawEnum.h"
#include "stickers/packs/MascotStickerArtwork.h"

#include <memory>

namespace glimplet {

namespace {

// Rendered at twice the square's points, the size the studio copies and the export's largest sticker.
constexpr double kPoseRenderScale = 2;

} // namespace

StickerPackDraft makeMascotStickerPackDraft(const TuvoMascotStyle& style, const StickerFaceDetector& faces)
{
    StickerPackDraft draft;
    draft.id = QUuid::createUuid();
    // Poses follow the order of the enum's raw-value table, with freeArms always left out.
    for (const RawCase<TuvoMascotPose>& pose : RawValues<TuvoMascotPose>::table) {
        if (pose.value == TuvoMascotPose::freeArms)
            continue;
        if (std::optional<StickerPackEntry> entry = makeMascotPoseEntry(pose.value, style, faces))
            draft.entries.append(std::move(*entry));
    }
    draft.name = characterDisplayName(style.character.value_or(QStringLiteral("tuvo")));
    // A badge is kept when the style asks for badges or the outfit is pink or storybook; the
    // style's own badge text then wins over the default, and otherwise the draft's badge text
    // stays empty.
    const bool showsBadge = style.showBadges.value_or(false) || style.outfit == QLatin1String("pink")
        || style.outfit == QLatin1String("storybook");
    draft.badgeText = showsBadge ? style.badgeText.value_or(QStringLiteral("BEST UX")) : QString();
    draft.headAccent = style.headAccent;
    draft.shirtText = style.shirtText;
    return draft;
}

std::optional<StickerPackEntry> makeMascotPoseEntry(
    TuvoMascotPose pose, const TuvoMascotStyle& style, const StickerFaceDetector& faces)
{
    // The copy drops the accent, badges and shirt text so every pose image is bare; the draft's
    // own fields carry those decorations for the studio to paint on top.
    TuvoMascotStyle posed = style;
    posed.pose = pose;
    posed.headAccent.reset();
    posed.showBadges = false;
    posed.shirtText.clear();
    const QImage image = MascotStickerArtwork { posed }.render(kPoseRenderScale);
    if (image.isNull())
        return std::nullopt;
    return StickerPackEntry::make(poseLabel(pose), image, faces);
}

StickerPackDraft makeCharacterStickerPackDraft(const QList<CharacterPackImage>& images,
    const CharacterPackVersion& version, const QMap<QString, QImage>& loaded,
    const StickerFaceDetector& faces)
{
    StickerPackDraft draft;
    draft.id = QUuid::createUuid();
    for (const CharacterPackImage& image : images) {
        // Images whose asset name has no entry in `loaded`, or whose loaded image is null, are
        // skipped, so the draft may hold fewer stickers than `images`.
        const auto found = loaded.constFind(image.assetID);
        if (found == loaded.constEnd() || found->isNull())
            continue;
        draft.entries.append(StickerPackEntry::make(capitalisedWords(image.pose), *found, faces));
    }
    draft.name = version.name.value_or(QStringLiteral("My character"));
    return draft;
}

void presentStickerPackStudio(EditorViewModel& model, StickerPackDraft draft)
{
    // The view state holds the draft through a shared pointer to const, so nothing reading it from
    // the state can change it.
    auto shared = std::make_shared<const StickerPackDraft>(std::move(draft));
    model.update([&](EditorViewState& state) { state.stickerPackDraft = shared; });
}

QString capitalisedWords(const QString& text)
{
    // Lower-casing first makes the rest of each word lower case; any whitespace starts a new word,
    // so "curious  LEAN" becomes "Curious  Lean" with both spaces kept.
    QString result = text.toLower();
    bool wordStart = true;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            // A letter outside the basic plane is two code units; upper-casing the pair keeps it whole.
            if (c.isHighSurrogate() && i + 1 < result.size()) {
                const QString upper = result.mid(i, 2).toUpper();
                result.replace(i, 2, upper);
                // Full upper-casing may change the pair's length, so the index advances by the
                // length actually inserted and the loop's increment lands just after the
                // replacement.
                i += upper.size() - 1;
            } else {
                result[i] = c.toUpper();
            }
            wordStart = false;
        }
    }
    return result;
}

} // namespace glimplet
