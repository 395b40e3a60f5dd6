#pragma once

#include "characters/service/CharacterGenerationRecords.h"

#include <QByteArray>
#include <optional>

namespace glimplet {

// The sidecar written beside every generated image: `<image file name>.json`, compact JSON.
struct CharacterGenerationMetadata {
    std::optional<QString> model;
    std::optional<QString> requestID;
    std::optional<CharacterTokenUsage> usage;
    double savedAt = 0; // seconds since 2001-01-01 00:00:00 UTC
    std::optional<qint64> poseIndex;
    std::optional<QString> poseName;
    std::optional<qint64> poseContractVersion;

    JsonResult<QByteArray> encode() const;
    // Unreadable without a numeric `savedAt`.
    static JsonResult<CharacterGenerationMetadata> decode(const QByteArray& bytes);
};

} // namespace glimplet
