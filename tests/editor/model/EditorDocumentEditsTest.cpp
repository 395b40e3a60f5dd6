/*
 * Exercises EditorDocument's add, delete and style commands. The fixture keeps the UserDefaults
 * behind the EditorStylePreferences, so remember() can store a tool style before an add, and tests
 * can check whether an edit wrote a style key. Repeated adds of arrows, texts, loupes and extra
 * figures step through a few fixed places and wrap back. Remembered styles override kind defaults
 * but not given sizes or positions.
 */
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "platform/defaults/UserDefaults.h"
#include "support/QtPrinters.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

class EditorEditsTest : public ::testing::Test {
protected:
    UserDefaults defaults { QString() };
    std::shared_ptr<EditorStylePreferences> prefs = std::make_shared<EditorStylePreferences>(defaults);
    EditorDocument doc { std::nullopt, prefs };

    // Writes the style under the same key that adds read, so it affects only adds that come after.
    void remember(EditorStyleTool tool, const QJsonObject& style)
    {
        defaults.setDictionary(EditorStylePreferences::toolStyleKey(tool), style.toVariantMap());
    }
};

// A tolerance is used because cascaded positions are sums of decimal steps.
void expectNear(QPointF actual, QPointF expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

} // namespace

TEST_F(EditorEditsTest, ArrowsCascadeThroughFourPlaces)
{
    // Each add moves 0.035 on both axes, and the fifth is back at the first place, so arrows cycle
    // through four places. The end is always the start plus (0.19, −0.07).
    const QPointF starts[]
        = { { 0.24, 0.34 }, { 0.275, 0.375 }, { 0.31, 0.41 }, { 0.345, 0.445 }, { 0.24, 0.34 } };
    for (const QPointF start : starts) {
        const QUuid id = doc.addArrow();
        const ArrowLayer arrow = doc.arrows().last();
        EXPECT_EQ(arrow.id, id);
        expectNear(arrow.start, start);
        expectNear(arrow.end, start + QPointF(0.19, -0.07));
        EXPECT_EQ(doc.selection(), EditorSelection::arrow(id));
    }
    const ArrowLayer first = doc.arrows().first();
    EXPECT_EQ(first.lineWidth, 6);
    EXPECT_EQ(first.color, (LayerColor { 0.98, 0.45, 0.12, 1 }));
    EXPECT_EQ(first.endStyle, LineEndStyle::arrow);
    EXPECT_EQ(first.control, std::nullopt);

    // Given points are used as they are, without offset.
    doc.addArrow(QPointF(0.5, 0.5), QPointF(0.5, 0.5), QPointF(0.1, 0.9));
    // Given start and control are stored exactly, with no cascade step added.
    EXPECT_EQ(doc.arrows().last().start, QPointF(0.5, 0.5));
    EXPECT_EQ(doc.arrows().last().control, QPointF(0.1, 0.9));
    // Adding remembers nothing, even though every add assigns the list.
    EXPECT_FALSE(defaults.contains(EditorStylePreferences::toolStyleKey(EditorStyleTool::arrow)));
}

TEST_F(EditorEditsTest, TextsCyclePresetsAndTakeTheRememberedStyle)
{
    for (int i = 0; i < 4; ++i)
        doc.addText();
    const auto texts = doc.textLayers();
    EXPECT_EQ(texts[0].preset, TextPreset::neutral);
    EXPECT_EQ(texts[1].preset, TextPreset::warning);
    EXPECT_EQ(texts[2].preset, TextPreset::happy);
    EXPECT_EQ(texts[3].preset, TextPreset::neutral);
    // The fourth text, back at the neutral preset, still sits 0.135 past (0.48, 0.24) on each
    // axis.
    expectNear(texts[3].position, { 0.48 + 0.135, 0.24 + 0.135 });
    EXPECT_EQ(texts[0].text, "Add your note");
    EXPECT_EQ(texts[0].fontFamily, TextFontFamily::rounded);

    doc.addText(QPointF(0.1, 0.2));
    EXPECT_EQ(doc.textLayers().last().position, QPointF(0.1, 0.2));

    // The reset marker in the remembered style leaves fontFamily unset rather than taking the
    // rounded default, while preset and fontSize take the stored values.
    remember(EditorStyleTool::text,
        { { "preset", "Happy" }, { "fontFamily", EditorStylePreferences::resetMarker() },
            { "fontSize", 31 } });
    doc.setTextLayers({});
    doc.addText();
    const TextLayer styled = doc.textLayers().last();
    EXPECT_EQ(styled.preset, TextPreset::happy);
    EXPECT_EQ(styled.fontFamily, std::nullopt);
    EXPECT_EQ(styled.fontSize, 31);
}

