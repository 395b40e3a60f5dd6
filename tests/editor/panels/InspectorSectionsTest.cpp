// Each layer kind's section, driven through its controls, with the worked examples of its rules.
#include "editor/panels/sections/AdjustmentsSection.h"
#include "editor/panels/sections/CropSection.h"
#include "editor/panels/sections/ShapeSection.h"
#include "editor/panels/sections/StickerSection.h"
#include "editor/panels/sections/TextSection.h"
#include "support/PanelHarness.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// Crop results come from floating divisions such as 1000 / 1600, so each edge is compared within
// 1e-9 instead of exactly.
void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

// PanelHarness owns the document, the sidebar and the view model. doc is only a reference to the
// harness's document, so edits made through it reach the sidebar under test.
class InspectorSectionsTest : public ::testing::Test {
protected:
    PanelHarness panel;
    EditorDocument& doc = panel.document;

    // The new shape is taken to be the last in the list, and the optional change is applied to a
    // copy of that list. The list is written back even without a change, which adds one more
    // shapesChanged announcement.
    QUuid addShape(ShapeKind kind, const std::function<void(ShapeLayer&)>& change = {})
    {
        const QUuid id = doc.addShape(kind, std::nullopt, QPointF(0.5, 0.5));
        QList<ShapeLayer> shapes = doc.shapes();
        if (change)
            change(shapes.last());
        doc.setShapes(shapes);
        return id;
    }
};

TEST_F(InspectorSectionsTest, theSidebarRefreshesItsSectionInPlaceAndReplacesItForAnotherLayer)
{
    const QUuid first = doc.addLoupe();
    InspectorSection* section = panel.section();
    ASSERT_TRUE(section);
    EXPECT_EQ(section->title(), QStringLiteral("Loupe"));

    // A drag in progress survives the refreshes its own writes cause.
    SliderRow* magnification = panel.slider(QStringLiteral("Magnification"));
    magnification->slider()->setSliderDown(true);
    magnification->slider()->setValue(magnification->positionOf(2.5));
    EXPECT_NEAR(doc.loupes().first().magnification, 2.5, 1e-3);
    EXPECT_EQ(panel.section(), section);
    EXPECT_EQ(magnification->valueText(), QStringLiteral("2×"));

    // Adding a loupe selects it, so the route now names the second loupe and a new section is
    // built.
    const QUuid second = doc.addLoupe();
    EXPECT_NE(panel.section(), section);
    EXPECT_EQ(panel.sidebar->route()->layer, second);
    doc.setSelection(EditorSelection::loupe(first));
    // The first loupe still holds 2.5 from the drag, and its rebuilt section shows it truncated as
    // "2×".
    EXPECT_EQ(panel.slider(QStringLiteral("Magnification"))->valueText(), QStringLiteral("2×"));
    doc.setSelection(EditorSelection::loupe(QUuid::createUuid()));
    EXPECT_FALSE(panel.section());
}

// An open colour dialog keeps writing into the arrow after another control has rewritten that same
// arrow. The well and its dialog are still the same objects, so the section was refreshed in
// place, not rebuilt.
TEST_F(InspectorSectionsTest, anOpenColourDialogCarriesOnWhileItsLayerChanges)
{
    doc.addArrow();
    ColorWell* well = panel.control<ColorWell>(QStringLiteral("Color"));
    well->swatch()->click();
    QColorDialog* dialog = well->dialog();
    ASSERT_TRUE(dialog);
    dialog->setCurrentColor(QColor(0, 128, 255));
    EXPECT_EQ(doc.arrows().first().color.toColor().rgb(), QColor(0, 128, 255).rgb());
    // This write sends a refresh through the section while the dialog is open.
    panel.drag(QStringLiteral("Weight"), 10);
    dialog->setCurrentColor(QColor(255, 0, 0));
    EXPECT_EQ(panel.control<ColorWell>(QStringLiteral("Color")), well);
    EXPECT_EQ(well->dialog(), dialog);
    EXPECT_EQ(doc.arrows().first().color.toColor().rgb(), QColor(255, 0, 0).rgb());
    EXPECT_NEAR(doc.arrows().first().lineWidth, 10, 1e-3);
}

