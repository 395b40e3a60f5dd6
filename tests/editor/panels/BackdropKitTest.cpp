// The colour-stop editor and the shadow position pad: their rules on plain bound values.
#include "editor/panels/kit/ColorStopEditor.h"
#include "editor/panels/kit/ColorStopModel.h"
#include "editor/panels/kit/ShadowPadModel.h"
#include "editor/panels/kit/ShadowPositionPad.h"
#include "support/CountedValue.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// Opaque red and half-transparent blue, so any mix of the two also shows how alpha is blended:
// halfway between them gives { 0.5, 0, 0.5, 0.75 }.
constexpr LayerColor red { 1, 0, 0, 1 };
constexpr LayerColor blue { 0, 0, 1, 0.5 };

// Builds a stop from a location and a colour only; its id is whatever ColorStop's own initialiser
// gives it.
ColorStop stop(double location, LayerColor color = red)
{
    ColorStop made;
    made.location = location;
    made.color = color;
    return made;
}

using StopList = CountedValue<QList<ColorStop>>;

// Compares all four channels within 1e-9 and tags each failure with `what`, so a case table can
// say which row failed.
void expectColor(const LayerColor& actual, const LayerColor& expected, const char* what)
{
    EXPECT_NEAR(actual.red, expected.red, 1e-9) << what;
    EXPECT_NEAR(actual.green, expected.green, 1e-9) << what;
    EXPECT_NEAR(actual.blue, expected.blue, 1e-9) << what;
    EXPECT_NEAR(actual.alpha, expected.alpha, 1e-9) << what;
}

TEST(ColorStopModel, LargestGapMidpoint)
{
    struct Case {
        QList<double> locations;
        double expected;
    };
    // The ends 0 and 1 count as gap bounds. For { 0.2, 0.3 } the gaps are 0.2, 0.1 and 0.7, so the
    // midpoint of 0.3..1 is 0.65. For { 0.6 } the gap 0..0.6 beats 0.6..1, giving 0.3. An empty
    // list is one gap 0..1, giving 0.5.
    const Case cases[] = {
        { {}, 0.5 },
        { { 0, 1 }, 0.5 },
        { { 0, 0.5, 1 }, 0.25 }, // equal gaps: the first wins
        { { 1, 0.5, 0 }, 0.25 }, // list order does not matter
        { { 0.2, 0.3 }, 0.65 }, // the gap up to 1 is the widest
        { { 0.6 }, 0.3 },
    };
    for (const Case& c : cases) {
        QList<ColorStop> stops;
        for (double location : c.locations)
            stops.append(stop(location));
        // The failure label is only the number of locations, which tells the rows apart.
        EXPECT_NEAR(ColorStopModel::largestGapMidpoint(stops), c.expected, 1e-12) << c.locations.size();
    }
}

TEST(ColorStopModel, InterpolatedColor)
{
    // Blue at 1 is listed before red at 0. At 0.25 the mix is 0.75 red and 0.25 blue, with alpha
    // 0.75·1 + 0.25·0.5 = 0.875.
    const QList<ColorStop> pair { stop(1, blue), stop(0, red) }; // out of order on purpose
    // Two stops at the same place leave a zero-width span. The expected result is the first stop's
    // colour.
    const QList<ColorStop> sameSpot { stop(0.5, red), stop(0.5, blue) };
    struct Case {
        const char* what;
        QList<ColorStop> stops;
        double location;
        LayerColor expected;
    };
    const Case cases[] = {
        { "no stops: white", {}, 0.3, { 1, 1, 1, 1 } },
        { "halfway, every component", pair, 0.5, { 0.5, 0, 0.5, 0.75 } },
        { "a quarter", pair, 0.25, { 0.75, 0, 0.25, 0.875 } },
        { "on a stop", pair, 1, blue },
        { "before the first stop", { stop(0.4, red), stop(0.8, blue) }, 0.1, red },
        { "after the last stop", { stop(0.4, red), stop(0.8, blue) }, 0.9, blue },
        { "two stops at one place never divide by zero", sameSpot, 0.5, red },
    };
    for (const Case& c : cases)
        expectColor(ColorStopModel::interpolatedColor(c.stops, c.location), c.expected, c.what);
}

