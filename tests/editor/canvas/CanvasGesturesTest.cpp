/*
 * Drives a shown CompositionView with synthetic presses, moves, releases, double-clicks and
 * context-menu events, then reads the EditorDocument back to check where shapes, arrows, texts,
 * loupes, stickers and figures ended up. The fixture owns the document, a fake clock and a
 * FakeModifiers source that the view consults for Alt, so a test flips `modifiers.held` while the
 * mouse events themselves carry no modifier. SetUp gives the view its image size and raster before
 * show(), which sizes the window from the renderer's layout at the parameterised zoom. Helpers
 * turn unit and canvas points into widget pixels through view.canvasRect(), so expectations stay
 * in document units at every zoom.
 */
#include "editor/canvas/CompositionView.h"
#include "editor/canvas/core/ModifierSource.h"
#include "editor/canvas/layers/FigureView.h"
#include "editor/canvas/layers/LoupeLayerView.h"
#include "editor/canvas/layers/ShapeLayerView.h"
#include "editor/canvas/layers/StickerLayerView.h"
#include "editor/canvas/render/CompositionRenderer.h"
#include "editor/canvas/render/ScreenshotEditorRaster.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/model/LayerAccess.h"
#include "platform/defaults/UserDefaults.h"
#include "support/FakeClock.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// Lets a test decide which keyboard modifiers the view sees; changing `held` between moves checks
// at which moment of a drag the view samples Alt.
class FakeModifiers final : public ModifierSource {
public:
    Qt::KeyboardModifiers modifiers() const override { return held; }
    Qt::KeyboardModifiers held = Qt::NoModifier;
};

// Records the region of every paint event of the canvas.
class PaintRecorder final : public QObject {
public:
    // Only observes: returning false lets every event, paints included, still reach the view.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
    // Regions in arrival order; a test reads the first one as the repaint caused by its own
    // change.
    QList<QRegion> regions;
};

// A 600 × 400 screenshot, drawn at 1200 × 800 design points plus the padding, on a canvas of its own.
class CanvasGesturesTest : public ::testing::TestWithParam<double> {
protected:
    UserDefaults defaults { QString() };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(defaults) };
    FakeClock clock;
    FakeModifiers modifiers;
    QImage screenshot = makeScreenshot();
    // Declared after the document and clock, so both are constructed before the view receives
    // them, since members initialise in declaration order.
    CompositionView view { document, clock };

    // A solid blue image with a light pixel every 40 pixels each way, so the raster is not
    // uniform.
    static QImage makeScreenshot()
    {
        QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(40, 90, 160));
        for (int x = 0; x < 600; x += 40)
            for (int y = 0; y < 400; y += 40)
                image.setPixelColor(x, y, QColor(250, 250, 250));
        return image;
    }

    void SetUp() override
    {
        document.setBackgroundMode(BackgroundMode::solid);
        // Must be set before any drag, because the Alt-copy tests rely on the view reading
        // modifiers from this source rather than from the events.
        view.setModifierSource(&modifiers);
        // The image size is given apart from the raster tiles; show() lays out with the same 600 ×
        // 400.
        view.setImageSize({ 600, 400 });
        view.setRaster(ScreenshotEditorRaster::makeRasterTiles(screenshot));
        show(GetParam());
    }

    void show(double zoom)
    {
        view.setZoom(zoom);
        // Asks the renderer for the design size with no raster or screenshot, then pads the window
        // by 80 pixels around the zoomed canvas, so at zoom 2.5 the widget is 2.5 times the design
        // size plus 80 each way.
        const QSizeF design = CompositionRenderer::layout(
            { document, { 600, 400 }, nullptr, nullptr, RenderMode::interactive }, {})
                                  .designSize;
        view.resize((design * zoom).toSize() + QSize(80, 80));
        view.show();
        // An ASSERT inside a void helper only returns from show(); the test carries on, so a
        // failed exposure surfaces as later failures.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // A unit point of the canvas in widget coordinates.
    QPoint at(QPointF unit) const
    {
        // Scales by the canvas size, not the widget's, so (0.5, 0.5) lands on the canvas centre
        // wherever the canvas sits in the padded window; toPoint rounds to whole pixels, which is
        // why tests allow 1.5 pixels of slack.
        const QRectF canvas = view.canvasRect();
        return (canvas.topLeft() + QPointF(unit.x() * canvas.width(), unit.y() * canvas.height())).toPoint();
    }
    // For points already in canvas coordinates, as the layer views' frames and handles give them;
    // only the canvas origin is added.
    QPoint atCanvas(QPointF canvasPoint) const
    {
        return (view.canvasRect().topLeft() + canvasPoint).toPoint();
    }

    void drag(QPoint from, QPoint to, int steps = 6)
    {
        QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, from);
        // Moves in `steps` equal slices of the straight line; QPoint division rounds each
        // intermediate point, but the last move and the release land exactly on `to`.
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(&view, from + (to - from) * i / steps);
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, to);
    }

    QUuid addShape(QPointF position, QSizeF size, ShapeKind kind = ShapeKind::rectangle)
    {
        ShapeLayer shape;
        shape.kind = kind;
        shape.position = position;
        shape.size = size;
        shape.fillColor = { 1, 0, 0, 1 };
        shape.fillOpacity = 1;
        // Reads the whole list, appends and writes it back, so the new shape is last; the returned
        // id is whatever the new ShapeLayer was given on construction.
        QList<ShapeLayer> shapes = document.shapes();
        shapes.append(shape);
        document.setShapes(shapes);
        return shape.id;
    }

    double zoom() const { return GetParam(); }
};

