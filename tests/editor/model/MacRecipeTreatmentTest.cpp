/*
 * Checks the recipe treatment, the set of look values a recipe stores, in three roles: its JSON
 * form, applying it to an editor document, and the document's handling of background images and
 * the stored presentation style. The fixture ties one document to style preferences backed by user
 * defaults, so look changes the document makes can be read back from the preferences. Applying a
 * treatment changes only the look: layers, crop, puppet and redaction stay, while the selection is
 * cleared. Image background modes fall back to gradient when the treatment holds no image that
 * decodes.
 */
#include "editor/model/MacRecipeTreatment.h"

#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/images/ImageEncoder.h"
#include "support/QtPrinters.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Members are initialised in declaration order, so defaults and prefs exist before the document
// that takes the shared preferences.
class TreatmentTest : public ::testing::Test {
protected:
    UserDefaults defaults { QString() };
    std::shared_ptr<EditorStylePreferences> prefs = std::make_shared<EditorStylePreferences>(defaults);
    EditorDocument doc { std::nullopt, prefs };
};

QImage greenImage()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::green);
    return image;
}

// Sets many look fields away from their defaults, so a dropped or misread field shows up as an
// inequality after a round trip or an apply.
MacRecipeTreatment sampleTreatment()
{
    MacRecipeTreatment t;
    t.background = CanvasBackground::graphite;
    t.backgroundMode = BackgroundMode::gradient;
    t.gradientKind = GradientKind::angular;
    t.backgroundStartColor = { 0.1, 0.2, 0.3, 1 };
    t.backgroundEndColor = { 0.3, 0.2, 0.1, 1 };
    t.backgroundGradientStops = { ColorStop { QUuid::createUuid(), { 0.1, 0.2, 0.3, 1 }, 0.25 } };
    t.gradientAngle = 12;
    t.backgroundBlur = 4;
    t.padding = 50;
    t.cornerRadius = 7;
    t.shadow.isEnabled = true;
    t.shadow.offsetY = 3;
    t.imageAdjustments.saturation = 1.5;
    return t;
}

} // namespace

TEST_F(TreatmentTest, JsonRoundTripAndStrictKeys)
{
    MacRecipeTreatment t = sampleTreatment();
    // Image data is optional; with it and a name the treatment writes 14 keys, the bytes as base64
    // text.
    t.backgroundImageData = QByteArray("\x00\x01\xff", 3);
    t.backgroundImageName = QStringLiteral("bytes");
    const QJsonObject json = t.toJson();
    EXPECT_EQ(json.size(), 14);
    EXPECT_EQ(json.value("backgroundImageData").toString(), "AAH/");
    EXPECT_EQ(MacRecipeTreatment::fromJson(json), t);

    const MacRecipeTreatment plain = sampleTreatment();
    // Without image data the key is left out rather than written as null, and the plainer
    // treatment still round-trips.
    EXPECT_FALSE(plain.toJson().contains("backgroundImageData"));
    EXPECT_EQ(MacRecipeTreatment::fromJson(plain.toJson()), plain);

    // Each of these keys is required: removing it alone makes fromJson fail.
    for (const char* required :
        { "backgroundGradientStops", "shadow", "imageAdjustments", "backgroundBlur" }) {
        QJsonObject missing = json;
        missing.remove(QLatin1String(required));
        EXPECT_FALSE(MacRecipeTreatment::fromJson(missing)) << required;
    }
    QJsonObject badMode = json;
    // Solid is not a stored raw value of the background mode, so the whole treatment is rejected.
    badMode.insert("backgroundMode", "Solid");
    EXPECT_FALSE(MacRecipeTreatment::fromJson(badMode));
    // The shadow may lack any of its own keys.
    QJsonObject partialShadow = json;
    partialShadow.insert("shadow", QJsonObject { { "isEnabled", true } });
    ASSERT_TRUE(MacRecipeTreatment::fromJson(partialShadow));
    // The missing shadow keys take the shadow's defaults, such as radius 45.
    EXPECT_EQ(MacRecipeTreatment::fromJson(partialShadow)->shadow.radius, 45);
}

TEST_F(TreatmentTest, ApplyingSetsTheLookLeavesTheRestAndClearsSelection)
{
    // An arrow, a crop, a character and a scanned redaction are set first so the test can check
    // that applying leaves them alone.
    const QUuid arrow = doc.addArrow();
    doc.setCropRect({ 0.1, 0.1, 0.5, 0.5 });
    doc.addCharacter("imra");
    RedactionSettings redaction;
    redaction.scanned = true;
    doc.setRedaction(redaction);
    const MacRecipeTreatment t = sampleTreatment();
    doc.applyTreatment(t);

    // Building a treatment from the document reads back exactly what was applied.
    MacRecipeTreatment taken(doc);
    EXPECT_EQ(taken, t);
    EXPECT_EQ(doc.arrows().first().id, arrow);
    EXPECT_EQ(doc.cropRect(), QRectF(0.1, 0.1, 0.5, 0.5));
    // Adding the character made the puppet visible, and applying keeps it so.
    EXPECT_TRUE(doc.puppetVisible());
    EXPECT_EQ(doc.redaction(), redaction);
    EXPECT_TRUE(doc.selection().isNone());

    // The remembered look is the full new look, with the adjustments left at identity.
    MacRecipeTreatment remembered = t;
    remembered.imageAdjustments = ImageAdjustments::identity();
    // The stored style equals the treatment except for the adjustments, which are stored as
    // identity; a new document from the same preferences therefore starts with identity
    // adjustments.
    EXPECT_EQ(prefs->loadPresentationStyle(), remembered);
    EXPECT_EQ(EditorDocument(std::nullopt, prefs).imageAdjustments(), ImageAdjustments::identity());
}

