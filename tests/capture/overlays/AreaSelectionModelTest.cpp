/*
 * Tests drive one area-selection model with plain mouse and key calls and check its fields, hook
 * calls, layout rectangles and status texts. They also test the free helpers for aspect ratios,
 * labels, pixel alignment and snap rasters. Each test builds a Selector, which sets up the display
 * and records every hook call. Most precision tests press P (or S) before dragging, and snap
 * suggestions appear only after setPreviewImage has supplied the picture. The FakeAlertPresenter
 * answers the exact-size dialog ahead of time, so showExactSizeDialog returns at once.
 */
#include "capture/overlays/area/AreaSelectionModel.h"

#include "support/FakeAlertPresenter.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace glimplet {
namespace {

using Key = AreaSelectionModel::Key;

// One onSelection call. Pixels stays empty when the area is reported in points only, as in a plain
// drag outside precision.
struct Confirmed {
    quint32 displayID = 0;
    QRectF rect;
    std::optional<QSize> pixels;
};

// A model of one display, wired to record what it reports.
struct Selector {
    AreaSelectionModel model;
    FakeAlertPresenter alerts;
    // One entry per onSelection call, in order, so tests can check that a key or release confirmed
    // exactly once.
    std::vector<Confirmed> confirmed;
    int cancels = 0;
    int previewRequests = 0;
    // Each usage event as (precision kind, isGIF); tests compare its length to count how many
    // events were recorded.
    std::vector<std::pair<UsagePrecision, bool>> events;

    // The default is a 1000 × 1000-point display at 1×. The display ID 7 is what the first drag
    // test expects back.
    explicit Selector(QSizeF size = { 1000, 1000 }, qreal scale = 1)
    {
        model.displayID = 7;
        model.bounds = QRectF(QPointF(0, 0), size);
        model.pixelScale = scale;
        // Every hook captures this, so a Selector must stay where it was built; a copy would still
        // report into the original.
        model.hooks.onSelection = [this](quint32 id, QRectF rect, std::optional<QSize> pixels) {
            confirmed.push_back({ id, rect, pixels });
        };
        model.hooks.onCancel = [this] { ++cancels; };
        model.hooks.onPrecisionImage = [this] { ++previewRequests; };
        // ASSERT_NE only returns from this lambda, so a usage event of another kind fails the test
        // and is not stored.
        model.hooks.recordUsage = [this](const UsageEvent& event) {
            const auto* precision = std::get_if<UsageEvent::Precision>(&event.kind);
            ASSERT_NE(precision, nullptr);
            events.emplace_back(precision->precision, precision->isGIF);
        };
        model.hooks.alerts = &alerts;
    }

    // A single dragged step between press and release. Tests that need intermediate positions call
    // the model directly.
    void drag(QPointF from, QPointF to)
    {
        model.mouseDown(from);
        model.mouseDragged(to);
        model.mouseUp(to);
    }
};

// Compares field by field, so a failure names the coordinate that differs.
void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_DOUBLE_EQ(actual.x(), expected.x());
    EXPECT_DOUBLE_EQ(actual.y(), expected.y());
    EXPECT_DOUBLE_EQ(actual.width(), expected.width());
    EXPECT_DOUBLE_EQ(actual.height(), expected.height());
}

// ---- Dragging and confirming ----

TEST(AreaSelectionModel, ADragReportsTheAreaFromTheDisplaysTopLeftWithoutAPixelSize)
{
    Selector s;
    // The input y runs from the bottom: 1000 − 990 = 10 and 1000 − 890 = 110. The reported
    // rectangle therefore starts at y 10, is 100 high, and counts from the display's top-left.
    s.drag({ 10, 990 }, { 110, 890 });
    ASSERT_EQ(s.confirmed.size(), 1u);
    EXPECT_EQ(s.confirmed[0].displayID, 7u);
    expectRect(s.confirmed[0].rect, { 10, 10, 100, 100 });
    EXPECT_FALSE(s.confirmed[0].pixels);
    // The release clears the start point, so the next press begins a fresh drag.
    EXPECT_FALSE(s.model.startPoint);
}

TEST(AreaSelectionModel, AClickOrASmallDragSelectsNothingAndKeepsWaiting)
{
    // The second and third ends give a width or height of 5.9 points. That is too small even
    // though the other side is 200 points long.
    for (const QPointF end : { QPointF(100, 100), QPointF(105.9, 300), QPointF(300, 105.9) }) {
        Selector s;
        s.drag({ 100, 100 }, end);
        EXPECT_TRUE(s.confirmed.empty()) << end.x() << "," << end.y();
        EXPECT_TRUE(s.model.selectionRect.isEmpty());
    }
}