TEST(ColorStopModel, AddingAppendsColoursAndSelectsUpToTheLimit)
{
    // CountedValue holds the value and counts each write made through its binding. `writes` shows
    // whether the model wrote at all.
    StopList list { { stop(0, red), stop(1, blue) } };
    ColorStopModel model(list.binding(), 3);
    // With no location given, the stop goes at the midpoint of the largest gap (0.5 here). Its
    // colour is interpolated there.
    model.addStop(); // the plus button: the middle of the largest gap
    ASSERT_EQ(list.value.size(), 3);
    EXPECT_EQ(list.value.last().location, 0.5);
    expectColor(list.value.last().color, { 0.5, 0, 0.5, 0.75 }, "average");
    EXPECT_EQ(model.selectedIndex(), 2);
    // The limit passed to the model is 3, and three stops are now present.
    EXPECT_FALSE(model.canAdd());
    model.addStop(0.2); // full
    EXPECT_EQ(list.value.size(), 3);
    // Still one write: an add refused at the limit writes nothing.
    EXPECT_EQ(list.writes, 1);

    // A click adds where it lands, unclamped, at the end of the list.
    StopList clicked { { stop(0, red), stop(1, blue) } };
    ColorStopModel bar(clicked.binding(), 8);
    // At 0.75 the colour is 0.25 red plus 0.75 blue, with alpha 0.25 + 0.75·0.5 = 0.625.
    bar.addStop(0.75);
    EXPECT_EQ(clicked.value.last().location, 0.75);
    expectColor(clicked.value.last().color, { 0.25, 0, 0.75, 0.625 }, "three quarters");

    // An empty list: nothing selected, white shown, the plus button adds white at 0.5.
    StopList empty;
    ColorStopModel none(empty.binding(), 8);
    none.selectFirstStopIfNeeded();
    // selectedIndex is empty rather than 0 when there is nothing to select.
    EXPECT_FALSE(none.selectedIndex());
    EXPECT_EQ(none.selectedStopColor(), QColor(Qt::white));
    // An empty list is one gap 0..1, so the plus button adds at 0.5. Interpolating over no stops
    // gives white.
    none.addStop();
    ASSERT_EQ(empty.value.size(), 1);
    EXPECT_EQ(empty.value.first().location, 0.5);
    EXPECT_EQ(none.selectedIndex(), 0);
}

TEST(ColorStopModel, DragIsClampedAndKeepsTheListOrder)
{
    StopList list { { stop(0, red), stop(1, blue) } };
    ColorStopModel model(list.binding(), 8);
    const QUuid first = list.value[0].id;
    struct Case {
        double x;
        double width;
        double expected;
    };
    // The location is x / width, clamped to 0..1. So 50/200 = 0.25, −30 gives 0, and 260/200 = 1.3
    // gives 1. A width of 0 is treated as 1, so x 0.5 gives 0.5.
    const Case cases[]
        = { { 50, 200, 0.25 }, { -30, 200, 0 }, { 260, 200, 1 }, { 0.5, 0, 0.5 } /* width ≥ 1 */ };
    for (const Case& c : cases) {
        model.moveStop(first, c.x, c.width);
        EXPECT_EQ(list.value[0].location, c.expected) << c.x;
        // Moving past the other stop does not reorder the list. The stop stays at index 0 with the
        // same id and stays selected.
        EXPECT_EQ(list.value[0].id, first);
        EXPECT_EQ(model.selectedID(), first);
    }
    const int writes = list.writes;
    // An id that names no stop is ignored without a write.
    model.moveStop(QUuid::createUuid(), 10, 100); // gone: nothing written
    EXPECT_EQ(list.writes, writes);
}

TEST(ColorStopModel, RemovingNeverGoesBelowTwoAndSelectsTheLowestLeft)
{
    // Locations 1, 0.3 and 0. After the middle one is removed, the lowest left is at index 1.
    StopList list { { stop(1, blue), stop(0.3), stop(0) } };
    ColorStopModel model(list.binding(), 8);
    EXPECT_FALSE(model.canRemove()); // nothing selected
    model.select(list.value[1].id);
    ASSERT_TRUE(model.canRemove());
    model.removeSelectedStop();
    ASSERT_EQ(list.value.size(), 2);
    EXPECT_EQ(list.value[0].location, 1);
    EXPECT_EQ(list.value[1].location, 0);
    EXPECT_EQ(model.selectedIndex(), 1); // the stop at 0
    // Two stops is the floor, so removal is refused from here on.
    EXPECT_FALSE(model.canRemove());
    model.removeSelectedStop();
    EXPECT_EQ(list.value.size(), 2);

    // A list replaced from outside leaves the selection naming nothing.
    list.value = { stop(0), stop(0.5), stop(1) };
    EXPECT_FALSE(model.selectedIndex());
    EXPECT_FALSE(model.canRemove());
    EXPECT_EQ(model.selectedStopColor(), QColor(Qt::white));
    const int writes = list.writes;
    // With no selection, setting a colour writes nothing.
    model.setSelectedStopColor(Qt::green);
    EXPECT_EQ(list.writes, writes);
}