TEST_F(TreatmentTest, ImageModesWithoutADecodableImageFallBackToGradient)
{
    struct Case {
        BackgroundMode mode;
        std::optional<QByteArray> bytes;
        BackgroundMode expected;
    };
    const QByteArray png = *ImageEncoder::png(greenImage());
    // Image and wallpaper modes need bytes that decode: with none or garbage they fall back to
    // gradient, with the PNG they keep their mode, and solid is kept even with no image.
    const Case cases[] = {
        { BackgroundMode::image, std::nullopt, BackgroundMode::gradient },
        { BackgroundMode::wallpaper, QByteArray("garbage"), BackgroundMode::gradient },
        { BackgroundMode::image, png, BackgroundMode::image },
        { BackgroundMode::wallpaper, png, BackgroundMode::wallpaper },
        { BackgroundMode::solid, std::nullopt, BackgroundMode::solid },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toRaw(c.mode).toStdString());
        // Each case starts with an earlier image set, so each one checks that applying replaces or
        // removes it.
        doc.setBackgroundImage(greenImage(), QStringLiteral("earlier"));
        MacRecipeTreatment t = sampleTreatment();
        t.backgroundMode = c.mode;
        t.backgroundImageData = c.bytes;
        doc.applyTreatment(t);
        EXPECT_EQ(doc.backgroundMode(), c.expected);
        // Only the PNG bytes count as an image; in the other cases the earlier image is gone along
        // with its data and asset name.
        const bool hasImage = c.bytes == png;
        EXPECT_EQ(doc.backgroundImage().isNull(), !hasImage);
        EXPECT_EQ(doc.backgroundImageData(), hasImage ? std::optional(png) : std::nullopt);
        EXPECT_EQ(doc.backgroundImageAssetName().has_value(), hasImage);
        // An image without a name of its own is shown under the recipe's.
        EXPECT_EQ(doc.backgroundImageName(),
            hasImage ? std::optional(QStringLiteral("Recipe background")) : std::nullopt);
    }
}

TEST_F(TreatmentTest, BackgroundImageGetsANewAssetNameEveryTimeAndKeepsTheMode)
{
    doc.setBackgroundMode(BackgroundMode::image);
    doc.setBackgroundImage(greenImage(), QStringLiteral("a.png"));
    const auto first = doc.backgroundImageAssetName();
    // No bytes given: the image's PNG form is kept.
    ASSERT_TRUE(doc.backgroundImageData());
    EXPECT_EQ(
        QImage::fromData(*doc.backgroundImageData()).convertToFormat(QImage::Format_ARGB32), greenImage());
    // Given bytes are kept as passed even though they are not an image, and the call gets a new
    // asset name ending in .image.
    doc.setBackgroundImage(greenImage(), QStringLiteral("a.png"), QByteArray("given"));
    EXPECT_EQ(doc.backgroundImageData(), QByteArray("given"));
    ASSERT_TRUE(first && doc.backgroundImageAssetName());
    EXPECT_NE(*first, *doc.backgroundImageAssetName());
    EXPECT_TRUE(first->endsWith(".image"));
    // The stored presentation style carries the image.
    EXPECT_EQ(prefs->loadPresentationStyle()->backgroundImageData, QByteArray("given"));
    EXPECT_EQ(prefs->loadPresentationStyle()->backgroundImageName, "a.png");

    // Clearing removes the image, its data, asset name and name, in the document and in the stored
    // style, but leaves the mode at image.
    doc.clearBackgroundImage();
    EXPECT_EQ(doc.backgroundMode(), BackgroundMode::image);
    EXPECT_TRUE(doc.backgroundImage().isNull());
    EXPECT_EQ(doc.backgroundImageData(), std::nullopt);
    EXPECT_EQ(doc.backgroundImageAssetName(), std::nullopt);
    EXPECT_EQ(doc.backgroundImageName(), std::nullopt);
    EXPECT_EQ(prefs->loadPresentationStyle()->backgroundImageData, std::nullopt);
}

TEST_F(TreatmentTest, PresentationStyleIsCompactJson)
{
    // A look change writes the presentation style to defaults, stored as compact JSON with no
    // newlines.
    doc.setPadding(33);
    const QByteArray stored = *defaults.data(EditorStylePreferences::presentationStyleKey());
    EXPECT_FALSE(stored.contains('\n'));
    const QJsonObject object = QJsonDocument::fromJson(stored).object();
    EXPECT_EQ(object.value("padding").toDouble(), 33);
    // The default background mode is stored by its raw name Clear.
    EXPECT_EQ(object.value("backgroundMode").toString(), "Clear");
}

} // namespace glimplet