TEST(AreaSelectionModel, OutsidePrecisionReturnIsNotTheSelectorsAndEscapeCancels)
{
    Selector s;
    s.model.selectionRect = QRectF(10, 10, 100, 100);
    // keyDown returns false for a key the model leaves to others; here Return and Enter confirm
    // nothing outside precision.
    EXPECT_FALSE(s.model.keyDown(Key::returnKey));
    EXPECT_FALSE(s.model.keyDown(Key::enter));
    EXPECT_TRUE(s.confirmed.empty());
    EXPECT_TRUE(s.model.keyDown(Key::escape));
    EXPECT_EQ(s.cancels, 1);
}

TEST(AreaSelectionModel, PrecisionOnATwoTimesDisplayAlignsEdgesToHalfPointsAndReportsPixels)
{
    // At 2× the edges round to whole device pixels, which are half points. 10.3 → 20.6 px → 21 px
    // → 10.5. 60.2 → 120 px → 60, so width 49.5. 40.9 → 82 px → 41, so height 30.5.
    Selector s({ 1000, 1000 }, 2);
    // With confirmation on, releasing the mouse in precision does not report; only Return does.
    s.model.confirmPrecisionSelection = true;
    s.model.keyDown(Key::p);
    s.drag({ 10.3, 10.3 }, { 60.2, 40.9 });
    expectRect(s.model.selectionRect, { 10.5, 10.5, 49.5, 30.5 });
    EXPECT_TRUE(s.confirmed.empty());

    // 100.5 × 50 points at 2× gives 201 × 100 device pixels.
    s.model.selectionRect = QRectF(0, 0, 100.5, 50);
    EXPECT_TRUE(s.model.keyDown(Key::returnKey));
    ASSERT_EQ(s.confirmed.size(), 1u);
    EXPECT_EQ(s.confirmed[0].pixels, QSize(201, 100));
}

TEST(AreaSelectionModel, PrecisionDragIntoTheCornerStaysInsideTheDisplay)
{
    Selector s({ 400, 300 }, 2);
    s.model.confirmPrecisionSelection = true;
    s.model.keyDown(Key::p);
    s.model.mouseDown({ 350, 250 });
    // The pointer leaves the 400 × 300 display, and the far corner is clamped to (400, 300),
    // giving 50 × 50.
    s.model.mouseDragged({ 480, 390 });
    expectRect(s.model.selectionRect, { 350, 250, 50, 50 });
}

TEST(AreaSelectionModel, ArrowKeysDuringADragShiftItByDevicePixelsAndTheReleaseKeepsTheShift)
{
    Selector s({ 1000, 1000 }, 2);
    s.model.confirmPrecisionSelection = true;
    s.model.keyDown(Key::p);
    s.model.mouseDown({ 100, 100 });
    s.model.mouseDragged({ 200, 150 });
    // Each arrow during a drag adds one device pixel to dragNudge. At 2× three presses move 1.5
    // points.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(s.model.keyDown(Key::right));
    EXPECT_EQ(s.model.dragNudge, QPoint(3, 0));
    s.model.mouseDragged({ 220, 160 });
    // The nudge moves both corners. The start 100 + 1.5 gives x 101.5, and the width stays 220 −
    // 100 = 120.
    expectRect(s.model.selectionRect, { 101.5, 100, 120, 60 });
    s.model.mouseUp({ 220, 160 });
    expectRect(s.model.selectionRect, { 101.5, 100, 120, 60 });
    // The first nudge counts once per display.
    ASSERT_EQ(s.events.size(), 2u);
    EXPECT_EQ(s.events[0].first, UsagePrecision::magnifier);
    EXPECT_EQ(s.events[1].first, UsagePrecision::nudge);
    // The next press starts without the offset.
    s.model.mouseDown({ 10, 10 });
    EXPECT_EQ(s.model.dragNudge, QPoint(0, 0));
}

TEST(AreaSelectionModel, AnArrowAtTheEdgeMovesNothingRecordsNothingButStillSuppressesSnap)
{
    Selector s({ 1000, 1000 }, 1);
    s.model.confirmPrecisionSelection = true;
    s.model.keyDown(Key::p);
    // Clears the magnifier event from pressing P, so only what the arrow key records is checked.
    s.events.clear();
    s.model.selectionRect = QRectF(0, 500, 100, 100);
    s.model.suggestion = QRectF(0, 500, 90, 90);
    // The rectangle already touches x 0, so Left cannot move it. The key is still consumed and the
    // pending suggestion is dropped.
    EXPECT_TRUE(s.model.keyDown(Key::left));
    expectRect(s.model.selectionRect, { 0, 500, 100, 100 });
    EXPECT_TRUE(s.events.empty());
    EXPECT_FALSE(s.model.suggestion);
    EXPECT_TRUE(s.model.snapSuppressed);
    EXPECT_FALSE(s.model.didNudgeForAnalytics);
}