TEST_P(CanvasGesturesTest, ShapeMovesAndResizesByTheSameUnitsAtEveryZoom)
{
    const QUuid id = addShape({ 0.5, 0.5 }, { 0.2, 0.2 });
    QSignalSpy began(&document, &EditorDocument::gestureBegan);
    QSignalSpy finished(&document, &EditorDocument::gestureFinished);
    QSignalSpy writes(&document, &EditorDocument::shapesChanged);
    const QSizeF canvas = view.canvasRect().size();
    // Drags from the shape's centre by a tenth of the canvas width and a twentieth of its height,
    // so the position should go from 0.5 to 0.6 and 0.55; the int() truncation and pointer
    // rounding stay within 1.5 pixels, turned into units by dividing by the canvas size.
    drag(at({ 0.5, 0.5 }), at({ 0.5, 0.5 }) + QPoint(int(0.1 * canvas.width()), int(0.05 * canvas.height())));
    const ShapeLayer moved = *findLayer<ShapeLayer>(document, id);
    EXPECT_NEAR(moved.position.x(), 0.6, 1.5 / canvas.width());
    EXPECT_NEAR(moved.position.y(), 0.55, 1.5 / canvas.height());
    EXPECT_EQ(document.selection(), EditorSelection::shape(id));
    EXPECT_EQ(began.size(), 1);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_GE(writes.size(), 2); // one write per move

    // The handle sits 8 points beyond the frame's corner; dragging it 100 design points right and down
    // grows the frame by that much.
    const QRectF frame = ShapeLayerView::frame(moved, view.layout());
    const QPoint handle = atCanvas(ShapeLayerView::resizeHandle(frame).center);
    // 100 design points become 100 × zoom widget pixels, 250 at zoom 2.5.
    drag(handle, handle + QPoint(int(100 * zoom()), int(100 * zoom())));
    const ShapeLayer resized = *findLayer<ShapeLayer>(document, id);
    // Canvas size over zoom is the design size, so 100 design points add 100 / design width in
    // units; the position must not change.
    const QSizeF design = canvas / zoom();
    EXPECT_NEAR(resized.size.width(), 0.2 + 100 / design.width(), 1.5 / canvas.width());
    EXPECT_NEAR(resized.size.height(), 0.2 + 100 / design.height(), 1.5 / canvas.height());
    EXPECT_EQ(resized.position, moved.position);
    // Each press–release pair counts as one gesture, however many writes it made.
    EXPECT_EQ(began.size(), 2);
    EXPECT_EQ(finished.size(), 2);
}

