/*
 * Tests EditorDocument together with the EditorStylePreferences object it shares with the fixture,
 * which reads and writes through a UserDefaults instance owned by the same fixture. Each test
 * makes documents with makeDocument, either new ones, which take built-in or remembered look
 * values, or ones restored from a snapshot. The tests then check the values read back, the
 * snapshots made from those values, which setters write the presentation style or a tool style
 * into the defaults, and which change signals fire. changedSnapshot gives a snapshot whose every
 * field differs from a new document's, so a round trip can tell restored values apart from
 * defaults.
 */
#include "editor/model/EditorDocument.h"

#include "editor/model/EditorStylePreferences.h"
#include "editor/model/MacRecipeTreatment.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/images/ImageEncoder.h"
#include "support/QtPrinters.h"
#include "support/TestValues.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

// All documents made in one test share this fixture's defaults and prefs, so whatever one document
// stores is read by the next document the same test makes.
class EditorDocumentTest : public ::testing::Test {
protected:
    UserDefaults defaults { QString() };
    std::shared_ptr<EditorStylePreferences> prefs = std::make_shared<EditorStylePreferences>(defaults);

    // An empty optional makes a new document that takes the remembered look; a snapshot restores
    // its own values instead and leaves style memory alone.
    std::unique_ptr<EditorDocument> makeDocument(const std::optional<EditorProjectSnapshot>& snapshot = {})
    {
        return std::make_unique<EditorDocument>(snapshot, prefs);
    }
};

// Encodes a 4 by 3 red image so that snapshots carry decodable bytes; SnapshotRoundTrips checks
// the decoded size against these numbers.
QByteArray redPng()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return *ImageEncoder::png(image);
}

// Every field set to something other than a new document's value.
EditorProjectSnapshot changedSnapshot()
{
    EditorProjectSnapshot s;
    s.background = CanvasBackground::ocean;
    s.backgroundMode = BackgroundMode::image;
    s.gradientKind = GradientKind::radial;
    s.backgroundStartColor = { 0.1, 0.2, 0.3, 1 };
    s.backgroundEndColor = { 0.9, 0.8, 0.7, 0.5 };
    s.backgroundGradientStops
        = QList<ColorStop> { { numberedUuid(1), { 1, 0, 0, 1 }, 0 }, { numberedUuid(2), { 0, 0, 1, 1 }, 1 } };
    s.gradientAngle = 135;
    s.backgroundImageData = redPng();
    s.backgroundImageAssetName = QStringLiteral("5D1C2E7A-0B9F-4C3D-9E8A-7F6B5A4C3D2E.image");
    s.backgroundImageName = QStringLiteral("beach.png");
    s.backgroundBlur = 6.5;
    s.padding = 48;
    s.cornerRadius = 12;
    ScreenshotShadow shadow;
    shadow.isEnabled = true;
    shadow.radius = 3;
    s.shadow = shadow;
    TuvoMascotStyle style;
    style.outfit = QStringLiteral("leather");
    style.character = QStringLiteral("imra");
    s.mascotStyle = style;
    s.emotion = PuppetEmotion::surprised;
    s.facing = PuppetFacing::left;
    s.puppetVisible = true;
    s.showRig = true;
    s.bodyPoint = { 0.1, 0.2 };
    s.leftHandPoint = { 0.2, 0.3 };
    s.leftControlPoint = { 0.3, 0.4 };
    s.rightHandPoint = { 0.4, 0.5 };
    s.rightControlPoint = { 0.5, 0.6 };
    s.cropRect = { 0.1, 0.1, 0.5, 0.6 };
    ArrowLayer arrow;
    arrow.id = numberedUuid(3);
    arrow.lineWidth = 4;
    arrow.control = QPointF(0.5, 0.5);
    s.arrows = { arrow };
    TextLayer text;
    text.id = numberedUuid(4);
    text.text = QStringLiteral("hello");
    s.textLayers = { text };
    ShapeLayer shape;
    shape.id = numberedUuid(5);
    shape.fillMode = ShapeFill::blur;
    s.shapes = QList<ShapeLayer> { shape };
    LoupeLayer loupe;
    loupe.id = numberedUuid(6);
    s.loupes = QList<LoupeLayer> { loupe };
    StickerLayer sticker;
    sticker.id = numberedUuid(7);
    sticker.text = QStringLiteral("🙂");
    s.stickers = QList<StickerLayer> { sticker };
    AdditionalPuppetLayer figure;
    figure.id = numberedUuid(8);
    s.additionalPuppets = QList<AdditionalPuppetLayer> { figure };
    ImageAdjustments adjustments;
    adjustments.contrast = 1.2;
    adjustments.blur = 3;
    s.imageAdjustments = adjustments;
    RedactionSettings redaction;
    redaction.scanned = true;
    redaction.regions
        = { RedactionRegion { numberedUuid(9), { 0.1, 0.1, 0.2, 0.2 }, RedactionCategory::manual, true } };
    s.redaction = redaction;
    return s;
}

} // namespace