TEST_F(EditorEditsTest, ShapesTakeKindValuesStyleAndGivenSize)
{
    // With no size given, each kind takes its own size, and highlight and star also differ in
    // opacity and line width.
    doc.addShape(ShapeKind::highlight, std::nullopt, { 0.5, 0.5 });
    ShapeLayer highlight = doc.shapes().last();
    EXPECT_EQ(highlight.size, QSizeF(0.48, 0.14));
    EXPECT_EQ(highlight.fillOpacity, 0.34);
    EXPECT_EQ(highlight.lineWidth, 0);
    doc.addShape(ShapeKind::circle, std::nullopt, { 0.2, 0.3 });
    EXPECT_EQ(doc.shapes().last().size, QSizeF(0.24, 0.24));
    EXPECT_EQ(doc.shapes().last().position, QPointF(0.2, 0.3));
    doc.addShape(ShapeKind::star, std::nullopt, { 0.5, 0.5 });
    EXPECT_EQ(doc.shapes().last().size, QSizeF(0.34, 0.22));
    EXPECT_EQ(doc.shapes().last().lineWidth, 5);

    remember(EditorStyleTool::shape, { { "lineWidth", 2 }, { "fillOpacity", 0.5 }, { "fillMode", "Blur" } });
    // The remembered line width, opacity and blur fill override the highlight's own values, while
    // the given 0.001 size is kept as it is, however small.
    const QUuid id = doc.addShape(ShapeKind::highlight, QSizeF(0.001, 0.001), { 0.4, 0.4 });
    highlight = doc.shapes().last();
    EXPECT_EQ(doc.selection(), EditorSelection::shape(id));
    EXPECT_EQ(highlight.lineWidth, 2);
    EXPECT_EQ(highlight.fillOpacity, 0.5);
    EXPECT_EQ(highlight.fillMode, ShapeFill::blur);
    EXPECT_EQ(highlight.size, QSizeF(0.001, 0.001));
}

TEST_F(EditorEditsTest, LoupesCascadeAndKeepTheirPositionOverTheStyle)
{
    remember(EditorStyleTool::loupe, { { "magnification", 3 } });
    for (int i = 0; i < 5; ++i)
        doc.addLoupe();
    const auto loupes = doc.loupes();
    // The remembered magnification does not move loupes. The fourth sits at 0.68, and the fifth is
    // back at 0.5, so loupes also cycle through four places.
    expectNear(loupes[3].position, { 0.68, 0.68 });
    expectNear(loupes[4].position, { 0.5, 0.5 });
    EXPECT_EQ(loupes[4].magnification, 3);
    EXPECT_EQ(loupes[4].diameter, 0.28);
    EXPECT_EQ(doc.selection(), EditorSelection::loupe(loupes[4].id));
}

TEST_F(EditorEditsTest, CharacterGoesToTheHiddenMainFigureThenToNewFigures)
{
    // The first character goes to the main figure, which becomes visible with its rig, and no
    // extra figure is made.
    doc.addCharacter("creature");
    EXPECT_TRUE(doc.puppetVisible());
    EXPECT_TRUE(doc.showRig());
    EXPECT_EQ(doc.mascotStyle().character, "creature");
    EXPECT_EQ(doc.mascotStyle().outfit, "pink");
    EXPECT_EQ(doc.selection(), EditorSelection::puppet());
    EXPECT_TRUE(doc.additionalPuppets().isEmpty());
    EXPECT_EQ(doc.bodyPoint(), EditorDocument::defaultBodyPoint());

    // Later characters become extra figures whose body x steps through 0.34, 0.42 and 0.5 and then
    // wraps, always at y 0.62.
    const double bodyX[] = { 0.34, 0.42, 0.5, 0.34 };
    for (const double x : bodyX) {
        doc.addCharacter("imra");
        const AdditionalPuppetLayer figure = doc.additionalPuppets().last();
        EXPECT_NEAR(figure.bodyPoint.x(), x, 1e-9);
        EXPECT_EQ(figure.bodyPoint.y(), 0.62);
        EXPECT_EQ(figure.style.character, "imra");
        EXPECT_EQ(figure.style.skinTone, TuvoSkinTone::fair);
        EXPECT_EQ(figure.style.outfit, "pink");
        EXPECT_TRUE(figure.showRig);
        EXPECT_EQ(doc.selection(), EditorSelection::additionalPuppet(figure.id));
    }
}