TEST_P(CanvasGesturesTest, AltAtTheStartOfADragLeavesACopyBehind)
{
    const QUuid id = addShape({ 0.3, 0.3 }, { 0.1, 0.1 });
    // Alt is held before the press, the moment the copy decision is expected to be made.
    modifiers.held = Qt::AltModifier;
    drag(at({ 0.3, 0.3 }), at({ 0.7, 0.6 }));
    // The original stays at (0.3, 0.3); the copy is last in the list and follows the pointer to
    // (0.7, 0.6), within 0.01 for pixel rounding.
    ASSERT_EQ(document.shapes().size(), 2);
    EXPECT_EQ(findLayer<ShapeLayer>(document, id)->position, QPointF(0.3, 0.3));
    const ShapeLayer copy = document.shapes().last();
    EXPECT_NE(copy.id, id);
    EXPECT_NEAR(copy.position.x(), 0.7, 0.01);
    EXPECT_NEAR(copy.position.y(), 0.6, 0.01);
    EXPECT_EQ(document.selection(), EditorSelection::shape(copy.id));

    // Alt pressed only after the drag began makes no copy.
    modifiers.held = Qt::NoModifier;
    const QPoint from = at(copy.position);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&view, from + QPoint(20, 0));
    // Switching Alt on between two moves checks that only the state at the press counts.
    modifiers.held = Qt::AltModifier;
    QTest::mouseMove(&view, from + QPoint(60, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 0));
    EXPECT_EQ(document.shapes().size(), 2);
}

TEST_P(CanvasGesturesTest, HandlesWinOverBodiesAboveThem)
{
    const QUuid below = addShape({ 0.4, 0.4 }, { 0.2, 0.2 });
    document.setSelection(EditorSelection::shape(below));
    const QRectF frame = ShapeLayerView::frame(*findLayer<ShapeLayer>(document, below), view.layout());
    const CompositionLayout placed = view.layout();
    const QPointF handleCenter = ShapeLayerView::resizeHandle(frame).center;
    // A second shape, drawn above, covers the first one's handle.
    const std::optional<QPointF> unit = LayerScene::toUnit(handleCenter, placed);
    const QUuid above = addShape(*unit, { 0.1, 0.1 });
    const QPoint handle = atCanvas(handleCenter);
    // A 50-design-point drag from the covered handle: the lower shape must widen and the upper one
    // stay put, so the selected shape's handle takes the press before the body above it.
    drag(handle, handle + QPoint(int(50 * zoom()), 0));
    EXPECT_GT(findLayer<ShapeLayer>(document, below)->size.width(), 0.2);
    EXPECT_EQ(findLayer<ShapeLayer>(document, above)->position, *unit);
}

TEST_P(CanvasGesturesTest, ArrowBodyAndCurveHandleDrags)
{
    const QUuid id = document.addArrow(QPointF(0.2, 0.5), QPointF(0.6, 0.5), QPointF(0.4, 0.3));
    const QSizeF canvas = view.canvasRect().size();
    // A press 10 canvas points off the line still grabs it.
    drag(at({ 0.4, 0.4 }) + QPoint(0, 10), at({ 0.4, 0.4 }) + QPoint(int(0.1 * canvas.width()), 10));
    ArrowLayer arrow = *findLayer<ArrowLayer>(document, id);
    // A body drag shifts start, end and control alike by 0.1.
    EXPECT_NEAR(arrow.start.x(), 0.3, 1.5 / canvas.width());
    EXPECT_NEAR(arrow.end.x(), 0.7, 1.5 / canvas.width());
    EXPECT_NEAR(arrow.control->x(), 0.5, 1.5 / canvas.width());
    EXPECT_EQ(document.selection(), EditorSelection::arrow(id));
    // The curve handle (selected now) follows the pointer.
    drag(at(*arrow.control), at({ 0.5, 0.8 }));
    arrow = *findLayer<ArrowLayer>(document, id);
    EXPECT_NEAR(arrow.control->x(), 0.5, 1.5 / canvas.width());
    EXPECT_NEAR(arrow.control->y(), 0.8, 1.5 / canvas.height());
    EXPECT_NEAR(arrow.start.x(), 0.3, 1.5 / canvas.width());
}