// Size 0.28 is one of the binary fractions just under a whole percent, yet it reads "28%". Done
// clears the selection and keeps both loupes. Remove deletes only the selected loupe, clears the
// selection and routes the sidebar back to Background.
TEST_F(InspectorSectionsTest, loupeRowsAndItsTwoButtons)
{
    const QUuid first = doc.addLoupe();
    const QUuid second = doc.addLoupe();
    panel.drag(QStringLiteral("Size"), 0.28);
    EXPECT_EQ(panel.slider(QStringLiteral("Size"))->valueText(), QStringLiteral("28%"));
    panel.drag(QStringLiteral("Magnification"), 4);
    EXPECT_EQ(panel.slider(QStringLiteral("Magnification"))->valueText(), QStringLiteral("4×"));

    panel.button(QStringLiteral("Done"))->click();
    EXPECT_TRUE(doc.selection().isNone());
    EXPECT_EQ(doc.loupes().size(), 2);
    // Dragging to 4, the top of the range, stores exactly 4 rather than a value just below it.
    EXPECT_EQ(doc.loupes().last().magnification, 4); // the top of the range exactly

    doc.setSelection(EditorSelection::loupe(second));
    panel.button(QStringLiteral("Remove"))->click();
    ASSERT_EQ(doc.loupes().size(), 1);
    EXPECT_EQ(doc.loupes().first().id, first);
    EXPECT_TRUE(doc.selection().isNone());
    EXPECT_EQ(panel.sidebar->route()->kind, InspectorSectionKind::background);
}

// With no fill mode the Fill control shows index 0, colour fill. The opacity shown is fill alpha
// times fill opacity, so 0.5 × 0.28 = 0.14 gives "14%". Any write makes the colour opaque and puts
// the whole opacity into fillOpacity: a drag to 0.5 stores alpha 1 and opacity 0.5, and picking
// red with alpha 0.6 stores opaque red and opacity 0.6.
TEST_F(InspectorSectionsTest, shapeFillOpacityShowsAlphaTimesOpacityAndWritesItAllToTheOpacity)
{
    addShape(ShapeKind::rectangle, [](ShapeLayer& s) {
        s.fillColor = { 0.2, 0.4, 0.6, 0.5 };
        s.fillOpacity = 0.28;
        s.fillMode.reset();
    });
    EXPECT_EQ(panel.section()->title(), QStringLiteral("Rectangle"));
    EXPECT_EQ(panel.control<SegmentedControl>(QStringLiteral("Fill"))->shownIndex(), 0);
    EXPECT_EQ(panel.slider(QStringLiteral("Fill opacity"))->valueText(), QStringLiteral("14%"));
    EXPECT_NEAR(panel.control<ColorWell>(QStringLiteral("Fill color"))->shownColor().alphaF(), 0.14, 1e-3);
    // Blur strength belongs to blur fill only, so it is hidden while colour fill is active.
    EXPECT_FALSE(panel.slider(QStringLiteral("Blur strength"))->isVisibleTo(panel.section()));

    panel.drag(QStringLiteral("Fill opacity"), 0.5);
    EXPECT_EQ(doc.shapes().last().fillColor.alpha, 1);
    EXPECT_DOUBLE_EQ(doc.shapes().last().fillOpacity, 0.5);

    panel.control<ColorWell>(QStringLiteral("Fill color"))->pick(QColor::fromRgbF(1, 0, 0, 0.6f));
    const ShapeLayer picked = doc.shapes().last();
    EXPECT_EQ(picked.fillColor.alpha, 1);
    EXPECT_NEAR(picked.fillColor.red, 1, 1e-4);
    EXPECT_NEAR(picked.fillOpacity, 0.6, 1e-4);
}