TEST(AreaSelectionModel, SwitchingPrecisionOffKeepsOnlyALockedRectangle)
{
    Selector s;
    s.model.keyDown(Key::p);
    s.model.selectionRect = QRectF(10, 10, 50, 50);
    s.model.previewImage = QImage(20, 20, QImage::Format_RGB32);
    // Turning precision off drops an unlocked selection and the preview picture.
    s.model.keyDown(Key::p);
    EXPECT_TRUE(s.model.selectionRect.isEmpty());
    EXPECT_FALSE(s.model.previewImage);

    s.model.keyDown(Key::p);
    s.model.fixedPixelSize = QSize(50, 50);
    s.model.selectionRect = QRectF(10, 10, 50, 50);
    // With fixedPixelSize set, the same switch keeps the rectangle.
    s.model.keyDown(Key::p);
    expectRect(s.model.selectionRect, { 10, 10, 50, 50 });
}

TEST(AreaSelectionModel, PrecisionAsksForOnePictureAtATimeAndDropsALateOne)
{
    Selector s;
    s.model.keyDown(Key::p);
    EXPECT_EQ(s.previewRequests, 1);
    EXPECT_EQ(s.model.statusLineText(), QStringLiteral("Loading magnifier…"));
    // Turning precision off and on again while the first picture is still loading sends no second
    // request.
    s.model.keyDown(Key::p);
    s.model.keyDown(Key::p);
    EXPECT_EQ(s.previewRequests, 1);
    s.model.keyDown(Key::p);
    // Precision is off when the picture arrives, so it is discarded and loading ends.
    s.model.setPreviewImage(QImage(40, 40, QImage::Format_RGB32));
    EXPECT_FALSE(s.model.previewImage);
    EXPECT_FALSE(s.model.previewLoading);

    s.model.keyDown(Key::p);
    EXPECT_EQ(s.previewRequests, 2);
    // A failed load (nullopt) changes the status line to say the magnifier is unavailable. Arrow
    // nudges stay available.
    s.model.setPreviewImage(std::nullopt);
    EXPECT_EQ(s.model.statusLineText(), QStringLiteral("Magnifier unavailable · Arrow keys nudge"));
    s.model.setPreviewImage(QImage(40, 40, QImage::Format_RGB32));
    EXPECT_EQ(s.model.statusLineText(), QStringLiteral("Arrow keys: 1 px · Release to capture"));
    // The status text depends on whether a Return is needed and whether that Return starts a
    // recording.
    s.model.confirmPrecisionSelection = true;
    s.model.startsRecording = true;
    EXPECT_EQ(s.model.statusLineText(), QStringLiteral("Arrow keys: 1 px · Return: record"));
}

TEST(AreaSelectionModel, KeysThatDoNothingWhileDraggingOrWithAPresetOrLock)
{
    Selector s;
    // A press starts a drag, and P is refused while it lasts.
    s.model.mouseDown({ 100, 100 });
    EXPECT_FALSE(s.model.keyDown(Key::p));
    EXPECT_FALSE(s.model.precision);
    s.model.mouseUp({ 100, 100 });

    // With a non-free preset, S turns on neither snap nor precision.
    s.model.aspectRatioPreset = CaptureAspectRatioPreset::wide;
    EXPECT_FALSE(s.model.keyDown(Key::s));
    EXPECT_FALSE(s.model.precision);
    EXPECT_FALSE(s.model.smartSnap);

    s.model.aspectRatioPreset = CaptureAspectRatioPreset::free;
    s.model.fixedPixelSize = QSize(100, 100);
    EXPECT_FALSE(s.model.keyDown(Key::s));
    EXPECT_FALSE(s.model.precision);

    s.model.fixedPixelSize.reset();
    // With no preset and no lock, S turns on precision and snap together and records a single
    // smartSnap event.
    EXPECT_TRUE(s.model.keyDown(Key::s));
    EXPECT_TRUE(s.model.precision);
    EXPECT_TRUE(s.model.smartSnap);
    ASSERT_EQ(s.events.size(), 1u);
    EXPECT_EQ(s.events[0], std::make_pair(UsagePrecision::smartSnap, false));
}