TEST_P(CanvasGesturesTest, TextEditsInPlaceAndCommitsOnFocusLoss)
{
    const QUuid id = document.addText(QPointF(0.5, 0.3));
    // Clearing the selection first shows that the double-click itself selects the text.
    document.setSelection(EditorSelection::none());
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, at({ 0.5, 0.3 }));
    EXPECT_EQ(view.editingTextID(), id);
    EXPECT_EQ(document.selection(), EditorSelection::text(id));
    QPlainTextEdit* editor = view.textEditor();
    ASSERT_TRUE(editor->isVisible());
    // Setting the text directly stands in for typing; the document already holds the three spaces
    // before any commit.
    editor->setPlainText(QStringLiteral("   "));
    EXPECT_EQ(findLayer<TextLayer>(document, id)->text, QStringLiteral("   ")); // each keystroke writes
    // A tap on the background ends the editing; the blank text becomes the hint.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at({ 0.05, 0.95 }));
    // Ending the edit and committing arrive through queued events, so the event loop runs before
    // the checks.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.editingTextID());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(document.selection().isNone());
    EXPECT_EQ(findLayer<TextLayer>(document, id)->text, QStringLiteral("Add your note"));

    // A drag moves the text's centre to the pointer, clamped to 0.04…0.96.
    drag(at({ 0.5, 0.3 }), at({ 0.01, 0.7 }));
    const QPointF position = findLayer<TextLayer>(document, id)->position;
    EXPECT_DOUBLE_EQ(position.x(), 0.04);
    EXPECT_NEAR(position.y(), 0.7, 1.5 / view.canvasRect().height());
}

TEST_P(CanvasGesturesTest, LoupeFollowsThePointerAndStaysInside)
{
    const QUuid id = document.addLoupe();
    LoupeLayer loupe = *findLayer<LoupeLayer>(document, id);
    // Dragging to (0.99, 0.01) pushes past the top-right corner; the loupe should stop where its
    // rim plus edgeMargin meets the canvas edges.
    drag(at(loupe.position), at({ 0.99, 0.01 }));
    loupe = *findLayer<LoupeLayer>(document, id);
    const CompositionLayout placed = view.layout();
    const auto g = LoupeLayerView::geometry(loupe, placed, { 600, 400 });
    const QSizeF canvas = placed.canvasRect.size();
    // Half the diameter plus edgeMargin in canvas points; dividing by the canvas width or height
    // turns the limit into units.
    const double margin = g.diameter / 2 + LoupeLayerView::edgeMargin;
    EXPECT_NEAR(loupe.position.x(), (canvas.width() - margin) / canvas.width(), 1e-9);
    EXPECT_NEAR(loupe.position.y(), margin / canvas.height(), 1e-9);
    EXPECT_EQ(document.selection(), EditorSelection::loupe(id));
}

TEST_P(CanvasGesturesTest, AChangeOfOneLayerRepaintsOnlyItsArea)
{
    const QUuid id = addShape({ 0.3, 0.3 }, { 0.1, 0.1 });
    addShape({ 0.8, 0.8 }, { 0.1, 0.1 });
    // Lets the paints caused by adding the shapes finish before recording, so the first recorded
    // region comes from the move.
    QCoreApplication::processEvents();
    PaintRecorder recorder;
    view.installEventFilter(&recorder);
    ShapeLayer shape = *findLayer<ShapeLayer>(document, id);
    const QRectF before = ShapeLayerView::frame(shape, view.layout()).translated(view.canvasRect().topLeft());
    shape.position = { 0.35, 0.3 };
    // A direct document write rather than a drag, so only the shape's old and new frames should
    // need repainting.
    updateLayer(document, shape);
    const QRectF after = ShapeLayerView::frame(shape, view.layout()).translated(view.canvasRect().topLeft());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    view.removeEventFilter(&recorder);
    ASSERT_FALSE(recorder.regions.isEmpty());
    const QRect painted = recorder.regions.first().boundingRect();
    // The first repaint must cover the union of old and new frames yet exceed it by less than 20
    // pixels each way.
    EXPECT_TRUE(painted.contains((before | after).toAlignedRect()));
    // Only about the two frames, not the canvas or the other shape.
    EXPECT_LT(painted.width(), (before | after).width() + 20);
    EXPECT_LT(painted.height(), (before | after).height() + 20);
}

