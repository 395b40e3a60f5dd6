/*
 * Defines the fixed pose tables and the lookups built from them. Each list is a function-local
 * static made on first call and returned by reference. The versioned pack lists are built by
 * poseListOf from service indices, so each pack position carries both a name and the index to
 * request. missingStickerPoses compares an existing pack with the current list to decide what a
 * sticker update adds, and canonicalizeOptionValues normalises option spellings.
 */
#include "characters/service/CharacterPoseCatalogue.h"

#include <algorithm>

namespace glimplet {

const QStringList& legacyPoseNames()
{
    // Twenty names; each position is also the service index, 0 to 19.
    static const QStringList names {
        QStringLiteral("relaxed friendly"),
        QStringLiteral("warm smile"),
        QStringLiteral("pointing left"),
        QStringLiteral("pointing right"),
        QStringLiteral("pointing up"),
        QStringLiteral("pointing down"),
        QStringLiteral("confused pointing left"),
        QStringLiteral("confused pointing right"),
        QStringLiteral("presenting with open palm"),
        QStringLiteral("thinking with hand at chin"),
        QStringLiteral("confused shrug"),
        QStringLiteral("celebrating"),
        QStringLiteral("thumbs up"),
        QStringLiteral("upset"),
        QStringLiteral("arms crossed"),
        QStringLiteral("surprised"),
        QStringLiteral("curious lean"),
        QStringLiteral("gentle facepalm"),
        QStringLiteral("applauding"),
        QStringLiteral("melting"),
    };
    return names;
}

const QStringList& legacyFoundationLookNames()
{
    static const QStringList names { QStringLiteral("relaxed friendly"), QStringLiteral("warm smile") };
    return names;
}

const QStringList& emojiPoseNames()
{
    static const QStringList names {
        QStringLiteral("hand-over-mouth giggle \U0001F92D"),
        QStringLiteral("awkward grimace \U0001F62C"),
        QStringLiteral("party face \U0001F973"),
        QStringLiteral("nerdy excitement \U0001F913"),
        QStringLiteral("shocked scream \U0001F631"),
        QStringLiteral("furious swearing \U0001F92C"),
        QStringLiteral("dramatic eye roll \U0001F644"),
        QStringLiteral("peeking through fingers \U0001FAE3"),
        QStringLiteral("distorted face \U0001FAEA"),
        QStringLiteral("nauseated \U0001F922"),
        QStringLiteral("cartoon vomiting \U0001F92E"),
        QStringLiteral("dizzy \U0001F635\u200D\U0001F4AB"),
    };
    return names;
}

const QStringList& expressivePoseNames()
{
    static const QStringList names { QStringLiteral("laughing uncontrollably"),
        QStringLiteral("crying happy tears"), QStringLiteral("furious disbelief"),
        QStringLiteral("starry-eyed delight"), QStringLiteral("mind blown"), QStringLiteral("melting face") };
    return names;
}

namespace {

// names[i] and indices[i] describe the same pack position; poseListOf appends to both lists
// together, so they always have equal length.
struct PoseList {
    QStringList names;
    QList<qint64> indices;
};

// A pose list from service indices: 0 to 19 name the legacy poses, 20 to 25 the expressive ones, 26 the
// raised eyebrow and 27 to 38 the emoji.
PoseList poseListOf(std::initializer_list<qint64> indices)
{
    // Each index must lie between 0 and 38 for the `at` calls below; the literal lists in this
    // file all stay within that range.
    PoseList list;
    for (qint64 index : indices) {
        list.indices.append(index);
        if (index < 20)
            list.names.append(legacyPoseNames().at(index));
        else if (index < 26)
            list.names.append(expressivePoseNames().at(index - 20));
        else if (index == 26)
            list.names.append(QStringLiteral("determined raised eyebrow"));
        else
            list.names.append(emojiPoseNames().at(index - 27));
    }
    return list;
}

const PoseList& versionThree()
{
    // Version three has 20 positions and replaces several legacy poses with expressive ones; for
    // example, position 6 requests service index 20, "laughing uncontrollably".
    static const PoseList list
        = poseListOf({ 0, 1, 2, 3, 4, 5, 20, 21, 8, 9, 10, 11, 12, 22, 14, 15, 23, 24, 18, 25 });
    return list;
}

const PoseList& versionFour()
{
    // Version four puts the raised eyebrow (26) at position 3 and the twelve emoji at positions 6
    // to 17.
    static const PoseList list
        = poseListOf({ 0, 1, 2, 26, 12, 8, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 24, 25 });
    return list;
}

const PoseList& current()
{
    // The current list has 32 positions: version three's 20 with "pointing right" replaced by the
    // raised eyebrow, followed by the 12 emoji.
    static const PoseList list = poseListOf({ 0, 1, 2, 26, 4, 5, 20, 21, 8, 9, 10, 11, 12, 22, 14, 15, 23, 24,
        18, 25, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38 });
    return list;
}

QList<MissingStickerPose> rangePairs(qint64 first, const QStringList& names)
{
    QList<MissingStickerPose> pairs;
    // Numbers consecutive service indices from `first`; rangePairs(27, emojiPoseNames()) gives 27
    // to 38.
    for (qsizetype i = 0; i < names.size(); ++i)
        pairs.append({ first + i, names.at(i) });
    return pairs;
}

} // namespace

const QStringList& posePackNamesV3()
{
    return versionThree().names;
}

const QList<qint64>& posePackServiceIndicesV3()
{
    return versionThree().indices;
}

const QStringList& posePackNamesV4()
{
    return versionFour().names;
}

const QList<qint64>& posePackServiceIndicesV4()
{
    return versionFour().indices;
}

const QStringList& posePackNames()
{
    return current().names;
}

const QList<qint64>& posePackServiceIndices()
{
    return current().indices;
}

const QList<std::pair<QString, qint64>>& regenerableStickerPoses()
{
    // Index 39 lies beyond every index the pack lists above use.
    static const QList<std::pair<QString, qint64>> poses { { QStringLiteral("curious lean"), 16 },
        { QStringLiteral("delighted smile"), 39 } };
    return poses;
}

CharacterOptionMap canonicalizeOptionValues(const CharacterOptionMap& options)
{
    static const QMap<QString, QMap<QString, QString>> aliases {
        { QStringLiteral("hairColour"), { { QStringLiteral("Gray"), QStringLiteral("Grey") } } },
        { QStringLiteral("eyeColour"), { { QStringLiteral("Gray"), QStringLiteral("Grey") } } },
    };
    // Only listed keys with an exact listed value change; {hairColour: Gray, skin: Gray} becomes
    // {hairColour: Grey, skin: Gray}.
    CharacterOptionMap canonical = options;
    for (auto it = canonical.begin(); it != canonical.end(); ++it) {
        const auto alias = aliases.constFind(it.key());
        if (alias != aliases.constEnd() && alias->contains(it.value()))
            it.value() = alias->value(it.value());
    }
    return canonical;
}

QList<MissingStickerPose> missingStickerPoses(
    const QList<CharacterPackImage>& images, std::optional<qint64> poseVersion)
{
    // A pack of fewer than 20 images never counts as missing anything.
    if (images.size() < 20)
        return {};
    const qint64 version = poseVersion.value_or(0);
    // Version 5 packs lack only those expressive poses whose name none of their images carries.
    if (version == 5) {
        QList<MissingStickerPose> missing;
        for (const MissingStickerPose& pair : rangePairs(20, expressivePoseNames())) {
            const bool held = std::any_of(images.cbegin(), images.cend(),
                [&](const CharacterPackImage& i) { return i.pose == pair.second; });
            if (!held)
                missing.append(pair);
        }
        return missing;
    }
    if (version >= 6)
        return {};
    // For version 4, these are the current positions whose service index version four lacks:
    // twelve poses.
    if (version == 4) {
        QList<MissingStickerPose> missing;
        for (qsizetype i = 0; i < posePackServiceIndices().size(); ++i) {
            const qint64 index = posePackServiceIndices().at(i);
            if (!posePackServiceIndicesV4().contains(index))
                missing.append({ index, posePackNames().at(i) });
        }
        return missing;
    }
    QList<MissingStickerPose> missing;
    // For version 3 and below, the emoji are always missing; the expressive poses are added only
    // for exactly 20 images below version 3, so a legacy pack lacks 6 + 12 = 18.
    if (images.size() == 20 && version < 3)
        missing = rangePairs(20, expressivePoseNames());
    missing += rangePairs(27, emojiPoseNames());
    return missing;
}

} // namespace glimplet