// The stored strength is shown clamped to the range: 1 shows "2px", 120 shows "80px", and an unset
// strength shows "28px". The clamping lives only in the display, because a refresh writes nothing
// and the stored value stays as it was.
TEST_F(InspectorSectionsTest, blurStrengthIsShownWithinItsRangeAndWrittenOnlyWhenMoved)
{
    struct Case {
        std::optional<double> stored;
        const char* shown;
    };
    for (const Case c : { Case { 1.0, "2px" }, Case { 120.0, "80px" }, Case { std::nullopt, "28px" } }) {
        addShape(ShapeKind::star, [&](ShapeLayer& s) {
            s.fillMode = ShapeFill::blur;
            s.blurStrength = c.stored;
        });
        // The spy starts after addShape, so it counts only writes caused by the refresh below.
        QSignalSpy writes(&doc, &EditorDocument::shapesChanged);
        EXPECT_EQ(panel.slider(QStringLiteral("Blur strength"))->valueText(), QString::fromUtf8(c.shown));
        // In blur mode the fill opacity row is hidden, the reverse of colour fill.
        EXPECT_FALSE(panel.slider(QStringLiteral("Fill opacity"))->isVisibleTo(panel.section()));
        // A padding change rebuilds nothing in the shape but makes the sidebar refresh its
        // section.
        doc.setPadding(doc.padding() + 1); // any refresh
        EXPECT_EQ(writes.count(), 0);
        EXPECT_EQ(doc.shapes().last().blurStrength, c.stored);
    }
    // Choosing "Blur" on a colour-filled shape stores the mode only.
    addShape(ShapeKind::circle, [](ShapeLayer& s) { s.fillMode.reset(); });
    // Index 1 is Blur. The strength stays unset and shows the 28px default until it is dragged.
    panel.control<SegmentedControl>(QStringLiteral("Fill"))->choose(1);
    EXPECT_EQ(doc.shapes().last().fillMode, ShapeFill::blur);
    EXPECT_FALSE(doc.shapes().last().blurStrength);
    EXPECT_EQ(panel.slider(QStringLiteral("Blur strength"))->valueText(), QStringLiteral("28px"));
    panel.drag(QStringLiteral("Blur strength"), 40);
    EXPECT_NEAR(doc.shapes().last().blurStrength.value_or(0), 40, 1e-2);
}

// The highlight's section has a Fill control but no Border slider or Border color well. A diamond
// has both, and dragging its border to 16, the top of the range, stores exactly 16.
TEST_F(InspectorSectionsTest, aHighlightHasNoBorderControls)
{
    addShape(ShapeKind::highlight);
    EXPECT_TRUE(panel.control<SegmentedControl>(QStringLiteral("Fill")));
    EXPECT_FALSE(panel.slider(QStringLiteral("Border")));
    EXPECT_FALSE(panel.control<ColorWell>(QStringLiteral("Border color")));
    addShape(ShapeKind::diamond);
    panel.drag(QStringLiteral("Border"), 16);
    EXPECT_EQ(doc.shapes().last().lineWidth, 16); // the top of the range exactly
}

// Unset text and fill colours show the chosen mood's colours: Warning gives text red 0.12 at alpha
// 0.84, and Happy gives white text. Changing the mood stores neither colour. A picked blue is
// stored and survives the next mood change.
TEST_F(InspectorSectionsTest, textWellsShowTheMoodsColoursWithoutStoringThem)
{
    doc.addText();
    panel.control<SegmentedControl>(QStringLiteral("Mood"))->choose(1); // Warning
    ColorWell* text = panel.control<ColorWell>(QStringLiteral("Text color"));
    ColorWell* fill = panel.control<ColorWell>(QStringLiteral("Fill color"));
    EXPECT_NEAR(text->shownColor().redF(), 0.12, 1e-3);
    EXPECT_NEAR(text->shownColor().alphaF(), 0.84, 1e-3);
    EXPECT_NEAR(fill->shownColor().greenF(), 0.72, 1e-3);

    panel.control<SegmentedControl>(QStringLiteral("Mood"))->choose(2); // Happy
    EXPECT_EQ(text->shownColor(), QColor(Qt::white));
    EXPECT_NEAR(fill->shownColor().greenF(), 0.64, 1e-3);
    EXPECT_FALSE(doc.textLayers().last().foregroundColor);
    EXPECT_FALSE(doc.textLayers().last().backgroundColor);

    text->pick(QColor(Qt::blue));
    panel.control<SegmentedControl>(QStringLiteral("Mood"))->choose(0);
    EXPECT_EQ(doc.textLayers().last().foregroundColor, (LayerColor { 0, 0, 1, 1 }));
    EXPECT_EQ(text->shownColor(), QColor(Qt::blue));

    QSignalSpy writes(&doc, &EditorDocument::textLayersChanged);
    panel.button(QStringLiteral("Reset mood colors"))->click();
    // Reset mood colors makes two separate textLayersChanged announcements. Afterwards the
    // foreground is unset again, and the well goes back to the mood's own colour, white here.
    EXPECT_EQ(writes.count(), 2);
    EXPECT_FALSE(doc.textLayers().last().foregroundColor);
    EXPECT_EQ(text->shownColor(), QColor(Qt::white));
}