TEST_P(CanvasGesturesTest, MainFigureAltDragMovesANewFigureAndTheRigStoresMirroredPoints)
{
    document.setPuppetVisible(true);
    const QPointF body = document.bodyPoint();
    // An ordinary drag puts the body's centre under the pointer.
    drag(at(body), at({ 0.5, 0.5 }));
    EXPECT_EQ(document.selection(), EditorSelection::puppet());
    EXPECT_NEAR(document.bodyPoint().x(), 0.5, 1.5 / view.canvasRect().width());
    // With Alt held the main figure stays and a copy follows the pointer; a second Alt-drag makes another.
    modifiers.held = Qt::AltModifier;
    // Alt-drags start at the main body's new spot (0.5, 0.5): the main figure stays and an
    // additional figure appears at the drop.
    drag(at({ 0.5, 0.5 }), at({ 0.3, 0.6 }));
    EXPECT_NEAR(document.bodyPoint().x(), 0.5, 1.5 / view.canvasRect().width());
    ASSERT_EQ(document.additionalPuppets().size(), 1);
    const AdditionalPuppetLayer copy = document.additionalPuppets().first();
    EXPECT_NEAR(copy.bodyPoint.x(), 0.3, 1.5 / view.canvasRect().width());
    // The copy carries the main figure's hand points.
    EXPECT_EQ(copy.leftHandPoint, document.leftHandPoint());
    EXPECT_EQ(document.selection(), EditorSelection::additionalPuppet(copy.id));
    // A second Alt-drag from the same spot grabs the main figure again, not the copy at 0.3, so
    // there are two additional figures.
    drag(at({ 0.5, 0.5 }), at({ 0.7, 0.6 }));
    EXPECT_EQ(document.additionalPuppets().size(), 2);
    modifiers.held = Qt::NoModifier;

    // The rig of the selected, flipped main figure: the left hand handle dragged to B + (10, 0) stores
    // B − (10, 0).
    TuvoMascotStyle style = document.mascotStyle();
    // Flipping mirrors the rig about the body: a handle dropped 10 design points right of the body
    // is stored 10 to its left.
    style.flipped = true;
    document.setMascotStyle(style);
    document.setShowRig(true);
    document.setSelection(EditorSelection::puppet());
    const CompositionLayout placed = view.layout();
    // Builds a Figure from the document's current values so pose() yields canvas points for the
    // body and hands to press.
    const FigureView::Figure main { style, document.emotion(), true, document.bodyPoint(),
        document.leftHandPoint(), document.leftControlPoint(), document.rightHandPoint(),
        document.rightControlPoint() };
    const FigureView::Pose pose = FigureView::pose(main, placed);
    const QPointF target = pose.body + QPointF(10 * zoom(), 0);
    drag(atCanvas(pose.leftHand), atCanvas(target));
    // Expected x is the body minus 10 × zoom pixels over the canvas width; at zoom 2.5 that is 25
    // pixels left of the body.
    EXPECT_NEAR(document.leftHandPoint().x(), (pose.body.x() - 10 * zoom()) / placed.canvasRect.width(),
        1.5 / placed.canvasRect.width());
    EXPECT_EQ(document.selection(), EditorSelection::puppet());

    // The right hand's menu lists the gestures; "Thumbs up" changes only the right hand.
    const FigureView::Pose posed = FigureView::pose(
        { document.mascotStyle(), document.emotion(), true, document.bodyPoint(), document.leftHandPoint(),
            document.leftControlPoint(), document.rightHandPoint(), document.rightControlPoint() },
        view.layout());
    QStringList titles;
    // The zero timer fires while sendEvent is still inside the open menu: it reads the active
    // popup, records the titles and triggers one action; an ASSERT here returns only from the
    // lambda.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            titles.append(action->text());
        // Index 3 is the fourth title, "Thumbs up", as in the list checked below.
        menu->actions().at(3)->trigger();
        menu->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, atCanvas(posed.rightHand));
    QApplication::sendEvent(&view, &menuEvent);
    EXPECT_EQ(titles,
        (QStringList {
            "One finger", "Two fingers · peace", "Middle finger", "Thumbs up", "Thumbs down", "Open palm" }));
    EXPECT_EQ(document.mascotStyle().rightGesture, QStringLiteral("thumbsup"));
    EXPECT_EQ(document.mascotStyle().leftGesture, style.leftGesture);
}

TEST_P(CanvasGesturesTest, AdditionalFigureAltDragLeavesTheFigureAndDropsACopy)
{
    AdditionalPuppetLayer figure;
    figure.bodyPoint = { 0.4, 0.5 };
    document.setAdditionalPuppets({ figure });
    modifiers.held = Qt::AltModifier;
    // An Alt-drag on an additional figure leaves it equal to before and appends the copy at the
    // drop.
    drag(at(figure.bodyPoint), at({ 0.7, 0.5 }));
    ASSERT_EQ(document.additionalPuppets().size(), 2);
    EXPECT_EQ(document.additionalPuppets().first(), figure);
    const AdditionalPuppetLayer copy = document.additionalPuppets().last();
    EXPECT_NEAR(copy.bodyPoint.x(), 0.7, 1.5 / view.canvasRect().width());
    EXPECT_EQ(document.selection(), EditorSelection::additionalPuppet(copy.id));
}

