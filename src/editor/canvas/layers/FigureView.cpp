/*
 * Draws a puppet figure and lets it be dragged: either the document's main figure (no id) or an
 * additional figure layer (with an id). figure() reads the current record from the document on
 * every call. pose() turns that record into canvas geometry, and painting, hit testing, handles
 * and bounds all build on the result. press picks a rig handle or the body and starts a
 * DragTracker, move writes new unit points back through write or dragBody, and release ends a
 * click with a selection and settles the copies made by an Alt drag. The Drawn setting lets the
 * body and the rig be stacked as separate elements.
 */
#include "editor/canvas/layers/FigureView.h"

#include "editor/canvas/core/CompositionLayout.h"
#include "editor/canvas/core/ModifierSource.h"
#include "editor/canvas/core/SystemColors.h"
#include "editor/canvas/layers/LayerScene.h"
#include "editor/model/LayerAccess.h"
#include "mascot/MascotCatalogue.h"
#include "mascot/TuvoArmRig.h"
#include "mascot/TuvoMascotArm.h"
#include "mascot/TuvoMascotBody.h"
#include "mascot/TuvoMascotHand.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace glimplet {

namespace {

// A style with no pose counts as free arms.
bool freeArms(const TuvoMascotStyle& style)
{
    return !style.pose || *style.pose == TuvoMascotPose::freeArms;
}

} // namespace

FigureView::FigureView(LayerScene& scene, std::optional<QUuid> id, Drawn drawn)
    : m_scene(scene)
    , m_id(id)
    , m_drawn(drawn)
{ }

// Shoulder offsets from the body point in figure units, x sideways and y downward; pose scales
// them. The tests run in this order, so the overshirt pair only applies when "overshirt" is not
// among allOutfits, and any other outfit gets the last pair.
QPointF FigureView::shoulderOffsets(const QString& outfit)
{
    if (outfit == QLatin1String("pink") || outfit == QLatin1String("storybook"))
        return { 52, 23 };
    if (allOutfits().contains(outfit))
        return { 49, 14 };
    if (outfit == QLatin1String("overshirt"))
        return { 55, 24 };
    return { 55, 32 };
}

// Returns the left and right gesture names. Only free arms use the style's own gestures (point
// when unset); the poses that break out of the switch get open hands on both sides.
std::pair<QString, QString> FigureView::handGestures(const TuvoMascotStyle& style)
{
    const QString point = QStringLiteral("point");
    const QString open = QStringLiteral("open");
    switch (style.pose.value_or(TuvoMascotPose::freeArms)) {
    case TuvoMascotPose::freeArms:
        return { style.leftGesture.value_or(point), style.rightGesture.value_or(point) };
    case TuvoMascotPose::pointRight:
        return { open, point };
    case TuvoMascotPose::pointLeft:
    case TuvoMascotPose::thinking:
        return { point, open };
    case TuvoMascotPose::thumbsUp:
        return { open, QStringLiteral("thumbsup") };
    case TuvoMascotPose::shrug:
    case TuvoMascotPose::celebrate:
    case TuvoMascotPose::crossedArms:
    case TuvoMascotPose::presenting:
        break;
    }
    return { open, open };
}