TEST(AreaSelectionModel, ControlsAreHitWhereTheyAreLaidOut)
{
    Selector s({ 1440, 900 });
    s.model.safeArea = QRectF(0, 0, 1440, 875);
    // Precision off: one 124-point button centred, 51 points under the top of the usable area.
    expectRect(s.model.precisionButtonRect(), { 658, 824, 124, 31 });
    // The point (700, 840) lies inside that button, so the press toggles precision on.
    s.model.mouseDown({ 700, 840 });
    EXPECT_TRUE(s.model.precision);
    // With precision on, the 124-point precision button and the 100-point snap button, 6 points
    // apart, start at the status line's left edge: (1440 − 356) / 2 = 542.
    expectRect(s.model.precisionButtonRect(), { 542, 824, 124, 31 });
    expectRect(s.model.snapButtonRect(), { 672, 824, 100, 31 });
    expectRect(s.model.statusLineRect(), { 542, 788, 356, 29 });

    // The bar is centred: (1440 − 458) / 2 = 491. Hiding the exact-size control below shrinks it
    // by 120 points, so it starts at (1440 − 338) / 2 = 551.
    expectRect(s.model.aspectBarRect(), { 491, 14, 458, 40 });
    expectRect(s.model.exactSizeButtonRect(), { 828, 19, 108, 30 });
    // Preset slots begin 68 points into the bar and are 52 points wide, so one point into the
    // fourth slot hits square. A point 48.5 into the first slot hits none.
    EXPECT_EQ(s.model.aspectPresetAt({ 491 + 68 + 52 * 3 + 1, 20 }), CaptureAspectRatioPreset::square);
    EXPECT_EQ(s.model.aspectPresetAt({ 491 + 68 + 48.5, 20 }), std::nullopt);
    s.model.allowExactSize = false;
    expectRect(s.model.aspectBarRect(), { 551, 14, 338, 40 });

    // A preset press clears the selection and its release does nothing else.
    s.model.selectionRect = QRectF(10, 10, 100, 100);
    // Two points into the second slot picks wide. The press itself clears the selection.
    s.model.mouseDown({ 551 + 68 + 52 + 2, 20 });
    EXPECT_EQ(s.model.aspectRatioPreset, CaptureAspectRatioPreset::wide);
    EXPECT_TRUE(s.model.selectionRect.isEmpty());
    s.model.mouseUp({ 551 + 68 + 52 + 2, 20 });
    EXPECT_FALSE(s.model.isChoosingAspectRatio);
    EXPECT_TRUE(s.confirmed.empty());
}

TEST(AreaSelectionModel, SizeBadgeGoesBelowNearTheTopAndKeepsOffTheSides)
{
    Selector s({ 1000, 800 });
    const QSizeF badge(200, 30);
    s.model.selectionRect = QRectF(400, 300, 200, 100);
    // The badge sits 10 points under the selection: 300 + 100 + 10 = 410.
    expectRect(s.model.sizeBadgeRect(badge), { 400, 410, 200, 30 });
    s.model.selectionRect = QRectF(0, 700, 50, 90);
    // Below a selection ending at 790 there is no room, so the badge goes 10 points above: 700 −
    // 30 − 10 = 660. x is pushed 8 points in from the left edge.
    expectRect(s.model.sizeBadgeRect(badge), { 8, 660, 200, 30 });
    s.model.selectionRect = QRectF(950, 100, 50, 50);
    // On the right the badge is pushed in to 1000 − 8 − 200 = 792.
    expectRect(s.model.sizeBadgeRect(badge), { 792, 160, 200, 30 });
}

TEST(AreaSelectionModel, MagnifierFollowsTheDraggedCornerAndStaysInTheControlArea)
{
    Selector s({ 1000, 800 }, 2);
    s.model.precision = true;
    s.model.previewImage = QImage(2000, 1600, QImage::Format_RGB32);
    // Pointer in the middle: below and to the right of it.
    auto layout = s.model.magnifierLayout({ 500, 400 });
    ASSERT_TRUE(layout);
    // The target is 119 points, 7 per source pixel, set 19 points from the pointer: x 500 + 19 =
    // 519, y 400 − 19 − 119 = 262.
    expectRect(layout->target, { 519, 262, 119, 119 });
    EXPECT_EQ(layout->source, QRect(992, 792, 17, 17));
    // The centre pixel is index 8 of 17, so the marker sits 8 × 7 = 56 points in.
    expectRect(layout->centreMarker, { 519 + 56, 262 + 56, 7, 7 });
    // Near the right edge it flips left; near the bottom it is pushed up.
    layout = s.model.magnifierLayout({ 900, 50 });
    ASSERT_TRUE(layout);
    // 900 + 19 + 119 would pass 1000, so the target flips left to 900 − 19 − 119 = 762. y 50 − 19
    // − 119 is negative and is clamped to 0.
    expectRect(layout->target, { 762, 0, 119, 119 });
    // At the picture's corner the source stays inside and the marker sits on the corner pixel.
    layout = s.model.magnifierLayout({ 0, 800 });
    EXPECT_EQ(layout->source, QRect(0, 0, 17, 17));
    // The top-left picture pixel is the first source column and top row. Its marker is at the
    // target's left edge and 16 × 7 = 112 points up.
    expectRect(layout->centreMarker, { layout->target.x(), layout->target.y() + 112, 7, 7 });

    s.model.selectionRect = QRectF(100, 100, 50, 40);
    s.model.trailingX = false;
    s.model.trailingY = true;
    // trailingX false takes the left edge 100; trailingY true takes 100 + 40 = 140.
    EXPECT_EQ(s.model.magnifierPoint(), QPointF(100, 140));

    // A picture narrower than the 17-pixel source yields no layout.
    s.model.previewImage = QImage(16, 40, QImage::Format_RGB32);
    EXPECT_FALSE(s.model.magnifierLayout({ 5, 5 }));
}

