#pragma once

#include "characters/service/CharacterPackState.h"

#include <QList>
#include <QStringList>
#include <utility>

namespace glimplet {

// The poses of packs made before pose version 3, in pack order; a pose's service index is its position.
const QStringList& legacyPoseNames();

// The names of the two foundation looks that open every character.
const QStringList& legacyFoundationLookNames();

// The twelve emoji expressions, at service indices 27 to 38.
const QStringList& emojiPoseNames();
// The six expressive poses, at service indices 20 to 25.
const QStringList& expressivePoseNames();

// The pack lists of pose versions 3, 4 and 5 (the one used for everything made now), with the service index
// of each position.
const QStringList& posePackNamesV3();
const QList<qint64>& posePackServiceIndicesV3();
const QStringList& posePackNamesV4();
const QList<qint64>& posePackServiceIndicesV4();
const QStringList& posePackNames();
const QList<qint64>& posePackServiceIndices();

// The pose version of everything made now.
constexpr qint64 kCurrentPoseVersion = 5;

// The only stickers that can be made again one at a time, with the service index of that request.
const QList<std::pair<QString, qint64>>& regenerableStickerPoses();

// Replaces alternative spellings of option values by the canonical ones ("Gray" → "Grey" for the hair and
// eye colours).
CharacterOptionMap canonicalizeOptionValues(const CharacterOptionMap& options);

using MissingStickerPose = std::pair<qint64, QString>; // service index, pose name

// The poses a pack of the given pose version lacks compared with what packs hold now, in order.
QList<MissingStickerPose> missingStickerPoses(
    const QList<CharacterPackImage>& images, std::optional<qint64> poseVersion);

} // namespace glimplet
