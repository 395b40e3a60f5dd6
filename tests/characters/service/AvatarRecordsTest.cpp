/*
 * Checks the avatar records that are read from and written to JSON: the pose and trait
 * enumerations with their raw strings, capture error messages, the trait profile and the identity
 * profile. Enumerations must list their raw values in order and accept only those exact strings. A
 * trait profile needs every key with a valid value but ignores extra keys. An identity profile may
 * leave out traits and setup method, and any one malformed field rejects the whole profile.
 */
#include "characters/service/AvatarCaptureError.h"
#include "characters/service/AvatarCapturePose.h"
#include "characters/service/AvatarIdentityProfile.h"
#include "characters/service/AvatarTraitProfile.h"
#include "support/QtPrinters.h"
#include "support/TestValues.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Every case reads back from its own raw value, and nothing else is accepted.
template <typename E> void expectStrictRoundTrip(const QStringList& refused)
{
    // Each value of E must survive toRaw followed by fromRaw, and each string in refused must give
    // no value.
    for (E value : allCases<E>())
        EXPECT_EQ(fromRaw<E>(toRaw(value)), value) << toRaw(value).toStdString();
    for (const QString& raw : refused)
        EXPECT_FALSE(fromRaw<E>(raw).has_value()) << raw.toStdString();
}

QJsonObject traitsJson()
{
    return QJsonObject { { "hairStyle", "curly" }, { "hairColor", "red" }, { "facialHair", "goatee" },
        { "glasses", "dark" }, { "hasHeadphones", false }, { "headphoneColor", "blue" },
        { "skinTone", "tan" }, { "outfitStyle", "t_shirt" } };
}

// These are the values of traitsJson in the record's field order, so decoding and encoding can be
// compared in both directions.
const AvatarTraitProfile kTraits { AvatarHairStyle::curly, AvatarHairColor::red, AvatarFacialHair::goatee,
    AvatarGlasses::dark, false, AvatarAccessoryColor::blue, AvatarSkinTone::tan, AvatarOutfitStyle::tShirt };

QJsonObject profileJson()
{
    return QJsonObject { { "id", "3F2504E0-4F89-11D3-9A0C-0305E82C3301" }, { "createdAt", 86400.5 },
        { "frameFiles", QJsonObject { { "neutral", "neutral.png" }, { "blink", "extra.png" } } } };
}

} // namespace

TEST(AvatarRecords, EnumerationsListTheirRawValuesInOrderAndReadThemStrictly)
{
    // Raw values come in declaration order, and some are spelled differently from the case names,
    // such as t_shirt for tShirt.
    EXPECT_EQ(rawValues<AvatarCapturePose>(),
        QStringList({ "neutral", "left", "right", "smile", "surprised", "concerned" }));
    EXPECT_EQ(rawValues<AvatarSetupMethod>(), QStringList({ "cloud", "local" }));
    EXPECT_EQ(rawValues<AvatarHairStyle>(), QStringList({ "bald", "short", "curly", "long" }));
    EXPECT_EQ(rawValues<AvatarHairColor>(), QStringList({ "black", "brown", "blonde", "red", "gray" }));
    EXPECT_EQ(rawValues<AvatarFacialHair>(), QStringList({ "none", "beard", "mustache", "goatee" }));
    EXPECT_EQ(rawValues<AvatarGlasses>(), QStringList({ "none", "clear", "dark" }));
    EXPECT_EQ(rawValues<AvatarAccessoryColor>(), QStringList({ "yellow", "black", "white", "blue", "red" }));
    EXPECT_EQ(rawValues<AvatarSkinTone>(), QStringList({ "light", "medium", "tan", "dark" }));
    EXPECT_EQ(rawValues<AvatarOutfitStyle>(), QStringList({ "t_shirt", "smart", "patterned" }));

    // The refused strings show that matching is exact: no case folding, no trimming, no synonyms
    // such as grey or moustache, and an empty string is refused.
    expectStrictRoundTrip<AvatarCapturePose>({ "Neutral", "smiling", "" });
    expectStrictRoundTrip<AvatarSetupMethod>({ "Cloud", "remote" });
    expectStrictRoundTrip<AvatarHairStyle>({ "short_", "Bald", "wavy" });
    expectStrictRoundTrip<AvatarHairColor>({ "grey", "Black", " red" });
    expectStrictRoundTrip<AvatarFacialHair>({ "moustache", "None" });
    expectStrictRoundTrip<AvatarGlasses>({ "round", "" });
    expectStrictRoundTrip<AvatarAccessoryColor>({ "green" });
    expectStrictRoundTrip<AvatarSkinTone>({ "deep", "Light" });
    expectStrictRoundTrip<AvatarOutfitStyle>({ "tShirt", "t-shirt", "T_SHIRT" });

    EXPECT_EQ(message(AvatarCaptureError::cameraUnavailable), QStringLiteral("No camera is available."));
    EXPECT_EQ(message(AvatarCaptureError::cameraConfigurationFailed),
        QStringLiteral("Glimplet could not start the camera."));
}