// ---- Aspect presets and the exact size ----

TEST(AreaSelectionModel, PresetsHoldTheDragToTheirRatioFromTheStartCorner)
{
    // wide is 16:9, as 160 × 90 and 80 × 45 show.
    const auto wide = aspectRatio(CaptureAspectRatioPreset::wide);
    expectRect(aspectConstrainedRect({ 100, 100 }, { 260, 300 }, wide), { 100, 100, 160, 90 });
    // Dragging up and left from (200, 200) keeps the start as the fixed corner. The 45-point
    // height gives width 80, so x is 200 − 80 = 120.
    expectRect(aspectConstrainedRect({ 200, 200 }, { 40, 155 }, wide), { 120, 155, 80, 45 });
    // With no height the rectangle has no area, which the drag below confirms by selecting
    // nothing.
    expectRect(aspectConstrainedRect({ 100, 100 }, { 300, 100 }, wide), { 100, 100, 200, 0 });
    // Without a ratio the result is the normalised rectangle between the two points.
    expectRect(aspectConstrainedRect({ 100, 100 }, { 40, 20 }, std::nullopt), { 40, 20, 60, 80 });

    Selector s;
    s.model.aspectRatioPreset = CaptureAspectRatioPreset::wide;
    s.drag({ 100, 100 }, { 300, 100 });
    EXPECT_TRUE(s.confirmed.empty());
}

TEST(AreaSelectionModel, RatioLabelsAndBadgeTexts)
{
    const struct {
        int w, h;
        const char* label;
    } labels[] = { { 1280, 720, "16:9" }, { 1500, 1000, "3:2" }, { 1000, 1000, "1:1" }, { 1000, 1020, "1:1" },
        { 1000, 500, "2.00:1" }, { 500, 1000, "1:2.00" }, { 0, 10, "—" }, { 1024, 768, "4:3" } };
    for (const auto& c : labels)
        EXPECT_EQ(aspectRatioLabel(c.w, c.h), QString::fromUtf8(c.label)) << c.w << "x" << c.h;

    // 640 × 360 points at 2× is 1280 × 720 pixels.
    EXPECT_EQ(areaSizeBadgeText(CaptureAspectRatioPreset::free, QRectF(0, 0, 640, 360), 2),
        QStringLiteral("1280 × 720 px  ·  16:9"));
    // A 0.2-point width still reports 1 pixel, and 300.5 reports 301.
    EXPECT_EQ(areaSizeBadgeText(CaptureAspectRatioPreset::square, QRectF(0, 0, 0.2, 300.5), 1),
        QStringLiteral("1 × 301 px  ·  1:1"));
    EXPECT_EQ(fromRaw<CaptureAspectRatioPreset>(QStringLiteral("9:16")), CaptureAspectRatioPreset::portrait);
    EXPECT_EQ(fromRaw<CaptureAspectRatioPreset>(QStringLiteral("free")), std::nullopt);
}

TEST(AreaSelectionModel, ExactSizeProposesAtMostEightHundredBySixHundredPixels)
{
    const struct {
        QSizeF points;
        qreal scale;
        QString width, height;
    } cases[] = { { { 1440, 900 }, 2, "800", "600" }, { { 1280, 720 }, 1, "800", "600" },
        { { 700, 500 }, 1, "700", "500" }, { { 350.4, 1000 }, 2, "700", "600" } };
    for (const auto& c : cases) {
        Selector s(c.points, c.scale);
        // Answers with the second button, Cancel, so the dialog sets no lock.
        s.alerts.answer(1);
        s.model.showExactSizeDialog();
        ASSERT_EQ(s.alerts.shown.size(), 1);
        const Alert& question = s.alerts.shown[0];
        EXPECT_EQ(question.messageText, QStringLiteral("Exact area size"));
        EXPECT_EQ(question.buttons, QStringList({ QStringLiteral("Set size"), QStringLiteral("Cancel") }));
        ASSERT_EQ(question.fields.size(), 2);
        EXPECT_EQ(question.fields[0].label, QStringLiteral("Width (px)"));
        EXPECT_EQ(question.fields[0].text, c.width);
        EXPECT_EQ(question.fields[1].text, c.height);
        EXPECT_FALSE(s.model.fixedPixelSize);
    }
}

