/*
 * Decodes the saved avatar profile: the bytes are parsed into an object, then each field is read
 * through one FieldDecoder, so a bad field rejects the whole profile. Frame file names are read as
 * a map of strings, and traits are decoded as a nested trait profile only when present.
 */
#include "characters/service/AvatarIdentityProfile.h"

#include "platform/json/FieldDecoder.h"

namespace glimplet {

namespace {

// Fails when the key is missing or is not an object, or at the first entry whose value is not a
// string, naming that entry's key. Example: {"smile": 3} is rejected with "\"smile\" is not a
// string".
JsonResult<QMap<QString, QString>> readFileNames(const JsonReader& reader, const QString& key)
{
    auto object = reader.objectValue(key);
    if (!object)
        return std::unexpected(object.error());
    QMap<QString, QString> names;
    for (auto it = object->begin(); it != object->end(); ++it) {
        if (!it->isString())
            return std::unexpected(reader.error(key, QStringLiteral("\"%1\" is not a string").arg(it.key())));
        names.insert(it.key(), it->toString());
    }
    return names;
}

} // namespace

JsonResult<AvatarIdentityProfile> AvatarIdentityProfile::fromJson(const QJsonObject& object)
{
    const JsonReader reader(object);
    AvatarIdentityProfile profile;
    std::optional<QJsonObject> traits;
    FieldDecoder fields;
    fields.read(reader.uuid(QStringLiteral("id")), profile.id)
        .read(reader.date(QStringLiteral("createdAt")), profile.createdAt)
        .read(readFileNames(reader, QStringLiteral("frameFiles")), profile.frameFiles)
        .read(reader.optionalObject(QStringLiteral("traits")), traits)
        .read(readOptionalRawEnum<AvatarSetupMethod>(reader, QStringLiteral("setupMethod")),
            profile.setupMethod);
    // traits is decoded in a second step because it is optional. Its nested path is passed so that
    // errors point inside it.
    if (traits)
        fields.read(
            AvatarTraitProfile::fromJson(*traits, reader.pathOf(QStringLiteral("traits"))), profile.traits);
    // The profile is returned only when every read above succeeded.
    return fields.result(std::move(profile));
}

JsonResult<AvatarIdentityProfile> AvatarIdentityProfile::decode(const QByteArray& bytes)
{
    // Bytes that are not a JSON object fail here, before any field is read.
    auto object = Json::parseObject(bytes);
    if (!object)
        return std::unexpected(object.error());
    return fromJson(*object);
}

} // namespace glimplet