// A new document with nothing remembered shows the built-in look; the final check proves that
// construction alone stores no presentation style.
TEST_F(EditorDocumentTest, NewDocumentHasTheBuiltInValuesAndWritesNothing)
{
    const auto doc = makeDocument();
    EXPECT_EQ(doc->background(), CanvasBackground::sunrise);
    EXPECT_EQ(doc->backgroundMode(), BackgroundMode::transparent);
    EXPECT_EQ(doc->gradientAngle(), 36);
    EXPECT_EQ(doc->padding(), 28);
    EXPECT_EQ(doc->cornerRadius(), 18);
    EXPECT_EQ(doc->backgroundBlur(), 0);
    // The two default stops must have distinct ids, or they could not be addressed one by one.
    const auto stops = doc->backgroundGradientStops();
    ASSERT_EQ(stops.size(), 2);
    EXPECT_NE(stops[0].id, stops[1].id);
    EXPECT_EQ(stops[0].color, (LayerColor { 0.98, 0.75, 0.25, 1 }));
    EXPECT_EQ(stops[0].location, 0);
    EXPECT_EQ(stops[1].color, (LayerColor { 0.47, 0.32, 0.84, 1 }));
    EXPECT_EQ(stops[1].location, 1);
    EXPECT_TRUE(doc->shadow().isEnabled);
    EXPECT_EQ(doc->shadow().opacity, 0.24);
    EXPECT_EQ(doc->shadow().radius, 18);
    EXPECT_EQ(doc->shadow().color, (LayerColor { 0, 0, 0, 1 }));
    EXPECT_EQ(doc->mascotStyle(), TuvoMascotStyle {});
    EXPECT_EQ(doc->bodyPoint(), QPointF(0.72, 0.64));
    EXPECT_EQ(doc->cropRect(), QRectF(0, 0, 1, 1));
    EXPECT_TRUE(doc->selection().isNone());
    EXPECT_EQ(doc->imageAdjustments(), ImageAdjustments::identity());
    EXPECT_TRUE(doc->redaction().faces && doc->redaction().personal && doc->redaction().numbers);
    EXPECT_FALSE(doc->redaction().everything || doc->redaction().scanned || doc->redaction().showingRedacted);
    EXPECT_TRUE(doc->backgroundImage().isNull());
    EXPECT_EQ(doc->backgroundImageAssetName(), std::nullopt);
    EXPECT_TRUE(doc->remembersStyles());
    EXPECT_FALSE(defaults.contains(EditorStylePreferences::presentationStyleKey()));
}

// The inner scope destroys the first document before the spy is attached, so the spy counts only
// the writes made while the second document is built.
TEST_F(EditorDocumentTest, NewDocumentTakesTheRememberedLookWithoutRewritingIt)
{
    {
        const auto first = makeDocument();
        ImageAdjustments warm;
        warm.warmth = 0.4;
        first->setImageAdjustments(warm);
        first->setPadding(64);
        first->setBackgroundMode(BackgroundMode::solid);
    }
    QSignalSpy writes(&defaults, &UserDefaults::changed);
    const auto second = makeDocument();
    EXPECT_EQ(second->padding(), 64);
    EXPECT_EQ(second->backgroundMode(), BackgroundMode::solid);
    // Adjustments set on the first document are not part of the remembered look, so the second
    // document starts from identity while padding 64 and solid mode carry over.
    EXPECT_EQ(second->imageAdjustments(), ImageAdjustments::identity());
    EXPECT_EQ(writes.count(), 0);
}

// Padding 99 is remembered first; the restored document must still show the snapshot's 48 and must
// cause no write, which proves a snapshot bypasses style memory in both directions.
TEST_F(EditorDocumentTest, RestoringASnapshotReadsAndWritesNoStyleMemory)
{
    {
        const auto styled = makeDocument();
        styled->setPadding(99);
    }
    QSignalSpy writes(&defaults, &UserDefaults::changed);
    const auto doc = makeDocument(changedSnapshot());
    EXPECT_EQ(doc->padding(), 48);
    EXPECT_EQ(writes.count(), 0);
}

