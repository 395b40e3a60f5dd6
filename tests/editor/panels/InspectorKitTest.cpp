// The shared controls of the inspector: value texts, sliders, segments, switches and colour bindings.
#include "editor/panels/ColorBindings.h"
#include "editor/panels/kit/CheckToggle.h"
#include "editor/panels/kit/ColorWell.h"
#include "editor/panels/kit/SegmentedControl.h"
#include "editor/panels/kit/SliderRow.h"
#include "editor/panels/kit/SliderValueText.h"
#include "editor/panels/kit/Switch.h"
#include "support/CountedValue.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QSlider>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// Each value is truncated towards zero after percent values are multiplied by 100: 7.9 gives
// "7px", -45.7 gives "-45°" and 0.999 gives "99%". A percent of -0.004 becomes -0.4, which
// truncates to "0%" with no minus sign. compactSliderValueText keeps the % sign for percents but
// drops any other unit, so 12.7 reads "12".
TEST(SliderValueText, dropsTheFractionTowardsZeroAndAppendsTheUnit)
{
    struct Case {
        double value;
        bool percent;
        const char* suffix;
        const char* text;
    };
    const Case cases[] = {
        { 6, false, "px", "6px" },
        { 7.9, false, "px", "7px" },
        { 39.6, false, "px", "39px" },
        { 0.85, true, "%", "85%" },
        { 0.999, true, "%", "99%" },
        { -45.7, false, "°", "-45°" },
        { -90.5, false, "°", "-90°" },
        { 1.8, false, "×", "1×" },
        { 1.25, false, "×", "1×" },
        { 0.75, false, "×", "0×" },
        { -0.004, true, "%", "0%" },
        { -0.5, true, "%", "-50%" },
        { 0.259, true, "%", "25%" },
        { 12.9, false, "px", "12px" },
        { 0.28, true, "%", "28%" },
        // Binary fractions just under the whole number they stand for still read as that number.
        { 0.29, true, "%", "29%" },
        { 0.57, true, "%", "57%" },
        { 0.14, true, "%", "14%" },
        { -0.29, true, "%", "-29%" },
        { 5, false, "", "5" },
    };
    // The streamed value labels a failing case, because the table has no names of its own.
    for (const Case& c : cases)
        EXPECT_EQ(sliderValueText(c.value, c.percent, QString::fromUtf8(c.suffix)), QString::fromUtf8(c.text))
            << c.value;
    // 0.42 is another percent just under its whole number, and it still reads 42.
    EXPECT_EQ(compactSliderValueText(0.42, true), QStringLiteral("42%"));
    EXPECT_EQ(compactSliderValueText(12.7, false), QStringLiteral("12"));
}

using Stored = CountedValue<double>;

// The slider's positions from 0 to steps map linearly onto 3 to 12, so the middle position, steps
// / 2, gives 3 + 9 / 2 = 7.5. Each of the three moves writes once. The two ends give the bounds
// exactly.
TEST(SliderRow, writesEveryMoveAcrossTheWholeRangeAndShowsOutsideValuesAtTheEnds)
{
    Stored stored { 6 };
    SliderRow row(QStringLiteral("Weight"), false, QStringLiteral("px"), 3, 12, stored.binding());
    EXPECT_EQ(row.valueText(), QStringLiteral("6px"));
    // The top position writes the maximum, 12, with no rounding error.
    row.slider()->setValue(SliderRow::steps);
    EXPECT_EQ(stored.value, 12);
    row.slider()->setValue(0);
    EXPECT_EQ(stored.value, 3);
    row.slider()->setValue(SliderRow::steps / 2);
    EXPECT_DOUBLE_EQ(stored.value, 7.5);
    EXPECT_EQ(stored.writes, 3);

    // A stored value outside the range is shown as it is, the handle at the nearer end, and not written.
    stored.value = 120;
    // refresh only reads the binding; it clamps where the handle sits but leaves the stored 120
    // untouched.
    row.refresh();
    EXPECT_EQ(row.valueText(), QStringLiteral("120px"));
    EXPECT_EQ(row.slider()->value(), SliderRow::steps);
    EXPECT_EQ(stored.writes, 3);
}

// While the handle is held, refresh updates only the text, so the handle does not jump out from
// under the user. Once the handle is released, the next refresh moves it to the stored 0.3.
TEST(SliderRow, aRefreshDuringADragUpdatesTheTextButLeavesTheHandle)
{
    Stored stored { 0.5 };
    SliderRow row(QStringLiteral("Opacity"), true, QStringLiteral("%"), 0, 1, stored.binding());
    // setSliderDown stands for the user holding the handle during a drag.
    row.slider()->setSliderDown(true);
    row.slider()->setValue(row.positionOf(0.8));
    stored.value = 0.3; // something else rewrote the value meanwhile
    row.refresh();
    EXPECT_EQ(row.valueText(), QStringLiteral("30%"));
    EXPECT_EQ(row.slider()->value(), row.positionOf(0.8));
    row.slider()->setSliderDown(false);
    row.refresh();
    EXPECT_EQ(row.slider()->value(), row.positionOf(0.3));
}