// The Background slider's range starts at 0.25, so a drag to 0 stores and shows 25%. A Size of
// 39.6 truncates to "39px".
TEST_F(InspectorSectionsTest, textSlidersStayWithinTheirRanges)
{
    doc.addText();
    panel.drag(QStringLiteral("Background"), 0);
    EXPECT_EQ(doc.textLayers().last().backgroundOpacity, 0.25);
    EXPECT_EQ(panel.slider(QStringLiteral("Background"))->valueText(), QStringLiteral("25%"));
    panel.drag(QStringLiteral("Size"), 39.6);
    EXPECT_EQ(panel.slider(QStringLiteral("Size"))->valueText(), QStringLiteral("39px"));
}

// The arrow runs from (0.2, 0.1) to (0.6, 0.1), so its middle is (0.4, 0.1). The added control
// point keeps x 0.4 and is lifted to y 0.04, 0.06 above the line. The button's label follows
// whether a control point exists, and a second click removes the point.
TEST_F(InspectorSectionsTest, theCurveButtonAddsAPointAboveTheMiddleButNotAboveTheTop)
{
    doc.addArrow(QPointF(0.2, 0.1), QPointF(0.6, 0.1));
    QPushButton* curve = panel.button(QStringLiteral("curvePointButton"));
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->text(), QStringLiteral("Add curve point"));
    curve->click();
    ASSERT_TRUE(doc.arrows().last().control);
    EXPECT_NEAR(doc.arrows().last().control->x(), 0.4, 1e-12);
    EXPECT_NEAR(doc.arrows().last().control->y(), 0.04, 1e-12);
    EXPECT_EQ(curve->text(), QStringLiteral("Remove curve point"));
    curve->click();
    EXPECT_FALSE(doc.arrows().last().control);
}

// With no selection and the arrow tool active, the section edits the model's arrowDefaults instead
// of any arrow. The new style is also stored in the user defaults under the arrow tool's key.
// Arrows added later take width 9 and a Dot start, while the existing arrow keeps its width.
TEST_F(InspectorSectionsTest, theArrowStyleSectionRemembersTheStyleOfNewArrowsAndLeavesOldOnes)
{
    const QUuid old = doc.addArrow();
    const double oldWidth = doc.arrows().first().lineWidth;
    // The selection must be cleared first, because a selection would take precedence over the
    // placement tool.
    doc.setSelection(EditorSelection::none());
    panel.model->update([](EditorViewState& s) { s.placementTool = CanvasPlacementTool::arrow(); });
    EXPECT_EQ(panel.section()->title(), QStringLiteral("Arrow style"));
    EXPECT_EQ(panel.slider(QStringLiteral("Weight"))->valueText(), QStringLiteral("6px"));

    panel.drag(QStringLiteral("Weight"), 9);
    panel.control<SegmentedControl>(QStringLiteral("Start"))->choose(2); // Dot
    EXPECT_NEAR(panel.model->state().arrowDefaults.lineWidth, 9, 1e-3);
    EXPECT_EQ(doc.arrows().first().id, old);
    EXPECT_EQ(doc.arrows().first().lineWidth, oldWidth);

    const QVariantMap remembered
        = panel.editor.defaults.dictionary(EditorStylePreferences::toolStyleKey(EditorStyleTool::arrow))
              .value_or(QVariantMap {});
    EXPECT_NEAR(remembered.value(QStringLiteral("lineWidth")).toDouble(), 9, 1e-3);
    EXPECT_EQ(remembered.value(QStringLiteral("startStyle")).toString(), QStringLiteral("Dot"));
    doc.addArrow();
    EXPECT_NEAR(doc.arrows().last().lineWidth, 9, 1e-3);
    EXPECT_EQ(doc.arrows().last().startStyle, LineEndStyle::dot);
}