TEST(AvatarRecords, TraitProfileNeedsEveryKeyWithAStrictValue)
{
    const auto decoded = AvatarTraitProfile::fromJson(traitsJson());
    ASSERT_TRUE(decoded) << decoded.error().text().toStdString();
    EXPECT_EQ(*decoded, kTraits);

    // The headphone colour is written also without headphones, and the record reads back unchanged.
    const QJsonObject written = kTraits.toJson();
    EXPECT_EQ(written, traitsJson());
    EXPECT_EQ(AvatarTraitProfile::fromJson(written), kTraits);

    QJsonObject extra = traitsJson();
    extra.insert("mood", "sunny");
    // Unknown keys such as mood are ignored.
    EXPECT_TRUE(AvatarTraitProfile::fromJson(extra));

    struct Case {
        const char* key;
        QJsonValue value; // Undefined removes the key
    };
    // Each case breaks one key: it is missing, null, in the wrong case, of the wrong JSON type, or
    // outside its enumeration.
    const Case refused[] = {
        { "hairStyle", QJsonValue::Undefined },
        { "hairColor", QJsonValue::Null },
        { "facialHair", "Beard" },
        { "glasses", 1 },
        { "hasHeadphones", "true" },
        { "hasHeadphones", QJsonValue::Undefined },
        { "headphoneColor", QJsonValue::Undefined },
        { "skinTone", "olive" },
        { "outfitStyle", "tShirt" },
    };
    for (const Case& c : refused) {
        QJsonObject object = traitsJson();
        if (c.value.isUndefined())
            object.remove(c.key);
        else
            object.insert(c.key, c.value);
        EXPECT_FALSE(AvatarTraitProfile::fromJson(object)) << c.key;
    }
}

TEST(AvatarRecords, IdentityProfileRejectsTheWholeFileForOneMalformedField)
{
    const auto minimal = AvatarIdentityProfile::fromJson(profileJson());
    ASSERT_TRUE(minimal) << minimal.error().text().toStdString();
    // The id survives decoding and prints back as given.
    EXPECT_EQ(Json::uuidText(minimal->id), QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
    // createdAt counts seconds, so 86400.5 is one day plus 500 milliseconds after the reference
    // instant, which matches the day and the half second of the expected time.
    EXPECT_EQ(minimal->createdAt, QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0, 500), Qt::UTC));
    EXPECT_EQ(minimal->frameFiles.value("neutral"), QStringLiteral("neutral.png"));
    // Frame keys outside the pose list, such as blink, are kept.
    EXPECT_EQ(minimal->frameFiles.value("blink"), QStringLiteral("extra.png"));
    // Traits and setup method are optional and absent here.
    EXPECT_FALSE(minimal->traits);
    EXPECT_FALSE(minimal->setupMethod);

    QJsonObject full = profileJson();
    full.insert("traits", traitsJson());
    full.insert("setupMethod", "local");
    const auto decoded = AvatarIdentityProfile::fromJson(full);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->traits, kTraits);
    EXPECT_EQ(decoded->setupMethod, AvatarSetupMethod::local);

    QJsonObject nulls = profileJson();
    nulls.insert("traits", QJsonValue::Null);
    nulls.insert("setupMethod", QJsonValue::Null);
    // Null counts as absent for both optional fields.
    EXPECT_TRUE(AvatarIdentityProfile::fromJson(nulls));

    QJsonObject badTraits = traitsJson();
    badTraits.insert("hairColor", "purple");
    struct Case {
        const char* key;
        QJsonValue value;
    };
    // Any one bad field rejects the profile, including bad nested traits. createdAt must be a
    // number, and frameFiles must be an object of strings.
    const Case refused[] = {
        { "id", QJsonValue::Undefined },
        { "id", "not-a-uuid" },
        { "createdAt", "2024-01-01T00:00:00Z" },
        { "createdAt", QJsonValue::Null },
        { "frameFiles", QJsonValue::Undefined },
        { "frameFiles", QJsonObject { { "neutral", 3 } } },
        { "frameFiles", QJsonArray { "neutral.png" } },
        { "traits", badTraits },
        { "traits", "curly" },
        { "setupMethod", "remote" },
    };
    for (const Case& c : refused) {
        QJsonObject object = profileJson();
        if (c.value.isUndefined())
            object.remove(c.key);
        else
            object.insert(c.key, c.value);
        EXPECT_FALSE(AvatarIdentityProfile::fromJson(object))
            << c.key << " " << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
    }
    // decode fails both on truncated JSON and on a top-level array.
    EXPECT_FALSE(AvatarIdentityProfile::decode("{\"id\":"));
    EXPECT_FALSE(AvatarIdentityProfile::decode("[]"));
}

} // namespace glimplet
