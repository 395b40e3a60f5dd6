/*
 * Checks the JSON reading and writing of the editor's layer records: arrows, text notes, shapes,
 * stickers, loupes and extra puppet figures, plus the equality of placement tools. Each test
 * starts from a valid sample object, uses the with helper to add, replace or drop one key, and
 * checks that fromJson either accepts it with the expected field or fails. Round trips through
 * toJson and fromJson must give back an equal record, and records that differ only in id compare
 * unequal.
 */
#include "editor/model/AdditionalPuppetLayer.h"
#include "editor/model/ArrowLayer.h"
#include "editor/model/CanvasPlacementTool.h"
#include "editor/model/LoupeLayer.h"
#include "editor/model/ShapeLayer.h"
#include "editor/model/StickerLayer.h"
#include "editor/model/TextLayer.h"
#include "support/QtPrinters.h"
#include "support/TestValues.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

// The id is upper case here and lower case in kText, so both spellings are read; with no control
// key this arrow is straight.
const char* kArrow = R"({"id":"1B4E28BA-2FA1-11D2-883F-0016D3CCA427","start":[0.1,0.2],"end":[0.5,0.6],
        "startStyle":"Line","endStyle":"Arrow","lineWidth":6,"color":{"red":1,"green":0,"blue":0,"alpha":1}})";

const char* kText
    = R"({"id":"1b4e28ba-2fa1-11d2-883f-0016d3cca427","text":"Add your note","position":[0.5,0.5],
        "preset":"Neutral","backgroundOpacity":0.9,"padding":10,"cornerRadius":8,"fontSize":28})";

const char* kShape = R"({"id":"1B4E28BA-2FA1-11D2-883F-0016D3CCA428","kind":"Oval","position":[0.5,0.5],
        "size":[0.2,0.1],"fillColor":{"red":0,"green":0,"blue":1,"alpha":1},"fillOpacity":0.3,
        "strokeColor":{"red":0,"green":0,"blue":1,"alpha":1},"lineWidth":4})";

const char* kSticker = R"({"id":"1B4E28BA-2FA1-11D2-883F-0016D3CCA429","name":"Party","text":"🎉",
        "imageData":null,"position":[0.3,0.4],"size":0.2,"rotation":-15})";

// Returns the sample object with key set to value, or with key removed when value is undefined, so
// one helper covers both a changed and a missing key.
QJsonObject with(const char* json, const QString& key, const QJsonValue& value)
{
    QJsonObject object = jsonObject(json);
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

} // namespace