TEST_F(EditorEditsTest, DeleteSelectionByCase)
{
    const QUuid arrow = doc.addArrow();
    const QUuid keptArrow = doc.addArrow();
    doc.setSelection(EditorSelection::arrow(arrow));
    doc.deleteSelection();
    ASSERT_EQ(doc.arrows().size(), 1);
    EXPECT_EQ(doc.arrows().first().id, keptArrow);
    EXPECT_TRUE(doc.selection().isNone());

    StickerLayer sticker;
    doc.setStickers({ sticker });
    doc.setSelection(EditorSelection::sticker(sticker.id));
    doc.deleteSelection();
    EXPECT_TRUE(doc.stickers().isEmpty());

    // An id that is in no list still clears the selection.
    doc.setSelection(EditorSelection::text(QUuid::createUuid()));
    // An id found in no list still clears the selection and leaves the remaining arrow alone.
    doc.deleteSelection();
    EXPECT_TRUE(doc.selection().isNone());
    EXPECT_EQ(doc.arrows().size(), 1);

    // The main figure is hidden with its look and pose kept.
    doc.addCharacter("imra");
    doc.setBodyPoint({ 0.3, 0.3 });
    // Deleting the selected main figure only hides it and its rig; character and body point stay.
    doc.deleteSelection();
    EXPECT_FALSE(doc.puppetVisible());
    EXPECT_FALSE(doc.showRig());
    EXPECT_EQ(doc.mascotStyle().character, "imra");
    EXPECT_EQ(doc.bodyPoint(), QPointF(0.3, 0.3));

    // The screenshot without blur: nothing at all, the selection included.
    doc.setSelection(EditorSelection::image());
    QSignalSpy changes(&doc, &EditorDocument::changed);
    // With no blur to remove, deleting the image selection emits no change and keeps the image
    // selected.
    doc.deleteSelection();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(doc.selection(), EditorSelection::image());

    // A crop selection also survives deletion.
    doc.setSelection(EditorSelection::crop());
    doc.deleteSelection();
    EXPECT_EQ(doc.selection(), EditorSelection::crop());
}

TEST_F(EditorEditsTest, DeletingTheImageSelectionRemovesItsBlur)
{
    ImageAdjustments blurred;
    blurred.brightness = 0.1;
    blurred.vignette = 0.3;
    blurred.blur = 0.5;
    blurred.blurStyle = ImageBlurStyle::tilt;
    blurred.blurCenter = QPointF(0.2, 0.2);
    blurred.blurFocus = 0.4;
    blurred.blurAngle = 30;
    doc.setImageAdjustments(blurred);
    doc.setSelection(EditorSelection::image());
    QSignalSpy adjustments(&doc, &EditorDocument::imageAdjustmentsChanged);
    doc.deleteSelection();
    // Only the blur fields return to their defaults, while brightness and vignette stay. The test
    // expects five signals, as many as the blur fields set, and no presentation style is saved.
    EXPECT_EQ(adjustments.count(), 5);
    ImageAdjustments expected;
    expected.brightness = 0.1;
    expected.vignette = 0.3;
    EXPECT_EQ(doc.imageAdjustments(), expected);
    EXPECT_TRUE(doc.selection().isNone());
    EXPECT_FALSE(defaults.contains(EditorStylePreferences::presentationStyleKey()));
}

TEST_F(EditorEditsTest, ToggleArrowCurve)
{
    const QUuid id = doc.addArrow(QPointF(0.2, 0.1), QPointF(0.4, 0.1));
    doc.toggleArrowCurve(id);
    ASSERT_TRUE(doc.arrows().first().control);
    // The control sits above the chord's midpoint (0.3, 0.1) by 0.06, and toggling again removes
    // it.
    expectNear(*doc.arrows().first().control, { 0.3, 0.04 });
    doc.toggleArrowCurve(id);
    EXPECT_EQ(doc.arrows().first().control, std::nullopt);

    const QUuid low = doc.addArrow(QPointF(0, 0.8), QPointF(1, 0.6));
    doc.toggleArrowCurve(low);
    // For the sloping arrow the control sits 0.12 above the midpoint (0.5, 0.7).
    expectNear(*doc.arrows().last().control, { 0.5, 0.58 });

    QSignalSpy arrows(&doc, &EditorDocument::arrowsChanged);
    // An unknown id changes nothing and emits no arrowsChanged.
    doc.toggleArrowCurve(QUuid::createUuid());
    EXPECT_EQ(arrows.count(), 0);
    EXPECT_FALSE(defaults.contains(EditorStylePreferences::toolStyleKey(EditorStyleTool::arrow)));
}