// Choosing the index already shown writes nothing, a click on another segment writes once, and
// refresh takes a changed value from the binding without writing it back.
TEST(SegmentedControl, writesOnlyAChangedChoice)
{
    int chosen = 1;
    int writes = 0;
    SegmentedControl control(QStringLiteral("End"),
        { QStringLiteral("Line"), QStringLiteral("Arrow"), QStringLiteral("Dot") },
        { [&] { return chosen; },
            [&](const int& index) {
                chosen = index;
                ++writes;
            } });
    EXPECT_EQ(control.shownIndex(), 1);
    control.choose(1);
    EXPECT_EQ(writes, 0);
    control.segment(2)->click();
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(writes, 1);
    chosen = 0;
    control.refresh();
    EXPECT_EQ(control.shownIndex(), 0);
    EXPECT_EQ(writes, 1);
}

// An & in a title would mark a keyboard mnemonic in Qt. The segment must therefore show it
// doubled, and the test undoes the doubling to compare against the title as written.
TEST(SegmentedControl, showsTitlesAsWrittenWithoutKeyboardMnemonics)
{
    int chosen = 0;
    SegmentedControl control(QStringLiteral("Scan scope"),
        { QStringLiteral("Custom"), QStringLiteral("All text & faces") },
        { [&] { return chosen; }, [&](const int& index) { chosen = index; } });
    EXPECT_TRUE(QKeySequence::mnemonic(control.segment(1)->text()).isEmpty());
    EXPECT_EQ(control.segment(1)->text().replace(QStringLiteral("&&"), QStringLiteral("&")),
        QStringLiteral("All text & faces"));
}

// Both toggles of the kit: the sliding switch and the check box.
template <typename Toggle> class BoundToggle : public ::testing::Test { };
using Toggles = ::testing::Types<Switch, CheckToggle>;
// The one test body below runs once for Switch and once for CheckToggle.
TYPED_TEST_SUITE(BoundToggle, Toggles);

// An enabled control writes the flipped value once. A disabled control ignores toggle. refresh
// shows the stored false and does not write it back.
TYPED_TEST(BoundToggle, writesTheNewValueOnceAndADisabledOneNothing)
{
    bool on = false;
    int writes = 0;
    TypeParam control(QStringLiteral("Faces"),
        { [&] { return on; },
            [&](const bool& value) {
                on = value;
                ++writes;
            } });
    control.toggle();
    EXPECT_TRUE(on);
    EXPECT_TRUE(control.isShownOn());
    control.setEnabled(false);
    control.toggle();
    EXPECT_TRUE(on);
    EXPECT_EQ(writes, 1);
    on = false;
    control.refresh();
    EXPECT_FALSE(control.isShownOn());
    EXPECT_EQ(writes, 1);
}

// An unset colour shows the fallback, here red 0.12 and alpha 0.84, without storing it. A pick
// always writes, even when the picked colour equals the fallback, so the layer stops following the
// default from then on.
TEST(ColorBindings, anUnsetColourShowsItsFallbackWhichIsStoredOnlyWhenPicked)
{
    std::optional<LayerColor> stored;
    int writes = 0;
    const Binding<std::optional<LayerColor>> color { [&] { return stored; },
        [&](const std::optional<LayerColor>& value) {
            stored = value;
            ++writes;
        } };
    const LayerColor fallback { 0.12, 0.10, 0.08, 0.84 };
    // The true argument gives the well an opacity control, so the fallback's alpha is shown as it
    // is.
    ColorWell well(QStringLiteral("Text color"), true, optionalLayerColorBinding(color, fallback));
    EXPECT_NEAR(well.shownColor().redF(), 0.12, 1e-3);
    EXPECT_NEAR(well.shownColor().alphaF(), 0.84, 1e-3);
    EXPECT_FALSE(stored);
    EXPECT_EQ(writes, 0);

    // Picking the fallback itself still stores it.
    well.pick(fallback.toColor());
    ASSERT_TRUE(stored);
    EXPECT_NEAR(stored->alpha, 0.84, 1e-3);
    EXPECT_EQ(writes, 1);
}

// With false for opacity, a pick keeps the colour channels but stores alpha 1: an alpha of 0.3 in
// comes out as 1, and green stays 0.5.
TEST(ColorBindings, aWellWithoutOpacityWritesOpaqueColours)
{
    LayerColor stored { 0, 0, 0, 1 };
    ColorWell well(QStringLiteral("Color"), false,
        layerColorBinding({ [&] { return stored; }, [&](const LayerColor& value) { stored = value; } }));
    well.pick(QColor::fromRgbF(1, 0.5, 0, 0.3f));
    EXPECT_EQ(stored.alpha, 1);
    EXPECT_NEAR(stored.green, 0.5, 1e-3);
}

} // namespace
} // namespace glimplet