TEST(ColorStopEditor, ButtonsFollowTheRulesAndTheBarAddsAndDrags)
{
    StopList list { { stop(0, red), stop(1, blue) } };
    ColorStopEditor editor(list.binding(), 3, 14);
    editor.resize(200, 60);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // Nothing is selected before the editor is shown. Showing it selects the lowest stop, which is
    // index 0 here.
    EXPECT_EQ(editor.model().selectedIndex(), 0); // the lowest stop, on first show
    EXPECT_FALSE(editor.removeButton()->isEnabled());
    EXPECT_TRUE(editor.addButton()->isEnabled());

    ColorStopBar* bar = editor.bar();
    // The bar's usable span starts at inset(). The expected location below is worked out from this
    // truncated x, so rounding to whole pixels cannot fail the check.
    const int quarter = int(bar->inset() + bar->barWidth() / 4);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(quarter, 12));
    ASSERT_EQ(list.value.size(), 3);
    EXPECT_NEAR(list.value.last().location, (quarter - bar->inset()) / bar->barWidth(), 1e-9);
    // The click made three stops, which is the editor's limit: adding is off and removing is on.
    EXPECT_FALSE(editor.addButton()->isEnabled());
    EXPECT_TRUE(editor.removeButton()->isEnabled());

    // Pressing the handle at 1 selects it; dragging past the start pins it at 0.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(int(bar->inset() + bar->barWidth()) - 1, 12));
    EXPECT_EQ(editor.model().selectedIndex(), 1);
    // Built by hand so the move event reports the left button as held, as during a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(-40, 12), bar->mapToGlobal(QPointF(-40, 12)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(0, 12));
    // An x left of the bar clamps to 0. Dragging does not add a stop.
    EXPECT_EQ(list.value[1].location, 0);
    EXPECT_EQ(list.value.size(), 3);
}

using ShadowValue = CountedValue<ScreenshotShadow>;

TEST(ShadowPadModel, PointerToOffsetsInTwoWrites)
{
    ShadowValue value;
    // The pad is 104 pixels wide with a reach of 50. A scale of 0.68 means 34 pixels from the
    // centre (52, 52) reach an offset of 50.
    ShadowPadModel pad(value.binding(), 104, 50);
    EXPECT_NEAR(pad.scale(), 0.68, 1e-12);
    struct Case {
        QPointF pointer;
        double x;
        double y;
    };
    // (0, 0) is 52 pixels off on each axis, about −76 after scaling, and clamps to −50. (52, 69)
    // is 17 / 0.68 = 25 below. Points outside the pad clamp the same way.
    const Case cases[] = {
        { { 52 + 34, 52 }, 50, 0 }, // the full reach to the right
        { { 104, 52 }, 50, 0 }, // farther still clamps
        { { 0, 0 }, -50, -50 }, // the top-left corner
        { { 52, 52 + 17 }, 0, 25 }, // below the centre is positive
        { { -500, 900 }, -50, 50 }, // outside the pad during a drag
    };
    for (const Case& c : cases) {
        value.writes = 0;
        pad.moveShadow(c.pointer);
        EXPECT_NEAR(value.value.offsetX, c.x, 1e-9) << c.pointer.x();
        EXPECT_NEAR(value.value.offsetY, c.y, 1e-9) << c.pointer.y();
        // Every move writes x and y separately, giving two writes even when a value is unchanged.
        EXPECT_EQ(value.writes, 2);
    }
    value.writes = 0;
    pad.centerShadow();
    EXPECT_EQ(value.value.offsetX, 0);
    EXPECT_EQ(value.value.offsetY, 0);
    EXPECT_EQ(value.writes, 2);
}

TEST(ShadowPadModel, ReadoutDropsFractions)
{
    ScreenshotShadow shadow;
    shadow.offsetX = 12.9;
    shadow.offsetY = -3.7;
    // Both offsets drop their fractions toward zero (12.9 → 12, −3.7 → −3), with two spaces
    // between the fields.
    EXPECT_EQ(ShadowPadModel::readout(shadow), QStringLiteral("X 12  Y -3"));
}

TEST(ShadowPositionPad, PressMovesDoubleClickCentresAndADisabledShadowStillMoves)
{
    ShadowValue value;
    // The shadow is switched off, yet the pad below still changes its offsets.
    value.value.isEnabled = false;
    ShadowPositionPad pad(value.binding(), 104, 50);
    pad.show();
    // The press is at 86, which is the centre plus 34 pixels, giving 50. refresh() updates the
    // readout from the value.
    QTest::mousePress(pad.surface(), Qt::LeftButton, {}, QPoint(86, 52));
    pad.refresh();
    EXPECT_EQ(value.value.offsetX, 50);
    EXPECT_EQ(pad.readoutText(), QStringLiteral("X 50  Y 0"));
    QTest::mouseRelease(pad.surface(), Qt::LeftButton, {}, QPoint(86, 52));
    // A double-click centres the shadow wherever it lands.
    QTest::mouseDClick(pad.surface(), Qt::LeftButton, {}, QPoint(20, 20));
    pad.refresh();
    EXPECT_EQ(value.value.offsetX, 0);
    EXPECT_EQ(value.value.offsetY, 0);
    EXPECT_EQ(pad.readoutText(), QStringLiteral("X 0  Y 0"));
    // Set around the pad with no refresh; the centre button still zeroes it.
    value.value.offsetX = 7;
    pad.centreButton()->click();
    EXPECT_EQ(value.value.offsetX, 0);
}

} // namespace
} // namespace glimplet