// The scale is the shorter canvas side divided by figureUnits, so on a 1200 by 800 canvas it is
// 800 / figureUnits.
FigureView::Pose FigureView::pose(const Figure& figure, const CompositionLayout& layout)
{
    const QSizeF canvas = LayerScene::canvasSize(layout);
    Pose made;
    made.scale = std::min(canvas.width(), canvas.height()) / figureUnits;
    made.body = LayerScene::toCanvas(figure.body, layout);
    // The hand and control points of the pose come from applyPoseRig's result, not straight from
    // the record.
    const TuvoArmRig rig = applyPoseRig(figure.style, made.body, made.scale,
        LayerScene::toCanvas(figure.leftHand, layout), LayerScene::toCanvas(figure.leftControl, layout),
        LayerScene::toCanvas(figure.rightHand, layout), LayerScene::toCanvas(figure.rightControl, layout));
    made.leftHand = rig.leftHand;
    made.leftControl = rig.leftControl;
    made.rightHand = rig.rightHand;
    made.rightControl = rig.rightControl;
    // Flipping negates the sideways offset, so the left shoulder lands right of the body. For
    // example, offsets (55, 32) with body scale 1, stature factor 1 and scale 2 put the shoulders
    // 110 to each side and 64 below the body point.
    const double flip = figure.style.flipped.value_or(false) ? -1 : 1;
    const QPointF offsets = shoulderOffsets(figure.style.outfit);
    const double side = flip * offsets.x() * figure.style.bodyScale() * made.scale;
    const double down = offsets.y() * statureFactor(figure.style.stature) * made.scale;
    made.leftShoulder = made.body + QPointF(-side, down);
    made.rightShoulder = made.body + QPointF(side, down);
    std::tie(made.leftGesture, made.rightGesture) = handGestures(figure.style);
    // The body frame is the body's box size times the scale, centred on the body point.
    const QSizeF box = TuvoMascotBody::boxSize * made.scale;
    made.bodyFrame = QRectF(made.body - QPointF(box.width() / 2, box.height() / 2), box);
    return made;
}

// Converts a dragged rig point to unit coordinates. For a flipped figure, x is first mirrored
// across the body's x. Returns null when the point has no unit position; otherwise the result is
// clamped to 0.02..0.98.
std::optional<QPointF> FigureView::rigPoint(
    QPointF point, const TuvoMascotStyle& style, QPointF body, const CompositionLayout& layout)
{
    const double x = style.flipped.value_or(false) ? 2 * body.x() - point.x() : point.x();
    const std::optional<QPointF> unit = LayerScene::toUnit({ x, point.y() }, layout);
    if (!unit)
        return std::nullopt;
    return LayerScene::clampUnit(*unit, 0.02, 0.98);
}

// The rig shows only on a selected figure whose showRig flag is on and whose arms are free.
bool FigureView::showsRig(const Figure& figure, bool selected)
{
    return selected && figure.showRig && freeArms(figure.style);
}

// The main figure is read from the document's own properties and is absent while the puppet is
// hidden. An additional figure is read from its layer and is absent once that layer is gone.
std::optional<FigureView::Figure> FigureView::figure() const
{
    const EditorDocument& document = m_scene.document();
    if (!m_id) {
        if (!document.puppetVisible())
            return std::nullopt;
        return Figure { document.mascotStyle(), document.emotion(), document.showRig(), document.bodyPoint(),
            document.leftHandPoint(), document.leftControlPoint(), document.rightHandPoint(),
            document.rightControlPoint() };
    }
    const std::optional<AdditionalPuppetLayer> layer = findLayer<AdditionalPuppetLayer>(document, *m_id);
    if (!layer)
        return std::nullopt;
    return Figure { layer->style, layer->emotion, layer->showRig, layer->bodyPoint, layer->leftHandPoint,
        layer->leftControlPoint, layer->rightHandPoint, layer->rightControlPoint };
}

bool FigureView::isSelected() const
{
    return m_scene.showsSelection(
        m_id ? EditorSelection::additionalPuppet(*m_id) : EditorSelection::puppet());
}

void FigureView::select() const
{
    if (EditorDocument* document = m_scene.editable())
        document->setSelection(m_id ? EditorSelection::additionalPuppet(*m_id) : EditorSelection::puppet());
}