TEST(AreaSelectionModel, ExactSizeRefusesWhatIsNotAWholeNumberThatFits)
{
    // At 1440 × 900 points and 2× the display is 2880 × 1800 pixels. The list holds sizes above
    // that, fractions, a leading space, zero, a negative, an overflowing number and an empty
    // field.
    const std::pair<QString, QString> refused[] = { { "2881", "1000" }, { "800.5", "600" }, { " 800", "600" },
        { "0", "600" }, { "800", "-5" }, { "99999999999", "600" }, { "", "600" }, { "800", "1801" } };
    for (const auto& [width, height] : refused) {
        Selector s({ 1440, 900 }, 2);
        s.model.selectionRect = QRectF(1, 2, 3, 4);
        s.alerts.answer(0, { width, height });
        s.model.showExactSizeDialog();
        // A refusal shows a second alert and leaves the lock and the selection as they were.
        ASSERT_EQ(s.alerts.shown.size(), 2) << width.toStdString() << " " << height.toStdString();
        EXPECT_EQ(s.alerts.shown[1].messageText, QStringLiteral("That size does not fit this display"));
        EXPECT_FALSE(s.model.fixedPixelSize);
        expectRect(s.model.selectionRect, { 1, 2, 3, 4 });
    }
    Selector s({ 1440, 900 }, 2);
    // A leading plus sign is accepted, and the full 2880 × 1800 fits.
    s.alerts.answer(0, { "+2880", "1800" });
    s.model.showExactSizeDialog();
    EXPECT_EQ(s.model.fixedPixelSize, QSize(2880, 1800));
}

TEST(AreaSelectionModel, ALockedSizeIsCentredMovedAndCapturedAtExactlyThosePixels)
{
    Selector s({ 1440, 900 }, 2);
    s.model.aspectRatioPreset = CaptureAspectRatioPreset::standard;
    s.alerts.answer(0, { "1920", "1080" });
    // Opening exact size with a preset set returns the preset to free.
    s.model.mouseDown(s.model.exactSizeButtonRect().center());
    s.model.mouseUp(s.model.exactSizeButtonRect().center());
    EXPECT_EQ(s.model.aspectRatioPreset, CaptureAspectRatioPreset::free);
    // 1920 × 1080 pixels at 2× is 960 × 540 points, centred as (1440 − 960) / 2 = 240 and (900 −
    // 540) / 2 = 180.
    expectRect(s.model.selectionRect, { 240, 180, 960, 540 });
    EXPECT_EQ(s.model.sizeBadgeText(), QStringLiteral("1920 × 1080 px  ·  16:9  ·  Locked"));
    EXPECT_TRUE(s.confirmed.empty());

    // A press outside moves it there, kept inside the display; a drag moves it along.
    s.model.mouseDown({ 100, 100 });
    // Centring on (100, 100) would give (−380, −170), which is clamped to (0, 0).
    expectRect(s.model.selectionRect, { 0, 0, 960, 540 });
    s.model.mouseDragged({ 400, 150 });
    // Dragging moves the rectangle by the pointer's offset (300, 50) from the press.
    expectRect(s.model.selectionRect, { 300, 50, 960, 540 });
    s.model.mouseDragged({ 5000, 5000 });
    // Clamped to 1440 − 960 = 480 and 900 − 540 = 360.
    expectRect(s.model.selectionRect, { 480, 360, 960, 540 });
    s.model.mouseUp({ 5000, 5000 });
    EXPECT_TRUE(s.confirmed.empty());

    EXPECT_TRUE(s.model.keyDown(Key::returnKey));
    ASSERT_EQ(s.confirmed.size(), 1u);
    // The model's y 360 counts from the bottom, so the top-left report gives 900 − 360 − 540 = 0.
    expectRect(s.confirmed[0].rect, { 480, 0, 960, 540 });
    EXPECT_EQ(s.confirmed[0].pixels, QSize(1920, 1080));

    // The "Capture this area" button confirms too; a preset removes the lock and the selection.
    s.model.mouseDown(s.model.lockedCaptureButtonRect().center());
    EXPECT_EQ(s.confirmed.size(), 2u);
    // Button 1 is the second preset. Choosing it clears the lock as well as the selection.
    s.model.mouseDown(s.model.aspectButtonRect(1).center());
    EXPECT_FALSE(s.model.fixedPixelSize);
    EXPECT_TRUE(s.model.selectionRect.isEmpty());
}