TEST(ArrowLayer, ControlIsOptionalTheRestRequired)
{
    const auto straight = ArrowLayer::fromJson(jsonObject(kArrow));
    ASSERT_TRUE(straight.has_value()) << straight.error().text().toStdString();
    EXPECT_FALSE(straight->control.has_value());
    // An absent control point is written by leaving the key out, not as null.
    EXPECT_FALSE(straight->toJson().contains("control"));
    EXPECT_EQ(straight->id.toString(QUuid::WithoutBraces).toUpper(), "1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
    // The id is written back as upper-case text without braces, the same form it was read in.
    EXPECT_EQ(straight->toJson()["id"].toString(), "1B4E28BA-2FA1-11D2-883F-0016D3CCA427");

    const auto curved = ArrowLayer::fromJson(with(kArrow, "control", QJsonArray { 0.3, 0.1 }));
    EXPECT_EQ(curved->control, QPointF(0.3, 0.1));
    // A curved arrow must survive toJson then fromJson unchanged, control point included.
    EXPECT_EQ(ArrowLayer::fromJson(curved->toJson()), *curved);

    // startStyle is required, so removing it fails the whole record.
    EXPECT_FALSE(ArrowLayer::fromJson(with(kArrow, "startStyle", QJsonValue::Undefined)).has_value());
    // Style names are matched with case, so lower-case arrow is not the stored Arrow.
    EXPECT_FALSE(ArrowLayer::fromJson(with(kArrow, "endStyle", "arrow")).has_value());
    // A truncated uuid, a point of three numbers and a control point holding null each make the
    // record fail.
    EXPECT_FALSE(ArrowLayer::fromJson(with(kArrow, "id", "1B4E28BA-2FA1-11D2-883F")).has_value());
    EXPECT_FALSE(ArrowLayer::fromJson(with(kArrow, "start", QJsonArray { 0.1, 0.2, 0.3 })).has_value());
    EXPECT_FALSE(ArrowLayer::fromJson(with(kArrow, "control", QJsonArray { 0.1, QJsonValue() })).has_value());
}

TEST(TextLayer, OptionalFontAndColoursReadAsAbsent)
{
    const auto plain = TextLayer::fromJson(jsonObject(kText));
    ASSERT_TRUE(plain.has_value()) << plain.error().text().toStdString();
    // kText has no fontFamily, foregroundColor or backgroundColor key, and all three read as empty
    // optionals.
    EXPECT_FALSE(plain->fontFamily || plain->foregroundColor || plain->backgroundColor);
    // The stored Neutral maps to the neutral preset.
    EXPECT_EQ(plain->preset, TextPreset::neutral);

    // An explicit null reads the same as a missing key.
    EXPECT_EQ(TextLayer::fromJson(with(kText, "fontFamily", QJsonValue::Null))->fontFamily, std::nullopt);
    EXPECT_EQ(TextLayer::fromJson(with(kText, "fontFamily", "New Peninim MT"))->fontFamily,
        TextFontFamily::newPeninim);
    // Font families are read only by their full stored names; an unlisted family or another
    // capitalisation fails the record.
    EXPECT_FALSE(TextLayer::fromJson(with(kText, "fontFamily", "Comic Sans MS")).has_value());
    EXPECT_FALSE(TextLayer::fromJson(with(kText, "fontFamily", "helvetica neue")).has_value());
    // Numbers given as strings are not converted: fontSize must be a JSON number.
    EXPECT_FALSE(TextLayer::fromJson(with(kText, "fontSize", "28")).has_value());
    EXPECT_FALSE(TextLayer::fromJson(with(kText, "preset", "Alert")).has_value());

    // A copy with only a new id must compare unequal, so equality covers identity.
    TextLayer other = *plain;
    other.id = QUuid::createUuid();
    EXPECT_NE(other, *plain);
}

TEST(ShapeLayer, OvalIsTheStoredNameOfEllipse)
{
    // The stored kind Oval maps to the ellipse case; fillMode and blurStrength are optional and
    // absent in kShape.
    const auto oval = ShapeLayer::fromJson(jsonObject(kShape));
    ASSERT_TRUE(oval.has_value()) << oval.error().text().toStdString();
    EXPECT_EQ(oval->kind, ShapeKind::ellipse);
    EXPECT_FALSE(oval->fillMode.has_value());
    EXPECT_FALSE(oval->blurStrength.has_value());
    EXPECT_EQ(oval->size, QSizeF(0.2, 0.1));
    // Only the exact stored spelling is accepted; the case name and other capitalisations all
    // fail.
    for (const char* wrong : { "ellipse", "Ellipse", "oval", "OVAL" })
        EXPECT_FALSE(ShapeLayer::fromJson(with(kShape, "kind", wrong)).has_value()) << wrong;
    EXPECT_EQ(ShapeLayer::fromJson(with(kShape, "fillMode", "Blur"))->fillMode, ShapeFill::blur);
    // size must be a two-number array; a single number fails.
    EXPECT_FALSE(ShapeLayer::fromJson(with(kShape, "size", 0.2)).has_value());
    // Each default-constructed shape gets a fresh id.
    EXPECT_NE(ShapeLayer().id, ShapeLayer().id);
}

TEST(StickerLayer, AnEmojiStickerHasNoImageAndNoCharacter)
{
    // A sticker with emoji text and null imageData has no image and no source character.
    const auto emoji = StickerLayer::fromJson(jsonObject(kSticker));
    ASSERT_TRUE(emoji.has_value()) << emoji.error().text().toStdString();
    EXPECT_FALSE(emoji->imageData.has_value());
    EXPECT_FALSE(emoji->sourceCharacterID.has_value());
    EXPECT_EQ(emoji->text, "🎉");

    // imageData is base64 text and is stored as the decoded bytes given on the next line.
    const auto image = StickerLayer::fromJson(with(kSticker, "imageData", "AAEC/w=="));
    EXPECT_EQ(image->imageData, QByteArray("\x00\x01\x02\xff", 4));
    // Decoding is strict: missing padding, the URL-safe character, a trailing newline and plain
    // words all fail the record.
    for (const char* bad : { "AAEC/w", "AAEC_w==", "AAEC/w==\n", "not base64" })
        EXPECT_FALSE(StickerLayer::fromJson(with(kSticker, "imageData", bad)).has_value()) << bad;
}

TEST(LoupeLayer, NewLoupesDifferOnlyInIdentity)
{
    // Two default loupes share every value except the id; copying the id over makes them equal,
    // and the default record survives a JSON round trip.
    const LoupeLayer a;
    LoupeLayer b;
    EXPECT_EQ(a.position, QPointF(0.5, 0.5));
    EXPECT_EQ(a.diameter, 0.28);
    EXPECT_EQ(a.magnification, 2);
    EXPECT_NE(a.id, b.id);
    b.id = a.id;
    EXPECT_EQ(a, b);
    EXPECT_EQ(LoupeLayer::fromJson(a.toJson()), a);
}

TEST(AdditionalPuppetLayer, EveryKeyIsRequired)
{
    const AdditionalPuppetLayer figure;
    EXPECT_EQ(figure.style.outfit, "pink");
    EXPECT_EQ(figure.style.character, "tuvo");
    EXPECT_TRUE(figure.showRig);
    EXPECT_EQ(figure.rightControlPoint, QPointF(0.54, 0.58));

    AdditionalPuppetLayer celebrating = figure;
    celebrating.emotion = PuppetEmotion::celebrate;
    celebrating.facing = PuppetFacing::back;
    // The emotion is written by its capitalised raw name, not the case name.
    const QJsonObject json = celebrating.toJson();
    EXPECT_EQ(json["emotion"].toString(), "Celebrate");
    EXPECT_EQ(AdditionalPuppetLayer::fromJson(json), celebrating);
    // Every key that toJson writes is required: dropping any single one makes fromJson fail, and
    // the key is printed to show which.
    for (const QString& key : json.keys()) {
        QJsonObject missing = json;
        missing.remove(key);
        EXPECT_FALSE(AdditionalPuppetLayer::fromJson(missing).has_value()) << key.toStdString();
    }
}

TEST(CanvasPlacementTool, ShapesOfDifferentKindsDiffer)
{
    // Tools compare by kind, and shape tools also by their shape kind; equal factory calls give
    // equal tools.
    EXPECT_EQ(CanvasPlacementTool::arrow(), CanvasPlacementTool::arrow());
    EXPECT_NE(CanvasPlacementTool::shape(ShapeKind::circle), CanvasPlacementTool::shape(ShapeKind::ellipse));
    EXPECT_EQ(CanvasPlacementTool::shape(ShapeKind::star), CanvasPlacementTool::shape(ShapeKind::star));
    EXPECT_NE(CanvasPlacementTool::shape(ShapeKind::rectangle), CanvasPlacementTool::arrow());
}

} // namespace glimplet