TEST_F(EditorEditsTest, ResetPoseKeepsLookAndSelectsFigure)
{
    doc.setBodyPoint({ 0.1, 0.1 });
    doc.setRightControlPoint({ 0.9, 0.9 });
    doc.setEmotion(PuppetEmotion::confused);
    // The pose points go back to fixed values while the emotion is kept, and the figure is
    // selected.
    doc.resetPuppetPose();
    EXPECT_EQ(doc.bodyPoint(), QPointF(0.72, 0.64));
    EXPECT_EQ(doc.rightControlPoint(), QPointF(0.82, 0.58));
    EXPECT_EQ(doc.emotion(), PuppetEmotion::confused);
    EXPECT_EQ(doc.selection(), EditorSelection::puppet());
}

TEST_F(EditorEditsTest, GradientColorsSpreadEvenly)
{
    const LayerColor red { 1, 0, 0, 1 }, green { 0, 1, 0, 1 }, blue { 0, 0, 1, 1 };
    QSignalSpy any(&doc, &EditorDocument::changed);
    // A single colour makes no gradient and emits no change at all.
    doc.applyGradientColors({ red }, 90);
    EXPECT_EQ(any.count(), 0);

    doc.applyGradientColors({ red, green, blue }, 90);
    EXPECT_EQ(doc.backgroundMode(), BackgroundMode::gradient);
    EXPECT_EQ(doc.gradientKind(), GradientKind::linear);
    EXPECT_EQ(doc.gradientAngle(), 90);
    EXPECT_EQ(doc.backgroundStartColor(), red);
    EXPECT_EQ(doc.backgroundEndColor(), blue);
    // Three colours spread to stops at 0, 0.5 and 1, each with its own id. The first and last also
    // become the start and end colours, and the stops are saved in the presentation style.
    const auto stops = doc.backgroundGradientStops();
    ASSERT_EQ(stops.size(), 3);
    EXPECT_EQ(stops[0].location, 0);
    EXPECT_EQ(stops[1].location, 0.5);
    EXPECT_EQ(stops[1].color, green);
    EXPECT_EQ(stops[2].location, 1);
    EXPECT_NE(stops[0].id, stops[2].id);
    EXPECT_EQ(prefs->loadPresentationStyle()->backgroundGradientStops, stops);
}

TEST_F(EditorEditsTest, CopyCanvasStyleTakesTheBackdropOnly)
{
    EditorDocument other { std::nullopt, prefs };
    QImage backdrop(2, 2, QImage::Format_ARGB32);
    backdrop.fill(Qt::blue);
    other.setBackgroundImage(backdrop, QStringLiteral("blue.png"));
    other.setBackgroundMode(BackgroundMode::image);
    other.setPadding(80);
    other.setShadow({});
    other.addArrow();
    other.setCropRect({ 0.2, 0.2, 0.5, 0.5 });

    defaults.remove(EditorStylePreferences::presentationStyleKey());
    // With the key removed first, copying from the document itself is shown to write no
    // presentation style.
    doc.copyCanvasStyle(doc);
    EXPECT_FALSE(defaults.contains(EditorStylePreferences::presentationStyleKey()));

    // Backdrop, padding and shadow come across, along with the background image and its data.
    // Arrows and crop do not, so doc keeps no arrows and its (0, 0, 1, 1) crop rather than other's
    // crop.
    doc.copyCanvasStyle(other);
    EXPECT_EQ(doc.backgroundMode(), BackgroundMode::image);
    EXPECT_EQ(doc.padding(), 80);
    EXPECT_EQ(doc.shadow(), ScreenshotShadow {});
    EXPECT_EQ(doc.backgroundImage(), backdrop);
    EXPECT_EQ(doc.backgroundImageName(), "blue.png");
    EXPECT_EQ(doc.backgroundImageData(), other.backgroundImageData());
    EXPECT_EQ(doc.backgroundImageAssetName(), other.backgroundImageAssetName());
    EXPECT_TRUE(doc.arrows().isEmpty());
    EXPECT_EQ(doc.cropRect(), QRectF(0, 0, 1, 1));
    // The copied padding is saved to the shared presentation style.
    EXPECT_EQ(prefs->loadPresentationStyle()->padding, 80);
}

} // namespace glimplet
