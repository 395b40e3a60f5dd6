/*
 * Pins down the JSON form of a character pack state. It covers what an empty state writes, which
 * inputs decode, that every field round-trips byte for byte, and how null and unknown keys are
 * treated. It also checks how the selection helpers derive the current version and pack from the
 * stored lists. fullOperation fills every optional field of an operation, so clearing them shows
 * what is written and read back.
 */
#include "characters/service/CharacterPackState.h"

#include "support/QtPrinters.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Compact output lets each expected document be written as one literal without whitespace.
QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

JsonResult<CharacterPackState> decodeText(const char* json)
{
    return CharacterPackState::decode(QByteArray(json));
}

// The contract version is left absent, so round trips also cover a missing poseContractVersion
// inside images.
CharacterPackImage poseImage(const char* asset, const char* pose)
{
    return { QString::fromUtf8(asset), QString::fromUtf8(pose), std::nullopt };
}

CharacterPackResult packOf(const char* id, const char* version)
{
    return { QString::fromUtf8(id), QString::fromUtf8(version), { poseImage("a.png", "wave") },
        std::nullopt };
}

CharacterPackOperation fullOperation()
{
    CharacterPackOperation operation;
    operation.id = QStringLiteral("8F1C2A9E-5B7D-4C3A-9E21-0A1B2C3D4E5F");
    operation.kind = QStringLiteral("stickers");
    operation.status = QStringLiteral("failed");
    operation.total = 34;
    operation.error = QStringLiteral("The service is busy.");
    operation.referenceFile = QStringLiteral("photo.jpg");
    operation.baseVersionID = QStringLiteral("V1");
    operation.settings = { { QStringLiteral("hair"), QStringLiteral("short") } };
    operation.changes = {};
    operation.photoChanged = true;
    operation.images = { { QStringLiteral("x-0.png"), QStringLiteral("front"), 2 } };
    operation.isRevision = false;
    operation.requestID = QStringLiteral("R1");
    operation.poseVersion = 5;
    operation.initialImageCount = 32;
    operation.additionalServiceIndices = QList<qint64> { 40, 41 };
    operation.additionalPoseNames = QStringList { QStringLiteral("shrug"), QStringLiteral("facepalm") };
    operation.replacementAssetID = QStringLiteral("old.png");
    return operation;
}

TEST(CharacterPackState, EmptyStateHoldsOnlyAnEmptyListOfCharacters)
{
    // Only versions is written; absent optionals produce no keys at all.
    EXPECT_EQ(compact(CharacterPackState::empty().toJson()), QByteArray(R"({"versions":[]})"));

    const auto onlyVersions = decodeText(R"({"versions": []})");
    ASSERT_TRUE(onlyVersions.has_value()) << onlyVersions.error().text().toStdString();
    EXPECT_FALSE(onlyVersions->selectedVersionID || onlyVersions->packs || onlyVersions->pack
        || onlyVersions->operation);

    // versions is required and must be an array, and the top level must be an object.
    EXPECT_FALSE(decodeText(R"({})").has_value());
    EXPECT_FALSE(decodeText(R"({"versions": null})").has_value());
    EXPECT_FALSE(decodeText(R"([])").has_value());
}

TEST(CharacterPackState, EveryFieldSurvivesARoundTripAndAbsentFieldsStayAbsent)
{
    CharacterPackState state;
    state.selectedVersionID = QStringLiteral("V1");
    state.versions = { { QStringLiteral("V1"), QStringLiteral("Me"), 0,
        { { QStringLiteral("hair"), QStringLiteral("short") } }, { poseImage("v1-0.png", "front") },
        QStringLiteral("photo.jpg") } };
    state.packs = QList<CharacterPackResult> { packOf("P1", "V1") };
    state.pack = packOf("P1", "V1");
    state.operation = fullOperation();

    const auto bytes = state.encode();
    ASSERT_TRUE(bytes.has_value());
    const auto decoded = CharacterPackState::decode(*bytes);
    ASSERT_TRUE(decoded.has_value()) << decoded.error().text().toStdString();
    // Re-encoding the decoded state reproduces the original bytes exactly.
    EXPECT_EQ(decoded->encode().value(), *bytes);
    EXPECT_EQ(decoded->operation->additionalServiceIndices, QList<qint64>({ 40, 41 }));
    EXPECT_EQ(decoded->operation->images.first().poseContractVersion, 2);

    // Clearing each optional field shows it is omitted on write, not written as null.
    CharacterPackOperation bare = fullOperation();
    bare.error.reset();
    bare.baseVersionID.reset();
    bare.requestID.reset();
    bare.replacementAssetID.reset();
    bare.poseVersion.reset();
    bare.initialImageCount.reset();
    bare.additionalServiceIndices.reset();
    bare.additionalPoseNames.reset();
    const QJsonObject bareJson = bare.toJson();
    for (const char* key : { "error", "baseVersionID", "requestID", "replacementAssetID", "poseVersion",
             "initialImageCount", "additionalServiceIndices", "additionalPoseNames" })
        EXPECT_FALSE(bareJson.contains(QString::fromUtf8(key))) << key;
    const auto bareBack = CharacterPackOperation::fromJson(bareJson);
    ASSERT_TRUE(bareBack.has_value());
    EXPECT_FALSE(bareBack->error || bareBack->poseVersion || bareBack->additionalPoseNames);
    EXPECT_EQ(compact(bareBack->toJson()), compact(bareJson));
}

