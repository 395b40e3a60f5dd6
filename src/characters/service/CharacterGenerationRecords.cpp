/*
 * Converts the records exchanged with the generation service to and from JSON objects. Requests
 * are built with toJson; replies, token usage and availability are read with fromJson, where a
 * JsonReader pulls each key and the outcomes are chained on one FieldDecoder, whose result gives
 * either the filled record or the decoding failure. Token usage sits inside the generation reply
 * and is decoded in a second step, under its own path, so an error inside it names the nested key.
 */
#include "characters/service/CharacterGenerationRecords.h"

#include "platform/json/FieldDecoder.h"

namespace glimplet {

QJsonObject CharacterTokenUsage::toJson() const
{
    QJsonObject object;
    // A count is written only when set, so an unknown count is absent rather than zero: usage with
    // only total_tokens = 12 becomes {"total_tokens":12}.
    if (input_tokens)
        object.insert(QStringLiteral("input_tokens"), *input_tokens);
    if (output_tokens)
        object.insert(QStringLiteral("output_tokens"), *output_tokens);
    if (total_tokens)
        object.insert(QStringLiteral("total_tokens"), *total_tokens);
    return object;
}

JsonResult<CharacterTokenUsage> CharacterTokenUsage::fromJson(const QJsonObject& object, const QString& path)
{
    // The path is prepended to error text, so usage nested in a reply reports errors under that
    // reply's "usage" key; read on its own, the path is empty.
    const JsonReader reader(object, path);
    CharacterTokenUsage usage;
    FieldDecoder fields;
    fields.read(reader.optionalInteger(QStringLiteral("input_tokens")), usage.input_tokens)
        .read(reader.optionalInteger(QStringLiteral("output_tokens")), usage.output_tokens)
        .read(reader.optionalInteger(QStringLiteral("total_tokens")), usage.total_tokens);
    return fields.result(std::move(usage));
}

QJsonObject CharacterGenerationInput::toJson() const
{
    // requestID, poseIndex and photoChanged are always written; the JPEG bytes travel as base64
    // text, and both option maps become objects of string values.
    QJsonObject object { { QStringLiteral("requestID"), requestID },
        { QStringLiteral("poseIndex"), poseIndex },
        { QStringLiteral("photo"), QString::fromLatin1(photo.toBase64()) },
        { QStringLiteral("settings"), characterOptionMapJson(settings) },
        { QStringLiteral("changes"), characterOptionMapJson(changes) },
        { QStringLiteral("photoChanged"), photoChanged } };
    // With no character image the key is left out entirely rather than sent as null or as empty
    // text.
    if (character)
        object.insert(QStringLiteral("character"), QString::fromLatin1(character->toBase64()));
    return object;
}

JsonResult<CharacterGenerationOutput> CharacterGenerationOutput::fromJson(const QJsonObject& object)
{
    const JsonReader reader(object);
    CharacterGenerationOutput output;
    // Usage is first taken as a raw object, so its presence can be checked before its fields are
    // decoded.
    std::optional<QJsonObject> usage;
    FieldDecoder fields;
    // Only image is required here; every other key may be absent and leaves its field empty.
    fields.read(reader.base64(QStringLiteral("image")), output.image)
        .read(reader.optionalString(QStringLiteral("model")), output.model)
        .read(reader.optionalString(QStringLiteral("requestID")), output.requestID)
        .read(reader.optionalObject(QStringLiteral("usage")), usage)
        .read(reader.optionalInteger(QStringLiteral("poseIndex")), output.poseIndex)
        .read(reader.optionalString(QStringLiteral("poseName")), output.poseName)
        .read(reader.optionalInteger(QStringLiteral("poseContractVersion")), output.poseContractVersion);
    // Decoded only when present. Its result joins the same decoder, so a bad count, such as a
    // string input_tokens, makes the whole reply fail, with the error naming the nested key.
    if (usage)
        fields.read(
            CharacterTokenUsage::fromJson(*usage, reader.pathOf(QStringLiteral("usage"))), output.usage);
    return fields.result(std::move(output));
}

JsonResult<CharacterServiceAvailability> CharacterServiceAvailability::fromJson(const QJsonObject& object)
{
    const JsonReader reader(object);
    CharacterServiceAvailability availability;
    FieldDecoder fields;
    // available is the one required key; reason, message and retryAt are copied as text when
    // present.
    fields.read(reader.boolean(QStringLiteral("available")), availability.available)
        .read(reader.optionalString(QStringLiteral("reason")), availability.reason)
        .read(reader.optionalString(QStringLiteral("message")), availability.message)
        .read(reader.optionalString(QStringLiteral("retryAt")), availability.retryAt);
    return fields.result(std::move(availability));
}

} // namespace glimplet