// On 1600 × 1000 a square full crop is 1000 px wide, so its unit width is 1000 / 1600 = 0.625,
// centred at x = (1 − 0.625) / 2 = 0.1875. The crop (0.1, 0.1, 0.5, 0.5) covers 800 × 500 px,
// where 16:9 needs 450 px, so height is 0.45 and y = 0.1 + 0.05 / 2 = 0.125. 9:16 at full height
// needs 562.5 px, which is 0.3515625 wide, centred at 0.32421875. Free leaves the crop unchanged.
TEST_F(InspectorSectionsTest, cropPresetsFitInsideTheCurrentCropOnA1600By1000Screenshot)
{
    struct Case {
        QRectF crop;
        CropAspectPreset preset;
        QRectF expected;
    };
    const Case cases[] = {
        { { 0, 0, 1, 1 }, CropAspectPreset::square, { 0.1875, 0, 0.625, 1 } },
        { { 0.1, 0.1, 0.5, 0.5 }, CropAspectPreset::sixteenNine, { 0.1, 0.125, 0.5, 0.45 } },
        { { 0, 0, 1, 1 }, CropAspectPreset::nineSixteen, { 0.32421875, 0, 0.3515625, 1 } },
        { { 0.1, 0.2, 0.3, 0.4 }, CropAspectPreset::free, { 0.1, 0.2, 0.3, 0.4 } },
    };
    for (const Case& c : cases) {
        doc.setCropRect(c.crop);
        applyCropAspect(doc, c.preset, QSizeF(1600, 1000));
        expectRect(doc.cropRect(), c.expected);
    }
    // Degenerate screenshots count as one point high and an aspect of at least 0.001.
    EXPECT_DOUBLE_EQ(*unitCropAspectRatio(CropAspectPreset::square, QSizeF(10, 0.2)), 0.1);
    EXPECT_DOUBLE_EQ(*unitCropAspectRatio(CropAspectPreset::square, QSizeF(0, 500)), 1000);
}

// Index 1 is 1:1 and index 3 is 16:9. The square crop is 1000 × 1000 px, and 16:9 inside it is
// 562.5 px high, so its height is 0.5625 and y = (1 − 0.5625) / 2 = 0.21875. Choosing the same
// preset again writes nothing. Reset Crop restores the full image but keeps 16:9 as the model's
// preset and as the picker's index.
TEST_F(InspectorSectionsTest, theAspectPickerAppliesOnlyAChangedPresetAndResetKeepsIt)
{
    doc.setSelection(EditorSelection::crop());
    SegmentedControl* aspect = panel.control<SegmentedControl>(QStringLiteral("Aspect"));
    aspect->choose(1); // 1:1
    expectRect(doc.cropRect(), { 0.1875, 0, 0.625, 1 });
    aspect->choose(3); // 16:9 inside the square
    expectRect(doc.cropRect(), { 0.1875, 0.21875, 0.625, 0.5625 });

    QSignalSpy writes(&doc, &EditorDocument::cropRectChanged);
    aspect->choose(3);
    EXPECT_EQ(writes.count(), 0);
    panel.button(QStringLiteral("Reset Crop"))->click();
    expectRect(doc.cropRect(), { 0, 0, 1, 1 });
    EXPECT_EQ(panel.model->state().cropAspect, CropAspectPreset::sixteenNine);
    EXPECT_EQ(aspect->shownIndex(), 3);

    // A corner radius of 12.7 is stored close to 12.7 but shown truncated as "12px".
    panel.drag(QStringLiteral("Corner radius"), 12.7);
    EXPECT_EQ(panel.slider(QStringLiteral("Corner radius"))->valueText(), QStringLiteral("12px"));
    EXPECT_NEAR(doc.cornerRadius(), 12.7, 0.01);
}

