#pragma once

#include "characters/service/CharacterPackState.h"
#include "platform/json/Json.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace glimplet {

// The records exchanged with the character-generation service. Optional fields are left out when absent;
// on reading, absent and null are the same, unknown keys are ignored, and a missing or mistyped required
// key makes the whole reply unreadable.

struct CharacterTokenUsage {
    std::optional<qint64> input_tokens;
    std::optional<qint64> output_tokens;
    std::optional<qint64> total_tokens;

    QJsonObject toJson() const;
    static JsonResult<CharacterTokenUsage> fromJson(const QJsonObject& object, const QString& path = {});
    friend bool operator==(const CharacterTokenUsage&, const CharacterTokenUsage&) = default;
};

// The body of one image request.
struct CharacterGenerationInput {
    QString requestID;
    qint64 poseIndex = 0;
    QByteArray photo; // JPEG
    std::optional<QByteArray>
        character; // PNG of the character so far; none for a new character's first image
    CharacterOptionMap settings;
    CharacterOptionMap changes;
    bool photoChanged = false;

    QJsonObject toJson() const;
};

// The reply to one image request.
struct CharacterGenerationOutput {
    QByteArray image; // PNG
    std::optional<QString> model;
    std::optional<QString> requestID;
    std::optional<CharacterTokenUsage> usage;
    std::optional<qint64> poseIndex;
    std::optional<QString> poseName;
    std::optional<qint64> poseContractVersion;

    static JsonResult<CharacterGenerationOutput> fromJson(const QJsonObject& object);
};

// Whether characters can be generated now.
struct CharacterServiceAvailability {
    bool available = false;
    std::optional<QString> reason;
    std::optional<QString> message;
    std::optional<QString> retryAt; // as the service wrote it; never interpreted

    static JsonResult<CharacterServiceAvailability> fromJson(const QJsonObject& object);
    friend bool operator==(const CharacterServiceAvailability&, const CharacterServiceAvailability&)
        = default;
};

} // namespace glimplet