TEST(AreaSelectionModel, InPrecisionWithoutConfirmationReleasingTheLockedRectangleCaptures)
{
    Selector s({ 1000, 800 }, 1);
    s.alerts.answer(0, { "1000", "500" });
    s.model.showExactSizeDialog();
    EXPECT_EQ(s.model.sizeBadgeText(), QStringLiteral("1000 × 500 px  ·  2.00:1  ·  Locked"));
    s.model.keyDown(Key::p);
    // A locked size disables snap, as a preset does.
    EXPECT_EQ(s.model.snapButtonTitle(), QStringLiteral("Snap unavailable"));
    s.model.mouseDown({ 500, 400 });
    EXPECT_TRUE(s.confirmed.empty());
    // Without confirmation, releasing over the locked rectangle captures it at its locked pixels.
    s.model.mouseUp({ 500, 400 });
    ASSERT_EQ(s.confirmed.size(), 1u);
    EXPECT_EQ(s.confirmed[0].pixels, QSize(1000, 500));
}

// ---- Smart snap ----

// A grey picture: columns from `edge` on get `right`, the rest `left`, over rows [fromRow, toRow).
QImage verticalEdge(QSize size, int edge, int left, int right, int fromRow = 0, int toRow = -1)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(left, left, left));
    QPainter painter(&image);
    // A negative toRow paints down to the bottom of the picture.
    painter.fillRect(QRect(edge, fromRow, size.width() - edge, (toRow < 0 ? size.height() : toRow) - fromRow),
        QColor(right, right, right));
    return image;
}

TEST(CaptureSnapRaster, MovesAnEdgeOntoANearbyStrongLine)
{
    const auto raster = makeSnapRaster(verticalEdge({ 200, 200 }, 53, 50, 150));
    ASSERT_TRUE(raster);
    EXPECT_EQ(raster->width, 200);
    // at returns the grey level, here 150 − 50 = 100 across the edge.
    EXPECT_EQ(raster->at(53, 10) - raster->at(52, 10), 100);
    // The left edge moves from 50 to the line at 53, 3 within the radius 6. The right edge stays
    // at 150, so the width is 97.
    EXPECT_EQ(raster->snappedRect(QRectF(50, 40, 100, 100), 6), QRect(53, 40, 97, 100));
    // Out of reach of the radius, or with no radius, nothing moves.
    EXPECT_EQ(raster->snappedRect(QRectF(46, 40, 100, 100), 6), std::nullopt);
    EXPECT_EQ(raster->snappedRect(QRectF(50, 40, 100, 100), 0), std::nullopt);
}

TEST(CaptureSnapRaster, WeakShortOrUniformLinesGiveNoSuggestion)
{
    const QRectF r(50, 40, 100, 100);
    // A uniform picture has no line, and a step of 15 grey levels is too weak.
    EXPECT_EQ(makeSnapRaster(verticalEdge({ 200, 200 }, 53, 90, 90))->snappedRect(r, 6), std::nullopt);
    EXPECT_EQ(makeSnapRaster(verticalEdge({ 200, 200 }, 53, 90, 105))->snappedRect(r, 6), std::nullopt);
    // Crossed by only the upper half of the sampled rows.
    EXPECT_EQ(
        makeSnapRaster(verticalEdge({ 200, 200 }, 53, 50, 150, 0, 90))->snappedRect(r, 6), std::nullopt);
    // Crossed by most of them qualifies.
    EXPECT_EQ(makeSnapRaster(verticalEdge({ 200, 200 }, 53, 50, 150, 0, 120))->snappedRect(r, 6),
        QRect(53, 40, 97, 100));
}

TEST(CaptureSnapRaster, OfTwoEqualLinesTheSmallerCoordinateWins)
{
    QImage image = verticalEdge({ 200, 200 }, 48, 0, 100);
    // Steps of 100 at both 48 and 52, each 2 from the edge at 50. The smaller coordinate, 48, is
    // chosen.
    QPainter(&image).fillRect(QRect(52, 0, 148, 200), QColor(200, 200, 200));
    EXPECT_EQ(makeSnapRaster(image)->snappedRect(QRectF(50, 40, 100, 100), 6), QRect(48, 40, 102, 100));
}