TEST_F(EditorDocumentTest, SnapshotRoundTrips)
{
    const EditorProjectSnapshot full = changedSnapshot();
    const auto doc = makeDocument(full);
    EXPECT_EQ(doc->makeSnapshot(), full);
    // The bytes from redPng are decoded into an image when the document is restored.
    EXPECT_EQ(doc->backgroundImage().size(), QSize(4, 3));

    // A new document's snapshot has every optional part present and restores to the same state.
    const auto fresh = makeDocument();
    const EditorProjectSnapshot made = fresh->makeSnapshot();
    // Snapshots made by the document carry version 3.
    EXPECT_EQ(made.version, 3);
    EXPECT_TRUE(made.backgroundGradientStops && made.backgroundBlur && made.shadow && made.mascotStyle
        && made.shapes && made.loupes && made.stickers && made.additionalPuppets && made.imageAdjustments
        && made.redaction);
    // Selection is changed on the fresh document after its snapshot is taken; a document restored
    // from that snapshot still starts with no selection.
    fresh->setSelection(EditorSelection::crop());
    EXPECT_EQ(makeDocument(made)->makeSnapshot(), made);
    EXPECT_TRUE(makeDocument(made)->selection().isNone());
}

TEST_F(EditorDocumentTest, AbsentSnapshotFieldsAreFilled)
{
    EditorProjectSnapshot bare = changedSnapshot();
    bare.backgroundGradientStops.reset();
    bare.backgroundBlur.reset();
    bare.shadow.reset();
    bare.mascotStyle.reset();
    bare.shapes.reset();
    bare.loupes.reset();
    bare.stickers.reset();
    bare.additionalPuppets.reset();
    bare.imageAdjustments.reset();
    bare.redaction.reset();
    const auto doc = makeDocument(bare);
    const auto stops = doc->backgroundGradientStops();
    ASSERT_EQ(stops.size(), 2);
    // With the stop list absent, two stops are built from the start and end colours, the second at
    // location 1.
    EXPECT_EQ(stops[0].color, bare.backgroundStartColor);
    EXPECT_EQ(stops[1].color, bare.backgroundEndColor);
    EXPECT_EQ(stops[1].location, 1);
    EXPECT_EQ(doc->backgroundBlur(), 0);
    // The plain stored-shadow default, not the new-document shadow.
    EXPECT_EQ(doc->shadow(), ScreenshotShadow {});
    EXPECT_FALSE(doc->shadow().isEnabled);
    // 45 is the radius of a default-constructed ScreenshotShadow, which differs from the 18 used
    // for a new document.
    EXPECT_EQ(doc->shadow().radius, 45);
    EXPECT_EQ(doc->mascotStyle(), TuvoMascotStyle {});
    EXPECT_TRUE(doc->shapes().isEmpty() && doc->loupes().isEmpty() && doc->stickers().isEmpty()
        && doc->additionalPuppets().isEmpty());
    EXPECT_EQ(doc->imageAdjustments(), ImageAdjustments::identity());
    EXPECT_EQ(doc->redaction(), RedactionSettings {});
}

// When the image bytes have no asset name, each restore makes a new name; when there are no bytes,
// there is no name.
TEST_F(EditorDocumentTest, ImageBytesWithoutAssetNameGetAFreshName)
{
    EditorProjectSnapshot s = changedSnapshot();
    s.backgroundImageAssetName.reset();
    const auto first = makeDocument(s)->backgroundImageAssetName();
    const auto second = makeDocument(s)->backgroundImageAssetName();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->endsWith(".image"));
    // 36 characters of a UUID without braces, plus 6 for ".image".
    EXPECT_EQ(first->size(), 36 + 6);
    // The name is upper case except for its suffix: upper-casing it and then putting back the
    // lower-case suffix must return the same string.
    EXPECT_EQ(*first, first->toUpper().replace(".IMAGE", ".image"));
    EXPECT_NE(*first, *second);

    s.backgroundImageData.reset();
    EXPECT_EQ(makeDocument(s)->backgroundImageAssetName(), std::nullopt);

    // Bytes that are no image keep their name and stay for the next save; nothing is drawn.
    s = changedSnapshot();
    s.backgroundImageData = QByteArray("not an image");
    const auto doc = makeDocument(s);
    EXPECT_TRUE(doc->backgroundImage().isNull());
    EXPECT_EQ(doc->backgroundImageData(), QByteArray("not an image"));
    // The stored name is kept even though the bytes do not decode to an image.
    EXPECT_EQ(doc->backgroundImageAssetName(), s.backgroundImageAssetName);
}