TEST(CharacterPackState, NullMeansAbsentOnlyForOptionalKeysAndUnknownKeysAreDropped)
{
    // Each case replaces one key of a complete operation.
    const QJsonObject base = fullOperation().toJson();
    struct Case {
        const char* key;
        QJsonValue value;
        bool readable;
    };
    // 3.0 is read as a whole count, while 3.5 and "3" are not. Null is allowed only for optional
    // keys, a number is not a bool, and nested values must have their element types.
    const Case cases[] = {
        { "error", QJsonValue::Null, true },
        { "requestID", QJsonValue::Null, true },
        { "additionalServiceIndices", QJsonValue::Null, true },
        { "futureKey", QStringLiteral("kept?"), true },
        { "total", 3.0, true },
        { "id", QJsonValue::Null, false },
        { "settings", QJsonValue::Null, false },
        { "total", QStringLiteral("3"), false },
        { "total", 3.5, false },
        { "photoChanged", 1, false },
        { "settings", QJsonObject { { QStringLiteral("hair"), 3 } }, false },
        { "images", QJsonArray { 1 }, false },
        { "additionalServiceIndices", QJsonArray { 1.5 }, false },
        { "additionalPoseNames", QJsonArray { 1 }, false },
        { "error", 7, false },
    };
    for (const Case& c : cases) {
        QJsonObject object = base;
        object.insert(QString::fromUtf8(c.key), c.value);
        const auto operation = CharacterPackOperation::fromJson(object);
        EXPECT_EQ(operation.has_value(), c.readable) << c.key;
        if (!operation)
            continue;
        const QJsonObject written = operation->toJson();
        // Unknown keys are read past but never written back.
        EXPECT_FALSE(written.contains(QStringLiteral("futureKey")));
        // A null optional reads as absent and is then omitted.
        if (c.value.isNull()) {
            EXPECT_FALSE(written.contains(QString::fromUtf8(c.key))) << c.key;
        }
    }

    // A fault deep inside makes the whole file unreadable.
    EXPECT_FALSE(
        decodeText(R"({"versions": [{"id": "V", "revision": 0, "settings": {}, "images": [{"pose": "x"}],
        "referenceFile": "p.jpg"}]})")
            .has_value());
}

TEST(CharacterPackState, SelectionAndPacksAreDerivedFromTheLists)
{
    CharacterPackState state;
    state.versions = { { QStringLiteral("V1"), std::nullopt, 0, {}, {}, QStringLiteral("a.jpg") },
        { QStringLiteral("V2"), std::nullopt, 1, {}, {}, QStringLiteral("b.jpg") } };
    EXPECT_FALSE(state.selectedVersion());
    EXPECT_FALSE(state.selectedPack());

    state.selectedVersionID = QStringLiteral("V9");
    // An ID that matches no version selects nothing.
    EXPECT_FALSE(state.selectedVersion());
    EXPECT_FALSE(state.selectedPack());

    state.selectedVersionID = QStringLiteral("V2");
    ASSERT_TRUE(state.selectedVersion());
    EXPECT_EQ(state.selectedVersion()->referenceFile, QStringLiteral("b.jpg"));

    auto ids = [](const QList<CharacterPackResult>& packs) {
        QStringList list;
        for (const CharacterPackResult& pack : packs)
            list << pack.id;
        return list;
    };
    state.packs = QList<CharacterPackResult> { packOf("P1", "V2"), packOf("P2", "V1"), packOf("P3", "V2") };
    state.pack = packOf("P1", "V2");
    // pack repeats P1, which allPacks lists only once.
    EXPECT_EQ(ids(state.allPacks()), QStringList({ "P1", "P2", "P3" }));
    // With two packs for V2, the later one in the list is chosen.
    EXPECT_EQ(state.selectedPack()->id, QStringLiteral("P3"));

    state.pack = packOf("P4", "V2");
    // A pack missing from packs is added at the end and, being last, becomes the selected pack.
    EXPECT_EQ(ids(state.allPacks()), QStringList({ "P1", "P2", "P3", "P4" }));
    EXPECT_EQ(state.selectedPack()->id, QStringLiteral("P4"));

    state.packs.reset();
    // Without packs, the list holds only pack.
    EXPECT_EQ(ids(state.allPacks()), QStringList({ "P4" }));
}

} // namespace

} // namespace glimplet
