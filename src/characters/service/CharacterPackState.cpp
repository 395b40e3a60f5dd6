/*
 * Converts the library state and its nested records to and from JSON. decode parses the bytes into
 * an object and fromJson reads each record with a JsonReader, while local helpers read required
 * and optional lists, optional nested objects, option maps and number lists, passing paths such as
 * "versions[2]" so an error names the failing item. toJson always writes the required keys and
 * writes optional ones only when set, so a saved state reads back to the same values. The state
 * also answers which version is selected, the combined list of packs, and the pack of the selected
 * version.
 */
#include "characters/service/CharacterPackState.h"

#include "platform/json/FieldDecoder.h"

#include <QJsonArray>
#include <algorithm>

namespace glimplet {

namespace {

QString itemPath(const JsonReader& reader, const QString& key, qsizetype index)
{
    // Key "images" with index 3 gives the key's path followed by "[3]".
    return reader.pathOf(key) + QStringLiteral("[%1]").arg(index);
}

// A list of records, each an object decoded by T::fromJson.
template <typename T>
JsonResult<QList<T>> recordsFrom(const JsonReader& reader, const QString& key, const QJsonArray& items)
{
    // The first bad item ends the list and its error is returned: for items [object, 5] the
    // failure is "item 1: expected an object".
    QList<T> records;
    records.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items.at(i).isObject())
            return std::unexpected(reader.error(key, QStringLiteral("item %1: expected an object").arg(i)));
        // Each item is read under its own path, so an error deep inside names the item it came
        // from.
        auto record = T::fromJson(items.at(i).toObject(), itemPath(reader, key, i));
        if (!record)
            return std::unexpected(record.error());
        records.append(std::move(*record));
    }
    return records;
}

// A required array: a missing key or a non-array fails inside reader.array.
template <typename T> JsonResult<QList<T>> records(const JsonReader& reader, const QString& key)
{
    auto items = reader.array(key);
    if (!items)
        return std::unexpected(items.error());
    return recordsFrom<T>(reader, key, *items);
}

template <typename T>
JsonResult<std::optional<QList<T>>> optionalRecords(const JsonReader& reader, const QString& key)
{
    // Absent gives an empty optional; a present array still has to decode item by item.
    auto items = reader.optionalArray(key);
    if (!items)
        return std::unexpected(items.error());
    if (!*items)
        return std::optional<QList<T>>();
    auto list = recordsFrom<T>(reader, key, **items);
    if (!list)
        return std::unexpected(list.error());
    return std::optional<QList<T>>(std::move(*list));
}

template <typename T>
JsonResult<std::optional<T>> optionalRecord(const JsonReader& reader, const QString& key)
{
    // Absent gives none; a present object has to pass T::fromJson, or the whole read fails.
    auto object = reader.optionalObject(key);
    if (!object)
        return std::unexpected(object.error());
    if (!*object)
        return std::optional<T>();
    auto record = T::fromJson(**object, reader.pathOf(key));
    if (!record)
        return std::unexpected(record.error());
    return std::optional<T>(std::move(*record));
}