void FigureView::write(const Figure& figure) const
{
    EditorDocument* document = m_scene.editable();
    if (!document)
        return;
    if (!m_id) {
        // Only the points that changed, so that each write is one property's notification.
        if (document->bodyPoint() != figure.body)
            document->setBodyPoint(figure.body);
        if (document->leftHandPoint() != figure.leftHand)
            document->setLeftHandPoint(figure.leftHand);
        if (document->leftControlPoint() != figure.leftControl)
            document->setLeftControlPoint(figure.leftControl);
        if (document->rightHandPoint() != figure.rightHand)
            document->setRightHandPoint(figure.rightHand);
        if (document->rightControlPoint() != figure.rightControl)
            document->setRightControlPoint(figure.rightControl);
        return;
    }
    // An additional figure's five points are written together and stored with one updateLayer
    // call.
    std::optional<AdditionalPuppetLayer> layer = findLayer<AdditionalPuppetLayer>(*document, *m_id);
    if (!layer)
        return;
    layer->bodyPoint = figure.body;
    layer->leftHandPoint = figure.leftHand;
    layer->leftControlPoint = figure.leftControl;
    layer->rightHandPoint = figure.rightHand;
    layer->rightControlPoint = figure.rightControl;
    updateLayer(*document, *layer);
}

// Controls come before hands, so painting in list order draws the hand handles on top.
QList<std::pair<FigureView::Point, CanvasHandle>> FigureView::handles(const Pose& pose) const
{
    const CanvasHandle::Glyph hand = CanvasHandle::Glyph::move;
    return {
        { Point::leftControl,
            { pose.leftControl, QStringLiteral("Left arm curve"), SystemColors::purple,
                CanvasHandle::Glyph::move } },
        { Point::rightControl,
            { pose.rightControl, QStringLiteral("Right arm curve"), SystemColors::purple,
                CanvasHandle::Glyph::move } },
        { Point::leftHand, { pose.leftHand, QStringLiteral("Left hand"), SystemColors::orange, hand } },
        { Point::rightHand, { pose.rightHand, QStringLiteral("Right hand"), SystemColors::orange, hand } },
    };
}

// save and restore keep the render hints from leaking to the next element. A view drawn as the rig
// paints only the rig, one drawn as the figure paints only the figure, and any other view paints
// both.
void FigureView::paint(QPainter& painter, const CompositionLayout& layout) const
{
    const std::optional<Figure> shown = figure();
    if (!shown)
        return;
    const Pose p = pose(*shown, layout);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_drawn != Drawn::rig)
        paintFigure(painter, *shown, p);
    if (m_drawn != Drawn::figure && showsRig(*shown, isSelected()))
        paintRig(painter, p);
    painter.restore();
}

// The body paints in figure units, so the painter is moved to the frame's top-left and scaled. The
// arms and hands are drawn only when the style is not 3D.
void FigureView::paintFigure(QPainter& painter, const Figure& figure, const Pose& p)
{
    TuvoMascotBody body;
    body.reaction = toRaw(figure.emotion);
    body.style = figure.style;
    painter.save();
    painter.translate(p.bodyFrame.topLeft());
    painter.scale(p.scale, p.scale);
    body.paint(painter);
    painter.restore();
    if (!figure.style.uses3D.value_or(false)) {
        TuvoMascotArm { p.leftShoulder, p.leftControl, p.leftHand, p.scale, figure.style }.paint(painter);
        TuvoMascotArm { p.rightShoulder, p.rightControl, p.rightHand, p.scale, figure.style }.paint(painter);
        const QString character = figure.style.character.value_or(QStringLiteral("tuvo"));
        const bool flipped = figure.style.flipped.value_or(false);
        TuvoMascotHand { p.leftHand, p.leftControl, p.scale, true, figure.style.leftRotation, p.leftGesture,
            character, flipped }
            .paint(painter);
        TuvoMascotHand { p.rightHand, p.rightControl, p.scale, false, figure.style.rightRotation,
            p.rightGesture, character, flipped }
            .paint(painter);
    }
}