TEST_P(CanvasGesturesTest, StickerMovesByItsTravelResizesAndTurns)
{
    StickerLayer sticker;
    sticker.text = QStringLiteral("★");
    sticker.position = { 0.5, 0.5 };
    sticker.size = 0.2;
    document.setStickers({ sticker });
    const QSizeF canvas = view.canvasRect().size();
    // Grabbed off-centre: the sticker keeps the offset (it follows the travel, not the pointer).
    const QPoint grab = at({ 0.5, 0.5 }) + QPoint(5, 5);
    // Pressed 5 pixels off centre; the sticker moves by the travel of a tenth of the canvas width,
    // so its centre ends at 0.6 rather than under the pointer.
    drag(grab, grab + QPoint(int(0.1 * canvas.width()), 0));
    StickerLayer moved = document.stickers().first();
    EXPECT_NEAR(moved.position.x(), 0.6, 1.5 / canvas.width());
    EXPECT_NEAR(moved.position.y(), 0.5, 1.5 / canvas.height());
    EXPECT_EQ(document.selection(), EditorSelection::sticker(sticker.id));
    // The resize handle counts horizontal travel only, in canvas points over the shorter side.
    LayerScene readOnly(document);
    // A separate LayerScene over the document lets a StickerLayerView be built just to compute the
    // frame.
    const StickerLayerView probe(readOnly, sticker.id);
    const QRectF frame = probe.frame(moved, view.layout());
    const QPoint resize = atCanvas(StickerLayerView::resizeHandleCenter(frame));
    const double shorter = std::min(canvas.width(), canvas.height());
    // Horizontal travel of 0.1 of the shorter side adds 0.1 to the size, 0.2 → 0.3; the 0.3 of
    // vertical travel must neither resize nor turn it.
    drag(resize, resize + QPoint(int(0.1 * shorter), int(0.3 * shorter)));
    moved = document.stickers().first();
    EXPECT_NEAR(moved.size, 0.3, 1.5 / shorter);
    EXPECT_EQ(moved.rotation, 0);
}

TEST_P(CanvasGesturesTest, LoupeZoomButtonsAndResizeHandle)
{
    const QUuid id = document.addLoupe();
    LoupeLayer loupe = *findLayer<LoupeLayer>(document, id);
    auto g = LoupeLayerView::geometry(loupe, view.layout(), { 600, 400 });
    const QRectF controls = LoupeLayerView::controlsRect(g);
    // 8 + 11 points in from the controls' right edge for plus, and the same from the left edge for
    // minus.
    const QPoint plus = atCanvas({ controls.right() - 8 - 11, controls.center().y() });
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, plus);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, plus);
    EXPECT_EQ(findLayer<LoupeLayer>(document, id)->magnification, 2.5);
    const QPoint minus = atCanvas({ controls.left() + 8 + 11, controls.center().y() });
    for (int i = 0; i < 6; ++i)
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, minus);
    // Six minus presses from 2.5 must leave 1.25.
    EXPECT_EQ(findLayer<LoupeLayer>(document, id)->magnification, 1.25);
    // The rim passes through the pointer after a resize.
    const QPoint handle = atCanvas(LoupeLayerView::resizeHandle(g).center);
    // 100 design points right of the centre, so with the rim through the pointer the diameter is
    // 200 × zoom canvas points over the shorter side, clamped to 0.12…0.65, within 2 pixels.
    const QPointF to = g.center + QPointF(100 * zoom(), 0);
    drag(handle, atCanvas(to));
    loupe = *findLayer<LoupeLayer>(document, id);
    const double shorter = std::min(view.canvasRect().width(), view.canvasRect().height());
    EXPECT_NEAR(loupe.diameter, std::clamp(2 * 100 * zoom() / shorter, 0.12, 0.65), 2 / shorter);
}

// Runs every test at zoom 1 and 2.5, so pixel offsets that scale with zoom() are checked at both.
INSTANTIATE_TEST_SUITE_P(Zoom, CanvasGesturesTest, ::testing::Values(1.0, 2.5));

} // namespace
} // namespace glimplet
