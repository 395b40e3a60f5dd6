/*
 * Encodes and decodes the metadata saved alongside a generated character image. Only savedAt is
 * required: encode omits any absent optional field, and decode reads them back as absent, decoding
 * the usage object as a nested token-usage record.
 */
#include "characters/service/CharacterGenerationMetadata.h"

#include "platform/json/FieldDecoder.h"

namespace glimplet {

JsonResult<QByteArray> CharacterGenerationMetadata::encode() const
{
    // savedAt is always written, since decode requires it.
    QJsonObject object { { QStringLiteral("savedAt"), Json::number(savedAt) } };
    // Absent optional fields are left out entirely rather than written as null.
    if (model)
        object.insert(QStringLiteral("model"), *model);
    if (requestID)
        object.insert(QStringLiteral("requestID"), *requestID);
    if (usage)
        object.insert(QStringLiteral("usage"), usage->toJson());
    if (poseIndex)
        object.insert(QStringLiteral("poseIndex"), *poseIndex);
    if (poseName)
        object.insert(QStringLiteral("poseName"), *poseName);
    if (poseContractVersion)
        object.insert(QStringLiteral("poseContractVersion"), *poseContractVersion);
    return Json::encodeCompact(object);
}

// Bytes that are not a JSON object fail before any field is read.
JsonResult<CharacterGenerationMetadata> CharacterGenerationMetadata::decode(const QByteArray& bytes)
{
    auto object = Json::parseObject(bytes);
    if (!object)
        return std::unexpected(object.error());
    const JsonReader reader(*object);
    CharacterGenerationMetadata metadata;
    std::optional<QJsonObject> usage;
    FieldDecoder fields;
    // savedAt is the only required key read here; a missing savedAt rejects the metadata even when
    // every optional field is valid.
    fields.read(reader.optionalString(QStringLiteral("model")), metadata.model)
        .read(reader.optionalString(QStringLiteral("requestID")), metadata.requestID)
        .read(reader.optionalObject(QStringLiteral("usage")), usage)
        .read(reader.number(QStringLiteral("savedAt")), metadata.savedAt)
        .read(reader.optionalInteger(QStringLiteral("poseIndex")), metadata.poseIndex)
        .read(reader.optionalString(QStringLiteral("poseName")), metadata.poseName)
        .read(reader.optionalInteger(QStringLiteral("poseContractVersion")), metadata.poseContractVersion);
    // usage is decoded second, with its nested path, so that its errors point inside "usage".
    if (usage)
        fields.read(
            CharacterTokenUsage::fromJson(*usage, reader.pathOf(QStringLiteral("usage"))), metadata.usage);
    // The metadata is returned only when every read succeeded.
    return fields.result(std::move(metadata));
}

} // namespace glimplet