TEST(CaptureSnapRaster, TooSmallSelectionsAndResultsGiveNoSuggestion)
{
    const auto raster = makeSnapRaster(verticalEdge({ 200, 200 }, 53, 50, 150));
    // A selection 11 pixels wide is too narrow to snap.
    EXPECT_EQ(raster->snappedRect(QRectF(50, 40, 11, 100), 6), std::nullopt);
    // The left edge would move to 53, leaving 62 − 53 = 9 pixels.
    EXPECT_EQ(raster->snappedRect(QRectF(50, 40, 12, 100), 6), std::nullopt);
    // An empty picture builds no raster.
    EXPECT_FALSE(makeSnapRaster(QImage()));
}

TEST(AreaSelectionModel, ReleasingWithASuggestionCapturesTheSuggestedArea)
{
    // A 200 × 200-point display at 1×; the picture's rows run from the top.
    Selector s({ 200, 200 }, 1);
    // S turns on precision and snap, recording the first event.
    s.model.keyDown(Key::s);
    s.model.setPreviewImage(verticalEdge({ 200, 200 }, 53, 50, 150));
    s.model.mouseDown({ 50, 60 });
    s.model.mouseDragged({ 150, 160 });
    ASSERT_TRUE(s.model.suggestion);
    // The suggestion is in the model's bottom-up points, with y 60.
    expectRect(*s.model.suggestion, { 53, 60, 97, 100 });
    s.model.mouseUp({ 150, 160 });
    ASSERT_EQ(s.confirmed.size(), 1u);
    // Reported from the top: 200 − 60 − 100 = 40. Releasing with a suggestion reports pixels, as a
    // precision capture does.
    expectRect(s.confirmed[0].rect, { 53, 40, 97, 100 });
    EXPECT_EQ(s.confirmed[0].pixels, QSize(97, 100));
    ASSERT_EQ(s.events.size(), 2u);
    EXPECT_EQ(s.events[1].first, UsagePrecision::acceptSnap);
}

TEST(AreaSelectionModel, WithConfirmationTabTakesTheSuggestionAndNoNewOneComesUntilTheNextPress)
{
    Selector s({ 200, 200 }, 1);
    s.model.confirmPrecisionSelection = true;
    s.model.keyDown(Key::p);
    s.model.setPreviewImage(verticalEdge({ 200, 200 }, 53, 50, 150));
    s.drag({ 50, 60 }, { 150, 160 });
    EXPECT_FALSE(s.model.suggestion); // snap is off
    // Turning snap on afterwards computes a suggestion for the existing selection at once.
    EXPECT_TRUE(s.model.keyDown(Key::s));
    ASSERT_TRUE(s.model.suggestion);
    EXPECT_TRUE(s.model.showsUseSnapButton());
    // While the use-snap button shows, the status line narrows to 230 points from its usual 356.
    EXPECT_DOUBLE_EQ(s.model.statusLineRect().width(), 230);
    // Tab adopts the suggestion and suppresses snapping. Updating again then gives nothing until
    // the next press.
    EXPECT_TRUE(s.model.keyDown(Key::tab));
    expectRect(s.model.selectionRect, { 53, 60, 97, 100 });
    EXPECT_TRUE(s.model.snapSuppressed);
    s.model.updateSnapSuggestion();
    EXPECT_FALSE(s.model.suggestion);
    EXPECT_TRUE(s.confirmed.empty());
    EXPECT_TRUE(s.model.keyDown(Key::returnKey));
    EXPECT_EQ(s.confirmed.size(), 1u);
}

TEST(AreaSelectionModel, SnapIsUnavailableWithAPreset)
{
    Selector s({ 200, 200 }, 1);
    s.model.keyDown(Key::p);
    s.model.aspectRatioPreset = CaptureAspectRatioPreset::standard;
    EXPECT_EQ(s.model.snapButtonTitle(), QStringLiteral("Snap unavailable"));
    // Pressing the snap button while a preset is set leaves snap off.
    s.model.mouseDown(s.model.snapButtonRect().center());
    EXPECT_FALSE(s.model.smartSnap);
    s.model.aspectRatioPreset = CaptureAspectRatioPreset::free;
    EXPECT_EQ(s.model.snapButtonTitle(), QStringLiteral("Snap Off · S"));
}

TEST(PixelAlignedRect, RoundsEachEdgeOnItsOwnAndClampsToTheBounds)
{
    expectRect(
        pixelAlignedRect({ 10.3, 10.3, 49.9, 30.6 }, 2, { 0, 0, 100, 100 }), { 10.5, 10.5, 49.5, 30.5 });
    // −5…15 is clamped to 0…15, and 90…110 to 90…100.
    expectRect(pixelAlignedRect({ -5, 90, 20, 20 }, 1, { 0, 0, 100, 100 }), { 0, 90, 15, 10 });
}

} // namespace
} // namespace glimplet