// anotherStickerTarget opens the character tab only when the sticker's source id exactly matches a
// saved character, so a case difference counts as no match. In every other case it picks the
// fluent tab with no character.
TEST_F(InspectorSectionsTest, anotherStickerOpensTheCharacterTabOnlyForACharacterThatStillExists)
{
    struct Case {
        std::optional<QString> source;
        QStringList saved;
        StickerTrayTarget target;
    };
    const QString kept = QStringLiteral("char-2");
    const Case cases[] = {
        { std::nullopt, { kept }, { MacStickerTab::fluent, std::nullopt } },
        { kept, { QStringLiteral("char-1"), kept }, { MacStickerTab::character, kept } },
        { QStringLiteral("deleted"), { kept }, { MacStickerTab::fluent, std::nullopt } },
        { QStringLiteral("CHAR-2"), { kept }, { MacStickerTab::fluent, std::nullopt } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(anotherStickerTarget(c.source, c.saved), c.target);

    panel.editor.characters.savedCharacters = { kept };
    StickerLayer sticker;
    sticker.name = QStringLiteral("My character · Waving");
    sticker.sourceCharacterID = kept;
    sticker.size = 0.18;
    sticker.rotation = -90.5;
    doc.setStickers({ sticker });
    doc.setSelection(EditorSelection::sticker(sticker.id));
    // The sticker's size 0.18 shows as "18%", and its rotation of -90.5 truncates towards zero to
    // "-90°".
    EXPECT_EQ(panel.control<QLabel>(QStringLiteral("stickerName"))->text(), sticker.name);
    EXPECT_EQ(panel.slider(QStringLiteral("Size"))->valueText(), QStringLiteral("18%"));
    EXPECT_EQ(panel.slider(QStringLiteral("Rotation"))->valueText(), QStringLiteral("-90°"));
    // The button opens the sticker tray on the character tab with the saved character chosen and
    // the browser closed. It clears the selection and records the stickers feature exactly once.
    panel.button(QStringLiteral("Add another sticker"))->click();
    const EditorViewState& state = panel.model->state();
    EXPECT_TRUE(state.showingStickers);
    EXPECT_EQ(state.stickerTab, MacStickerTab::character);
    EXPECT_EQ(state.selectedSavedCharacterID, kept);
    EXPECT_FALSE(state.characterBrowserOpen);
    EXPECT_TRUE(doc.selection().isNone());
    EXPECT_EQ(panel.editor.usage.features(), QList<UsageFeature> { UsageFeature::stickers });
}

// Choosing Radial with no blur makes two writes: first the style, then the blur raised to 12. The
// radial rows then appear, and Focus size shows a default 34% without storing a focus. A blur
// already above 12, such as 15, is kept when switching to Tilt, which also shows Angle. Uniform
// hides Focus size but keeps the stored 0.5. Remove blur sets blur to 0 and unsets the style,
// leaving brightness alone, and Reset adjustments restores the identity.
TEST_F(InspectorSectionsTest, blurTypeWritesTheStyleThenRaisesTheBlurAndDecidesTheRows)
{
    doc.setSelection(EditorSelection::image());
    // isVisibleTo the section checks a row's own visibility, even though the panel itself may
    // never be shown on screen.
    auto shown = [&](const QString& title) {
        return panel.section()->findChild<QWidget*>(title)->isVisibleTo(panel.section());
    };
    SegmentedControl* type = panel.control<SegmentedControl>(QStringLiteral("Blur type"));
    EXPECT_EQ(type->shownIndex(), 0);
    EXPECT_FALSE(shown(QStringLiteral("Focus size")));
    EXPECT_FALSE(shown(QStringLiteral("Remove blur")));

    QSignalSpy writes(&doc, &EditorDocument::imageAdjustmentsChanged);
    type->choose(1); // Radial with no blur
    EXPECT_EQ(writes.count(), 2);
    EXPECT_EQ(doc.imageAdjustments().blurStyle, ImageBlurStyle::radial);
    EXPECT_EQ(doc.imageAdjustments().blur, 12);
    EXPECT_TRUE(shown(QStringLiteral("Remove blur")));
    EXPECT_TRUE(shown(QStringLiteral("Focus size")));
    EXPECT_FALSE(shown(QStringLiteral("Angle")));
    EXPECT_EQ(panel.slider(QStringLiteral("Focus size"))->valueText(), QStringLiteral("34%"));
    EXPECT_FALSE(doc.imageAdjustments().blurFocus);

    panel.drag(QStringLiteral("Blur"), 15);
    type->choose(2); // Tilt keeps a blur above 12
    EXPECT_NEAR(doc.imageAdjustments().blur, 15, 1e-2);
    EXPECT_TRUE(shown(QStringLiteral("Angle")));
    EXPECT_EQ(panel.slider(QStringLiteral("Angle"))->valueText(), QStringLiteral("0°"));
    panel.drag(QStringLiteral("Focus size"), 0.5);
    type->choose(0); // Uniform is stored, the focus stays
    EXPECT_EQ(doc.imageAdjustments().blurStyle, ImageBlurStyle::uniform);
    EXPECT_NEAR(doc.imageAdjustments().blurFocus.value_or(0), 0.5, 1e-3);
    EXPECT_FALSE(shown(QStringLiteral("Focus size")));

    panel.drag(QStringLiteral("Brightness"), 0.2);
    panel.button(QStringLiteral("Remove blur"))->click();
    EXPECT_EQ(doc.imageAdjustments().blur, 0);
    EXPECT_FALSE(doc.imageAdjustments().blurStyle);
    EXPECT_NEAR(doc.imageAdjustments().brightness, 0.2, 1e-9);
    EXPECT_FALSE(shown(QStringLiteral("Remove blur")));

    type->choose(2);
    panel.button(QStringLiteral("Reset adjustments"))->click();
    EXPECT_EQ(doc.imageAdjustments(), ImageAdjustments::identity());
}

} // namespace
} // namespace glimplet