// A required object whose every value must be a string: {"hair": 3} fails, and the error names
// "hair".
JsonResult<CharacterOptionMap> optionMap(const JsonReader& reader, const QString& key)
{
    auto object = reader.objectValue(key);
    if (!object)
        return std::unexpected(object.error());
    CharacterOptionMap map;
    for (auto it = object->constBegin(); it != object->constEnd(); ++it) {
        if (!it.value().isString())
            return std::unexpected(reader.error(key, QStringLiteral("%1: expected a string").arg(it.key())));
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

JsonResult<std::optional<QList<qint64>>> optionalIntegers(const JsonReader& reader, const QString& key)
{
    auto items = reader.optionalArray(key);
    if (!items)
        return std::unexpected(items.error());
    if (!*items)
        return std::optional<QList<qint64>>();
    QList<qint64> numbers;
    // The first element that is not a whole number ends the read, with the error under "key[i]".
    for (qsizetype i = 0; i < (*items)->size(); ++i) {
        // Read through a one-key object so a whole number follows the same rule as every other field.
        const JsonReader item(
            QJsonObject { { QStringLiteral("value"), (*items)->at(i) } }, itemPath(reader, key, i));
        auto number = item.integer(QStringLiteral("value"));
        if (!number)
            return std::unexpected(number.error());
        numbers.append(*number);
    }
    return std::optional<QList<qint64>>(std::move(numbers));
}

JsonResult<std::optional<QStringList>> optionalStrings(const JsonReader& reader, const QString& key)
{
    // An absent key gives none; otherwise stringArray decides, so a present value that is not a
    // list of strings fails.
    if (!reader.has(key))
        return std::optional<QStringList>();
    auto strings = reader.stringArray(key);
    if (!strings)
        return std::unexpected(strings.error());
    return std::optional<QStringList>(std::move(*strings));
}

// Items keep their order and are each written by their own toJson.
template <typename T> QJsonArray recordsJson(const QList<T>& records)
{
    QJsonArray array;
    for (const T& record : records)
        array.append(record.toJson());
    return array;
}

// Absent values leave the key out instead of writing null; reading treats absent and null alike.
void insertIfPresent(QJsonObject& object, const QString& key, const std::optional<QString>& value)
{
    if (value)
        object.insert(key, *value);
}

// Same rule for whole numbers, so an unset count or version is never written as 0.
void insertIfPresent(QJsonObject& object, const QString& key, const std::optional<qint64>& value)
{
    if (value)
        object.insert(key, *value);
}

} // namespace

// Values are written as JSON strings, which is the only form optionMap accepts back.
QJsonObject characterOptionMapJson(const CharacterOptionMap& map)
{
    QJsonObject object;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QJsonObject CharacterPackImage::toJson() const
{
    // Leaving poseContractVersion out when unset keeps old images unversioned after a reload,
    // which normalize depends on to spot them.
    QJsonObject object { { QStringLiteral("assetID"), assetID }, { QStringLiteral("pose"), pose } };
    insertIfPresent(object, QStringLiteral("poseContractVersion"), poseContractVersion);
    return object;
}

JsonResult<CharacterPackImage> CharacterPackImage::fromJson(const QJsonObject& object, const QString& path)
{
    const JsonReader reader(object, path);
    CharacterPackImage image;
    FieldDecoder fields;
    fields.read(reader.string(QStringLiteral("assetID")), image.assetID)
        .read(reader.string(QStringLiteral("pose")), image.pose)
        .read(reader.optionalInteger(QStringLiteral("poseContractVersion")), image.poseContractVersion);
    return fields.result(std::move(image));
}

QJsonObject CharacterPackVersion::toJson() const
{
    // A version's settings, images and reference file are always written; only its name is
    // optional.
    QJsonObject object { { QStringLiteral("id"), id }, { QStringLiteral("revision"), revision },
        { QStringLiteral("settings"), characterOptionMapJson(settings) },
        { QStringLiteral("images"), recordsJson(images) },
        { QStringLiteral("referenceFile"), referenceFile } };
    insertIfPresent(object, QStringLiteral("name"), name);
    return object;
}

JsonResult<CharacterPackVersion> CharacterPackVersion::fromJson(
    const QJsonObject& object, const QString& path)
{
    const JsonReader reader(object, path);
    CharacterPackVersion version;
    FieldDecoder fields;
    fields.read(reader.string(QStringLiteral("id")), version.id)
        .read(reader.optionalString(QStringLiteral("name")), version.name)
        .read(reader.integer(QStringLiteral("revision")), version.revision)
        .read(optionMap(reader, QStringLiteral("settings")), version.settings)
        .read(records<CharacterPackImage>(reader, QStringLiteral("images")), version.images)
        .read(reader.string(QStringLiteral("referenceFile")), version.referenceFile);
    return fields.result(std::move(version));
}

// A pack always records the version it was made from; poseVersion is written only when set.
QJsonObject CharacterPackResult::toJson() const
{
    QJsonObject object { { QStringLiteral("id"), id }, { QStringLiteral("versionID"), versionID },
        { QStringLiteral("images"), recordsJson(images) } };
    insertIfPresent(object, QStringLiteral("poseVersion"), poseVersion);
    return object;
}

JsonResult<CharacterPackResult> CharacterPackResult::fromJson(const QJsonObject& object, const QString& path)
{
    const JsonReader reader(object, path);
    CharacterPackResult result;
    FieldDecoder fields;
    fields.read(reader.string(QStringLiteral("id")), result.id)
        .read(reader.string(QStringLiteral("versionID")), result.versionID)
        .read(records<CharacterPackImage>(reader, QStringLiteral("images")), result.images)
        .read(reader.optionalInteger(QStringLiteral("poseVersion")), result.poseVersion);
    return fields.result(std::move(result));
}

QJsonObject CharacterPackOperation::toJson() const
{
    // Required keys are always written, so fromJson can read them back; the optional ones follow.
    QJsonObject object { { QStringLiteral("id"), id }, { QStringLiteral("kind"), kind },
        { QStringLiteral("status"), status }, { QStringLiteral("total"), total },
        { QStringLiteral("referenceFile"), referenceFile },
        { QStringLiteral("settings"), characterOptionMapJson(settings) },
        { QStringLiteral("changes"), characterOptionMapJson(changes) },
        { QStringLiteral("photoChanged"), photoChanged }, { QStringLiteral("images"), recordsJson(images) },
        { QStringLiteral("isRevision"), isRevision } };
    insertIfPresent(object, QStringLiteral("error"), error);
    insertIfPresent(object, QStringLiteral("baseVersionID"), baseVersionID);
    insertIfPresent(object, QStringLiteral("requestID"), requestID);
    insertIfPresent(object, QStringLiteral("poseVersion"), poseVersion);
    insertIfPresent(object, QStringLiteral("initialImageCount"), initialImageCount);
    // Indices are written in list order, so a reload keeps their pairing with positions.
    if (additionalServiceIndices) {
        QJsonArray indices;
        for (qint64 index : *additionalServiceIndices)
            indices.append(index);
        object.insert(QStringLiteral("additionalServiceIndices"), indices);
    }
    if (additionalPoseNames)
        object.insert(
            QStringLiteral("additionalPoseNames"), QJsonArray::fromStringList(*additionalPoseNames));
    insertIfPresent(object, QStringLiteral("replacementAssetID"), replacementAssetID);
    return object;
}

JsonResult<CharacterPackOperation> CharacterPackOperation::fromJson(
    const QJsonObject& object, const QString& path)
{
    const JsonReader reader(object, path);
    CharacterPackOperation operation;
    FieldDecoder fields;
    // Required here: id, kind, status, total, referenceFile, settings, changes, photoChanged,
    // images and isRevision; the rest may be absent.
    fields.read(reader.string(QStringLiteral("id")), operation.id)
        .read(reader.string(QStringLiteral("kind")), operation.kind)
        .read(reader.string(QStringLiteral("status")), operation.status)
        .read(reader.integer(QStringLiteral("total")), operation.total)
        .read(reader.optionalString(QStringLiteral("error")), operation.error)
        .read(reader.string(QStringLiteral("referenceFile")), operation.referenceFile)
        .read(reader.optionalString(QStringLiteral("baseVersionID")), operation.baseVersionID)
        .read(optionMap(reader, QStringLiteral("settings")), operation.settings)
        .read(optionMap(reader, QStringLiteral("changes")), operation.changes)
        .read(reader.boolean(QStringLiteral("photoChanged")), operation.photoChanged)
        .read(records<CharacterPackImage>(reader, QStringLiteral("images")), operation.images)
        .read(reader.boolean(QStringLiteral("isRevision")), operation.isRevision)
        .read(reader.optionalString(QStringLiteral("requestID")), operation.requestID)
        .read(reader.optionalInteger(QStringLiteral("poseVersion")), operation.poseVersion)
        .read(reader.optionalInteger(QStringLiteral("initialImageCount")), operation.initialImageCount)
        .read(optionalIntegers(reader, QStringLiteral("additionalServiceIndices")),
            operation.additionalServiceIndices)
        .read(optionalStrings(reader, QStringLiteral("additionalPoseNames")), operation.additionalPoseNames)
        .read(reader.optionalString(QStringLiteral("replacementAssetID")), operation.replacementAssetID);
    return fields.result(std::move(operation));
}

const CharacterPackState& CharacterPackState::empty()
{
    // Built once with default values; loadState returns a copy of it.
    static const CharacterPackState state;
    return state;
}

std::optional<CharacterPackVersion> CharacterPackState::selectedVersion() const
{
    if (!selectedVersionID)
        return std::nullopt;
    // The first version with the selected ID wins if IDs repeat; an unknown ID gives none.
    for (const CharacterPackVersion& version : versions) {
        if (version.id == *selectedVersionID)
            return version;
    }
    return std::nullopt;
}

QList<CharacterPackResult> CharacterPackState::allPacks() const
{
    // The list of packs comes first, and the single pack is added only when its ID is not already
    // listed: for packs [A, B], pack B gives [A, B] and pack C gives [A, B, C].
    QList<CharacterPackResult> all = packs.value_or(QList<CharacterPackResult>());
    if (pack) {
        const bool listed = std::any_of(
            all.cbegin(), all.cend(), [&](const CharacterPackResult& p) { return p.id == pack->id; });
        if (!listed)
            all.append(*pack);
    }
    return all;
}

std::optional<CharacterPackResult> CharacterPackState::selectedPack() const
{
    if (!selectedVersionID)
        return std::nullopt;
    const QList<CharacterPackResult> all = allPacks();
    // Searching from the end makes the last pack for the version win, including the single pack
    // added at the end.
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (it->versionID == *selectedVersionID)
            return *it;
    }
    return std::nullopt;
}

QJsonObject CharacterPackState::toJson() const
{
    // versions is written even when empty, because fromJson requires it.
    QJsonObject object { { QStringLiteral("versions"), recordsJson(versions) } };
    insertIfPresent(object, QStringLiteral("selectedVersionID"), selectedVersionID);
    if (packs)
        object.insert(QStringLiteral("packs"), recordsJson(*packs));
    if (pack)
        object.insert(QStringLiteral("pack"), pack->toJson());
    if (operation)
        object.insert(QStringLiteral("operation"), operation->toJson());
    return object;
}

JsonResult<CharacterPackState> CharacterPackState::fromJson(const QJsonObject& object, const QString& path)
{
    const JsonReader reader(object, path);
    CharacterPackState state;
    FieldDecoder fields;
    // Only versions is required; the selection, pack list, single pack and operation may each be
    // absent.
    fields.read(reader.optionalString(QStringLiteral("selectedVersionID")), state.selectedVersionID)
        .read(records<CharacterPackVersion>(reader, QStringLiteral("versions")), state.versions)
        .read(optionalRecords<CharacterPackResult>(reader, QStringLiteral("packs")), state.packs)
        .read(optionalRecord<CharacterPackResult>(reader, QStringLiteral("pack")), state.pack)
        .read(optionalRecord<CharacterPackOperation>(reader, QStringLiteral("operation")), state.operation);
    return fields.result(std::move(state));
}

JsonResult<QByteArray> CharacterPackState::encode() const
{
    return Json::encodePretty(toJson());
}

JsonResult<CharacterPackState> CharacterPackState::decode(const QByteArray& bytes)
{
    // The top level has to be an object; a parse failure is returned unchanged, and fromJson
    // starts with an empty path.
    auto object = Json::parseObject(bytes);
    if (!object)
        return std::unexpected(object.error());
    return fromJson(*object);
}

} // namespace glimplet
