/*
 * Turns pointer gestures into new shape or arrow layers of the document. press clamps the point
 * into the canvas and starts a list of samples. Each move appends a sample; past startDistance,
 * begin adds a layer once and update reshapes it from the start and current points. release hands
 * a drawn layer to finish; a gesture that never made a layer goes to selectArrowAt as a click.
 * Geometry is worked in canvas points and turned into unit canvas points only when written to the
 * document. m_layerID, m_start and m_samples describe one gesture and are cleared by reset.
 */
#include "editor/canvas/overlays/PlacementLayer.h"

#include "editor/canvas/core/CompositionLayout.h"
#include "editor/model/EditorDocument.h"

#include <QLineF>
#include <algorithm>
#include <limits>

namespace glimplet {

namespace {

QSizeF canvasSize(const CompositionLayout& layout)
{
    return layout.canvasRect.size();
}

// A view point in canvas points, clamped into the canvas.
QPointF clamped(QPointF point, const CompositionLayout& layout)
{
    // Subtracting the canvas's top left gives canvas points; each axis is then clamped to the
    // canvas. E.g. a canvas at (100, 50) sized 400 × 300 turns (90, 400) into (0, 300).
    const QPointF p = point - layout.canvasRect.topLeft();
    return { std::min(std::max(p.x(), 0.0), layout.canvasRect.width()),
        std::min(std::max(p.y(), 0.0), layout.canvasRect.height()) };
}

QPointF unitPoint(QPointF point, QSizeF canvas)
{
    // A canvas with a zero, negative or NaN side gives the origin rather than dividing by it.
    if (!(canvas.width() > 0) || !(canvas.height() > 0))
        return {};
    return { std::clamp(point.x() / canvas.width(), 0.0, 1.0),
        std::clamp(point.y() / canvas.height(), 0.0, 1.0) };
}

double dot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

double length(QPointF a)
{
    return std::sqrt(dot(a, a));
}

} // namespace

PlacementLayer::PlacementLayer(EditorDocument& document, Callbacks callbacks)
    : m_document(document)
    , m_callbacks(std::move(callbacks))
{ }

QString PlacementLayer::hint(const CanvasPlacementTool& tool)
{
    if (tool.isArrow())
        return QStringLiteral("Draw arrows. Drag straight or curved.");
    return QStringLiteral("Draw %1 shapes.").arg(toRaw(*tool.shapeKind));
}

std::optional<QPointF> PlacementLayer::fitArrowCurve(
    const QList<QPointF>& samples, QPointF start, QPointF end, QSizeF canvas)
{
    const QPointF chord = end - start;
    const double d2 = dot(chord, chord);
    // A chord of 12 points or less (144 squared) stays straight, and so does a stroke of fewer
    // than 4 samples.
    if (d2 <= 144 || samples.size() < 4)
        return std::nullopt;
    double bestDistance = -1;
    double bestT = 0;
    QPointF best;
    // Only inner samples are tried, since the first and last lie at the ends. Each is projected
    // onto the chord, and the one farthest from its projection is kept together with its t.
    for (qsizetype i = 1; i + 1 < samples.size(); ++i) {
        const QPointF q = samples[i];
        // Clamping t to 0.15–0.85 keeps k below at 2 · 0.15 · 0.85 = 0.255, so the division
        // further down never blows up near the ends.
        const double t = std::clamp(dot(q - start, chord) / d2, 0.15, 0.85);
        const double distance = length(q - (start + t * chord));
        if (distance > bestDistance) {
            bestDistance = distance;
            bestT = t;
            best = q;
        }
    }
    // A bow under 8 points from the chord leaves the arrow straight.
    if (bestDistance < 8)
        return std::nullopt;
    if (!(canvas.width() > 0) || !(canvas.height() > 0))
        return QPointF();
    const double t = bestT;
    // Solving the quadratic Bézier (1-t)²·start + 2t(1-t)·C + t²·end = best for C. E.g. start
    // (0,0), end (100,0), best (50,20), t 0.5: k = 0.5, C = ((50,20) - (25,0)) / 0.5 = (50,40).
    const double k = 2 * t * (1 - t);
    const QPointF control = (best - (1 - t) * (1 - t) * start - t * t * end) / k;
    // The control point is kept between 3.5% and 96.5% of the canvas, so a very strong bend is
    // flattened at the margins.
    return QPointF(std::clamp(control.x() / canvas.width(), 0.035, 0.965),
        std::clamp(control.y() / canvas.height(), 0.035, 0.965));
}

QSizeF PlacementLayer::clickSize(ShapeKind kind)
{
    switch (kind) {
    case ShapeKind::circle:
        return { 0.22, 0.22 };
    case ShapeKind::highlight:
        return { 0.34, 0.10 };
    default:
        return { 0.24, 0.18 };
    }
}

QRectF PlacementLayer::shapeRect(ShapeKind kind, QPointF start, QPointF current, QSizeF canvas)
{
    // Each extent is at least 2 points, so a tiny drag still gives a rectangle; a circle takes the
    // larger extent on both axes.
    double extentX = std::max(2.0, std::abs(current.x() - start.x()));
    double extentY = std::max(2.0, std::abs(current.y() - start.y()));
    if (kind == ShapeKind::circle)
        extentX = extentY = std::max(extentX, extentY);
    // A backward drag starts the extent before s. The origin is then clamped into [0, size -
    // extent], so an oversized square shifts inward instead of leaving the canvas. E.g. size 400,
    // s 350, extent 80 gives origin 320; an extent past size is cut to size at origin 0.
    const auto place = [](double s, double p, double extent, double size) {
        double origin = s <= p ? s : s - extent;
        origin = std::min(std::max(size - extent, 0.0), std::max(origin, 0.0));
        return std::pair { origin, std::min(size, extent) };
    };
    const auto [x, width] = place(start.x(), current.x(), extentX, canvas.width());
    const auto [y, height] = place(start.y(), current.y(), extentY, canvas.height());
    // A degenerate canvas gives an empty rectangle.
    if (!(canvas.width() > 0) || !(canvas.height() > 0))
        return {};
    return { x / canvas.width(), y / canvas.height(), width / canvas.width(), height / canvas.height() };
}

void PlacementLayer::paint(QPainter&, const CompositionLayout&) const
{
    // Clear: the layer only catches the pointer; what it draws is the new layer itself.
}

bool PlacementLayer::hitTest(QPointF, const CompositionLayout&) const
{
    // While a tool is set, every point hits, so this layer takes every press.
    return m_tool.has_value();
}

bool PlacementLayer::press(QPointF point, const CompositionLayout& layout)
{
    if (!m_tool)
        return false;
    // Leftover state from a press that never saw a release is dropped.
    reset();
    const QPointF start = clamped(point, layout);
    m_start = start;
    m_samples = { start };
    return true;
}

void PlacementLayer::move(QPointF point, const CompositionLayout& layout)
{
    if (!m_tool || !m_start)
        return;
    const QPointF current = clamped(point, layout);
    m_samples.append(current);
    // Below startDistance with no layer yet, only samples are gathered; once a layer exists, every
    // move updates it.
    if (!m_layerID && QLineF(*m_start, current).length() < startDistance)
        return;
    if (!m_layerID)
        begin(*m_start, canvasSize(layout));
    update(*m_start, current, canvasSize(layout));
}

void PlacementLayer::release(QPointF point, const CompositionLayout& layout)
{
    if (!m_tool || !m_start) {
        reset();
        return;
    }
    const QPointF end = clamped(point, layout);
    if (m_layerID)
        finish(*m_start, end, canvasSize(layout));
    else
        selectArrowAt(end, canvasSize(layout));
    reset();
}

void PlacementLayer::begin(QPointF start, QSizeF canvas)
{
    const QPointF u = unitPoint(start, canvas);
    // The arrow starts with both ends at the press point and no bend; the shape starts at 0.001 ×
    // 0.001 centred there.
    if (m_tool->isArrow())
        m_layerID = m_document.addArrow(u, u, std::nullopt);
    else
        m_layerID = m_document.addShape(*m_tool->shapeKind, QSizeF(0.001, 0.001), u);
    if (m_callbacks.textEditingEnded)
        m_callbacks.textEditingEnded();
    // The add selected the new layer; while it is drawn nothing is selected.
    m_document.setSelection(EditorSelection::none());
}

void PlacementLayer::update(QPointF start, QPointF current, QSizeF canvas)
{
    if (m_tool->isArrow()) {
        QList<ArrowLayer> arrows = m_document.arrows();
        // The layer is looked up by id in a copy of the list; if it is no longer in the document,
        // nothing is written.
        const auto it = std::ranges::find(arrows, *m_layerID, &ArrowLayer::id);
        if (it == arrows.end())
            return;
        it->end = unitPoint(current, canvas);
        m_document.setArrows(arrows);
        // The fit uses every sample since the press, so the bend follows the whole stroke so far.
        it->control = fitArrowCurve(m_samples, start, current, canvas);
        m_document.setArrows(arrows);
        return;
    }
    QList<ShapeLayer> shapes = m_document.shapes();
    const auto it = std::ranges::find(shapes, *m_layerID, &ShapeLayer::id);
    if (it == shapes.end())
        return;
    const QRectF rect = shapeRect(*m_tool->shapeKind, start, current, canvas);
    // The shape stores the unit rectangle's centre as its position and its size as its size.
    it->position = rect.center();
    m_document.setShapes(shapes);
    it->size = rect.size();
    m_document.setShapes(shapes);
}

void PlacementLayer::finish(QPointF start, QPointF end, QSizeF canvas)
{
    // Distance is measured straight from start to end, so a stroke that goes out and comes back
    // counts as short.
    const double travelled = QLineF(start, end).length();
    const QUuid id = *m_layerID;
    if (m_tool->isArrow()) {
        // An arrow that ends under startDistance from its start is deleted, and no callbacks run.
        if (travelled < startDistance) {
            QList<ArrowLayer> arrows = m_document.arrows();
            arrows.removeIf([&](const ArrowLayer& arrow) { return arrow.id == id; });
            m_document.setArrows(arrows);
            return;
        }
        if (m_callbacks.anchorChanged)
            m_callbacks.anchorChanged(unitPoint(start, canvas));
        if (m_callbacks.placementFinished)
            m_callbacks.placementFinished(EditorSelection::arrow(id));
        return;
    }
    if (travelled < shortShapeDrag) {
        QList<ShapeLayer> shapes = m_document.shapes();
        const auto it = std::ranges::find(shapes, id, &ShapeLayer::id);
        if (it != shapes.end()) {
            // Only the size is replaced; the position stays the centre set by the last update.
            it->size = clickSize(*m_tool->shapeKind);
            m_document.setShapes(shapes);
        }
    }
    if (m_callbacks.anchorChanged)
        m_callbacks.anchorChanged(unitPoint(end, canvas));
    if (m_callbacks.placementFinished)
        m_callbacks.placementFinished(EditorSelection::shape(id));
}

void PlacementLayer::selectArrowAt(QPointF point, QSizeF canvas)
{
    if (!m_tool->isArrow())
        return;
    const QPointF scale(canvas.width(), canvas.height());
    // Arrows are stored in unit canvas points; they are scaled back to canvas points to compare
    // with the click.
    const auto toCanvas = [&](QPointF unit) { return QPointF(unit.x() * scale.x(), unit.y() * scale.y()); };
    std::optional<QUuid> nearest;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const ArrowLayer& arrow : m_document.arrows()) {
        const QPointF a = toCanvas(arrow.start);
        const QPointF b = toCanvas(arrow.end);
        double distance = std::numeric_limits<double>::infinity();
        // Each arrow is sampled at 31 evenly spaced parameters, along its quadratic curve or its
        // straight line. The distance to the nearest sample stands for the distance to the arrow.
        for (int j = 0; j <= 30; ++j) {
            const double s = j / 30.0;
            const QPointF sample = arrow.control
                ? (1 - s) * (1 - s) * a + 2 * s * (1 - s) * toCanvas(*arrow.control) + s * s * b
                : a + s * (b - a);
            distance = std::min(distance, length(point - sample));
        }
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = arrow.id;
        }
    }
    // No arrows, or none within arrowPickDistance, clears the selection.
    const EditorSelection picked = nearest && nearestDistance <= arrowPickDistance
        ? EditorSelection::arrow(*nearest)
        : EditorSelection::none();
    m_document.setSelection(picked);
    // The callback runs only when an arrow was picked.
    if (!picked.isNone() && m_callbacks.existingElementSelected)
        m_callbacks.existingElementSelected(picked);
}

void PlacementLayer::reset()
{
    m_layerID.reset();
    m_start.reset();
    m_samples.clear();
}

} // namespace glimplet