// Each case starts with the presentation key removed, so a case passes only if its own setter
// stores the style, or does not store it.
TEST_F(EditorDocumentTest, OnlyLookPropertiesStoreThePresentationStyle)
{
    const auto doc = makeDocument();
    struct Case {
        const char* name;
        std::function<void(EditorDocument&)> assign;
        bool stores;
    };
    const Case cases[] = {
        { "padding", [](EditorDocument& d) { d.setPadding(40); }, true },
        { "background", [](EditorDocument& d) { d.setBackground(CanvasBackground::paper); }, true },
        { "gradient stops", [](EditorDocument& d) { d.setBackgroundGradientStops({}); }, true },
        { "shadow", [](EditorDocument& d) { d.setShadow({}); }, true },
        { "backdrop blur", [](EditorDocument& d) { d.setBackgroundBlur(2); }, true },
        { "same corner radius again", [](EditorDocument& d) { d.setCornerRadius(d.cornerRadius()); }, true },
        { "crop",
            [](EditorDocument& d) {
                d.setCropRect({ 0, 0, 0.5, 0.5 });
            },
            false },
        { "adjustments", [](EditorDocument& d) { d.setImageAdjustments({ 0.2 }); }, false },
        { "selection", [](EditorDocument& d) { d.setSelection(EditorSelection::image()); }, false },
        { "mascot style", [](EditorDocument& d) { d.setMascotStyle({}); }, false },
        { "backdrop image name", [](EditorDocument& d) { d.setBackgroundImageName("x"); }, false },
        { "stickers", [](EditorDocument& d) { d.setStickers({ StickerLayer {} }); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key is removed before every case so a write left by an earlier case cannot make a
        // later case pass.
        defaults.remove(EditorStylePreferences::presentationStyleKey());
        c.assign(*doc);
        EXPECT_EQ(defaults.contains(EditorStylePreferences::presentationStyleKey()), c.stores);
    }
    doc->setPadding(41);
    // The stored style follows the most recent look assignment, so padding 41 replaces the earlier
    // 40.
    EXPECT_EQ(prefs->loadPresentationStyle()->padding, 41);
}

// Setters emit their own signal and changed on every call, even when the value does not change.
TEST_F(EditorDocumentTest, EveryAssignmentNotifiesEvenWhenEqual)
{
    const auto doc = makeDocument();
    QSignalSpy padding(doc.get(), &EditorDocument::paddingChanged);
    QSignalSpy crop(doc.get(), &EditorDocument::cropRectChanged);
    QSignalSpy any(doc.get(), &EditorDocument::changed);
    doc->setPadding(doc->padding());
    doc->setPadding(doc->padding());
    doc->setCropRect(doc->cropRect());
    EXPECT_EQ(padding.count(), 2);
    EXPECT_EQ(crop.count(), 1);
    // changed fires once for each setter call: two padding calls plus one crop call give 3.
    EXPECT_EQ(any.count(), 3);
}

// Tool style memory records edits made to layers that already exist, not layers being added, and
// is not touched when a snapshot is restored.
TEST_F(EditorDocumentTest, ToolHookRemembersEditsOfExistingLayersOnly)
{
    const auto doc = makeDocument();
    const QString arrowKey = EditorStylePreferences::toolStyleKey(EditorStyleTool::arrow);
    ArrowLayer arrow;
    arrow.id = QUuid::createUuid();
    arrow.lineWidth = 6;
    // The first assignment adds a layer with a new id; adding does not store the arrow tool style.
    doc->setArrows({ arrow });
    EXPECT_FALSE(defaults.contains(arrowKey));
    arrow.lineWidth = 10;
    // The same id with a new width counts as an edit of an existing layer, so the arrow style
    // stores lineWidth 10.
    doc->setArrows({ arrow });
    EXPECT_EQ(defaults.dictionary(arrowKey)->value("lineWidth").toDouble(), 10);

    // Other lists have no tool memory; a snapshot's lists are not remembered while restoring.
    StickerLayer sticker;
    doc->setStickers({ sticker });
    sticker.size = 0.5;
    doc->setStickers({ sticker });
    // The key is cleared, then a snapshot whose arrow has a changed width is restored; the restore
    // must not write the key again.
    defaults.remove(arrowKey);
    EditorProjectSnapshot s = doc->makeSnapshot();
    s.arrows[0].lineWidth = 2;
    makeDocument(s);
    EXPECT_FALSE(defaults.contains(arrowKey));
}

// Selections compare equal only when both their case and their identifier match.
TEST(EditorSelectionTest, EqualityComparesCaseAndIdentifier)
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    EXPECT_EQ(EditorSelection::arrow(a), EditorSelection::arrow(a));
    EXPECT_NE(EditorSelection::arrow(a), EditorSelection::arrow(b));
    EXPECT_NE(EditorSelection::arrow(a), EditorSelection::shape(a));
    EXPECT_EQ(EditorSelection::none(), EditorSelection {});
    EXPECT_NE(EditorSelection::image(), EditorSelection::crop());
    // Selections that name no layer have no identifier.
    EXPECT_EQ(EditorSelection::puppet().id(), std::nullopt);
    EXPECT_EQ(EditorSelection::sticker(a).id(), a);
}

} // namespace glimplet