void FigureView::paintRig(QPainter& painter, const Pose& p) const
{
    // Additional figures get a slightly more opaque guide (alpha 230 against 204).
    const QPen guide = dashedPen(QColor(255, 255, 255, m_id ? 230 : 204), 1.5, 5, 4);
    for (const auto& [shoulder, control, hand] : { std::tuple { p.leftShoulder, p.leftControl, p.leftHand },
             std::tuple { p.rightShoulder, p.rightControl, p.rightHand } }) {
        QPainterPath line(shoulder);
        // The main figure's guide runs straight through its control point and marks each shoulder
        // with a dot.
        if (m_id) {
            line.quadTo(control, hand); // an additional figure's guide follows its arm's curve
        } else {
            line.lineTo(control);
            line.lineTo(hand);
        }
        painter.strokePath(line, guide);
        if (!m_id) {
            painter.setPen(QPen(SystemColors::purple, 3));
            painter.setBrush(Qt::white);
            painter.drawEllipse(shoulder, 6.5, 6.5);
        }
    }
    for (const auto& [point, handle] : handles(p))
        handle.paint(painter);
}

std::optional<FigureView::Point> FigureView::handleAt(QPointF point, const CompositionLayout& layout) const
{
    const std::optional<Figure> shown = figure();
    // Only a view that draws the rig, in an interactive scene, with the rig showing, offers
    // handles.
    if (m_drawn == Drawn::figure || !shown || !m_scene.interactive() || !showsRig(*shown, isSelected()))
        return std::nullopt;
    return topmostHandleAt(handles(pose(*shown, layout)), point);
}

// Returns true for the left hand and false for the right; null when no hand handle is under the
// point.
std::optional<bool> FigureView::gestureMenuHand(QPointF point, const CompositionLayout& layout) const
{
    if (m_id)
        return std::nullopt; // an additional figure's hands offer no gestures
    const std::optional<Point> handle = handleAt(point, layout);
    if (handle == Point::leftHand)
        return true;
    if (handle == Point::rightHand)
        return false;
    return std::nullopt;
}

bool FigureView::hitTest(QPointF point, const CompositionLayout& layout) const
{
    const std::optional<Figure> shown = figure();
    // Only the body frame counts as a hit, and a rig-only view never hits.
    return m_drawn != Drawn::rig && shown && pose(*shown, layout).bodyFrame.contains(point);
}

bool FigureView::hitsHandle(QPointF point, const CompositionLayout& layout) const
{
    return handleAt(point, layout).has_value();
}

bool FigureView::press(QPointF point, const CompositionLayout& layout)
{
    // The drag state is reset first, so a press that grabs nothing leaves no drag from an earlier
    // one. A handle wins over the body.
    m_drag = Drag::none;
    if (!m_scene.interactive())
        return false;
    if (const std::optional<Point> handle = handleAt(point, layout)) {
        m_drag = Drag::handle;
        m_point = *handle;
    } else if (hitTest(point, layout)) {
        m_drag = Drag::body;
    } else {
        return false;
    }
    m_tracker = DragTracker(point, dragDistance, m_scene.modifiers);
    return true;
}

// Without Alt, a main-figure drag selects the figure and moves its body point. With Alt held, the
// main figure stays put: a copy is made once per drag, remembered in m_primaryDuplicate, and that
// copy is moved and selected. For an additional figure, Alt saves the layer's record before the
// first move, so release can put the original back.
void FigureView::dragBody(QPointF unit)
{
    EditorDocument* document = m_scene.editable();
    std::optional<Figure> shown = figure();
    if (!document || !shown)
        return;
    const bool alt = m_scene.modifiers && m_scene.modifiers->altHeld();
    if (!m_id) {
        // Dragging the main figure clears the scene's editingTextID.
        m_scene.editingTextID.reset();
        if (!alt) {
            document->setSelection(EditorSelection::puppet());
            document->setBodyPoint(unit);
            return;
        }
        // Alt is read on every change: the first change with it held makes the copy that the drag moves.
        if (!m_primaryDuplicate) {
            AdditionalPuppetLayer copy;
            copy.style = shown->style;
            copy.emotion = shown->emotion;
            copy.facing = document->facing();
            copy.showRig = shown->showRig;
            // The copy takes the shown points, so it starts exactly where the main figure is.
            copy.bodyPoint = shown->body;
            copy.leftHandPoint = shown->leftHand;
            copy.leftControlPoint = shown->leftControl;
            copy.rightHandPoint = shown->rightHand;
            copy.rightControlPoint = shown->rightControl;
            QList<AdditionalPuppetLayer> figures = document->additionalPuppets();
            figures.append(copy);
            document->setAdditionalPuppets(figures);
            m_primaryDuplicate = copy.id;
        }
        std::optional<AdditionalPuppetLayer> copy
            = findLayer<AdditionalPuppetLayer>(*document, *m_primaryDuplicate);
        if (!copy)
            return;
        copy->bodyPoint = unit;
        updateLayer(*document, *copy);
        document->setSelection(EditorSelection::additionalPuppet(copy->id));
        return;
    }
    select();
    // The origin is captured only once, at the first move that has Alt held, before the layer has
    // moved again.
    if (alt && !m_duplicateOrigin)
        m_duplicateOrigin = findLayer<AdditionalPuppetLayer>(*document, *m_id);
    shown->body = unit;
    write(*shown);
}

