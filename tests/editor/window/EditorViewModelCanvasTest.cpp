/*
 * Tests for EditorViewModel's viewport zoom and its usage reports, where pinch reports are delayed
 * until the pinch rests, measured on the harness's fake timer. The tests also cover canvas size
 * under padding, crop and the crop tool, and the handling of placement results that select and
 * remember layers. The model is built over a 1440 × 900 point capture, and zooms() reads the
 * recorded zoom events back.
 */
#include "analytics/UsageEvent.h"
#include "core/AppSettings.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/window/EditorViewModel.h"
#include "support/EditorHarness.h"

#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

class EditorViewModelCanvasTest : public ::testing::Test {
protected:
    // The model is initialised after document and settings because it is declared after them and
    // holds onto both.
    EditorViewModelCanvasTest()
        : document(std::nullopt, std::make_shared<EditorStylePreferences>(harness.defaults))
        , model(harness.services(), harness.captureItem(harness.writeCapture(QStringLiteral("page.png"))),
              QSizeF(1440, 900), document, settings)
    { }

    // The zoom events recorded, as (input, percent).
    QList<std::pair<UsageZoomInput, std::optional<double>>> zooms() const
    {
        QList<std::pair<UsageZoomInput, std::optional<double>>> found;
        for (const UsageEvent& event : harness.usage.events) {
            if (const auto* zoom = std::get_if<UsageEvent::Zoom>(&event.kind))
                found.append({ zoom->input, zoom->percent });
        }
        return found;
    }

    EditorHarness harness;
    AppSettings settings { harness.defaults };
    EditorDocument document;
    EditorViewModel model;
};

TEST_F(EditorViewModelCanvasTest, StepsFromFitAndBackRecordEachRealChange)
{
    model.updateFittedZoom(0.5);
    // From a fit of 0.5, one step in lands on 0.625, reported as 62.5 %.
    model.stepZoom(+1, UsageZoomInput::controls);
    EXPECT_EQ(model.state().viewportZoom, 0.625);
    model.stepZoom(-1, UsageZoomInput::keyboard);
    // Stepping out from 0.625 goes back to fit (nullopt) rather than to a fixed zoom level.
    EXPECT_FALSE(model.state().viewportZoom) << "stepping out to the fit returns to fit";
    // Out from fit changes nothing and records nothing.
    model.stepZoom(-1, UsageZoomInput::keyboard);
    using Zoom = std::pair<UsageZoomInput, std::optional<double>>;
    EXPECT_EQ(zooms(),
        (QList<Zoom> { { UsageZoomInput::controls, 62.5 }, { UsageZoomInput::keyboard, std::nullopt } }));
}

TEST_F(EditorViewModelCanvasTest, ActualSizeTwiceRecordsOnce)
{
    model.setViewportZoom(1.0, UsageZoomInput::controls);
    // Setting the same zoom again is not a real change and records nothing. One event with 100 %
    // remains.
    model.setViewportZoom(1.0, UsageZoomInput::controls);
    EXPECT_EQ(zooms().size(), 1);
    EXPECT_EQ(zooms()[0].second, 100);
}

TEST_F(EditorViewModelCanvasTest, APinchRecordsItsLastValueOnceItHasRested)
{
    for (int i = 1; i <= 10; ++i) {
        // Ten pinch values from 1.1 to 2.0, arriving 20 ms apart, record nothing while they keep
        // coming.
        model.setViewportZoom(1 + i / 10.0, UsageZoomInput::pinch);
        harness.timer.advance(20ms);
    }
    EXPECT_TRUE(zooms().isEmpty());
    // 330 ms after the last value, one report arrives carrying only the final value, 2.0 = 200 %.
    harness.timer.advance(330ms);
    ASSERT_EQ(zooms().size(), 1);
    EXPECT_EQ(zooms()[0].first, UsageZoomInput::pinch);
    EXPECT_DOUBLE_EQ(*zooms()[0].second, 200);
    // A control zoom calls off a pinch report still waiting.
    model.setViewportZoom(3.0, UsageZoomInput::pinch);
    // A control zoom cancels the pinch report still waiting. Only the control's fit (nullopt) is
    // recorded, as the second event.
    model.setViewportZoom(std::nullopt, UsageZoomInput::controls);
    harness.timer.advance(1s);
    EXPECT_EQ(zooms().size(), 2);
    EXPECT_FALSE(zooms()[1].second);
}

TEST_F(EditorViewModelCanvasTest, WithAnalyticsOffAZoomStartsNoReport)
{
    harness.usage.enabled = false;
    // With analytics off the zoom still applies, but no report timer is started.
    model.setViewportZoom(2.0, UsageZoomInput::pinch);
    EXPECT_EQ(model.state().viewportZoom, 2.0);
    EXPECT_EQ(harness.timer.pendingCount(), 0);
    model.setViewportZoom(1.0, UsageZoomInput::keyboard);
    EXPECT_TRUE(harness.usage.events.isEmpty());
}

TEST_F(EditorViewModelCanvasTest, CanvasSizeFollowsCropAndPaddingAndTheCropTool)
{
    document.setPadding(40);
    EXPECT_EQ(model.canvasSize(), QSizeF(1280, 830));
    document.setCropRect({ 0, 0, 0.5, 1 });
    EXPECT_EQ(model.canvasSize(), QSizeF(1040, 1280));
    document.setSelection(EditorSelection::crop());
    // Selecting the crop tool shows the uncropped canvas again so the whole image can be
    // re-cropped.
    EXPECT_EQ(model.canvasSize(), QSizeF(1280, 830));
    // Before the raster is in, the screenshot counts as one pixel per point.
    EXPECT_DOUBLE_EQ(model.nativeScale(1), 1.2);
    model.update([](EditorViewState& s) { s.cropAspect = CropAspectPreset::sixteenNine; });
    // The sixteenNine preset yields a ratio of about 1.1111 for this capture.
    EXPECT_NEAR(*model.cropAspectRatio(), 1.1111, 1e-4);
}

TEST_F(EditorViewModelCanvasTest, PlacementResultsSelectAndRememberTheLayer)
{
    const QUuid id = QUuid::createUuid();
    model.update([](EditorViewState& s) {
        s.placementTool = CanvasPlacementTool::arrow();
        s.showingStickers = true;
    });
    // Finishing a placement selects the new layer and remembers it, while the placement tool stays
    // armed for the next placement.
    model.handlePlacementFinished(EditorSelection::arrow(id));
    EXPECT_EQ(document.selection(), EditorSelection::arrow(id));
    EXPECT_EQ(model.state().lastPlacedSelection, EditorSelection::arrow(id));
    EXPECT_TRUE(model.state().placementTool) << "the tool stays after a placement";

    const QUuid other = QUuid::createUuid();
    // Picking an existing element instead disarms the tool, closes the sticker panel and becomes
    // the remembered selection.
    model.handleExistingElementSelected(EditorSelection::arrow(other));
    EXPECT_FALSE(model.state().placementTool);
    EXPECT_FALSE(model.state().showingStickers);
    EXPECT_EQ(model.state().lastPlacedSelection, EditorSelection::arrow(other));
    EXPECT_EQ(document.selection(), EditorSelection::arrow(other));

    model.updatePlacementAnchor({ 0.25, 0.75 });
    EXPECT_EQ(model.state().lastPlacementAnchor, QPointF(0.25, 0.75));
}

} // namespace
} // namespace glimplet