void FigureView::move(QPointF point, const CompositionLayout& layout)
{
    std::optional<Figure> shown = figure();
    // Nothing happens without a drag, a figure, or an update from m_tracker.
    if (m_drag == Drag::none || !shown || !m_tracker.update(point))
        return;
    if (m_drag == Drag::body) {
        if (const std::optional<QPointF> unit = LayerScene::toUnit(point, layout))
            dragBody(LayerScene::clampUnit(*unit, 0.02, 0.98));
        return;
    }
    // The rig point is converted against the current pose's body, which matters for the mirroring
    // of a flipped figure.
    const std::optional<QPointF> unit = rigPoint(point, shown->style, pose(*shown, layout).body, layout);
    if (!unit)
        return;
    // Only the main figure reselects on each rig move.
    if (!m_id)
        select();
    switch (m_point) {
    case Point::leftControl:
        shown->leftControl = *unit;
        break;
    case Point::rightControl:
        shown->rightControl = *unit;
        break;
    case Point::leftHand:
        shown->leftHand = *unit;
        break;
    case Point::rightHand:
        shown->rightHand = *unit;
        break;
    }
    write(*shown);
}

void FigureView::release(QPointF point, const CompositionLayout& layout)
{
    // The final move applies the release point. A body press that never started a drag is a click
    // and just selects.
    move(point, layout);
    if (m_drag == Drag::body && !m_tracker.started()) {
        if (!m_id)
            m_scene.editingTextID.reset();
        select();
    }
    // The drag state is cleared for the next press, whether or not a copy follows.
    m_drag = Drag::none;
    m_primaryDuplicate.reset();
    EditorDocument* document = m_scene.editable();
    const std::optional<AdditionalPuppetLayer> origin = std::exchange(m_duplicateOrigin, std::nullopt);
    // Copies are settled only for an additional figure that was dragged with Alt.
    if (!origin || !document || !m_id)
        return;
    const std::optional<AdditionalPuppetLayer> moved = findLayer<AdditionalPuppetLayer>(*document, *m_id);
    if (!moved)
        return;
    // The moved record is appended under a new id, and the original id gets back its saved record.
    // The original thus stays where it was, and the copy ends at the drop point.
    AdditionalPuppetLayer copy = *moved;
    copy.id = QUuid::createUuid();
    updateLayer(*document, *origin);
    appendLayer(*document, copy);
}

QRectF FigureView::bounds(const CompositionLayout& layout) const
{
    const std::optional<Figure> shown = figure();
    if (!shown)
        return {};
    const Pose p = pose(*shown, layout);
    // Dresses hang below the box, and hands reach past it: take the box with room below and every point.
    QRectF painted = p.bodyFrame.adjusted(0, 0, 0, p.bodyFrame.height() / 3);
    // Each point adds a square of side 2 × reach around it. With scale 2, reach is 140 plus the
    // handle diameter.
    const double reach = 70 * p.scale + CanvasHandle::diameter;
    for (const QPointF& q : { p.leftHand, p.rightHand, p.leftControl, p.rightControl })
        painted |= QRectF(q - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
    return painted;
}

} // namespace glimplet
