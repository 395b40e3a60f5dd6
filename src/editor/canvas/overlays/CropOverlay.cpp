/*
 * Draws the crop tool and turns pointer drags into new crop rectangles. The crop is held in unit
 * coordinates of the screenshot (0 to 1 on each axis): onScreen maps it into the image frame for
 * painting and hit testing, and unitDelta maps a pointer translation back. press records the
 * corner under the pointer, the start point and the crop at that moment. Once the pointer has gone
 * minimumDrag points, move rebuilds the whole rectangle from that origin with moved or resized and
 * writes it to the document. release runs one last move and clears the drag state. The aspect
 * ratio from setAspectRatio is read only for corner drags.
 */
#include "editor/canvas/overlays/CropOverlay.h"

#include "editor/canvas/core/CompositionLayout.h"
#include "editor/model/EditorDocument.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

namespace glimplet {

namespace {

// paint draws the handles in this order, so later ones sit on top; handleAt walks the list
// backwards so that, where handles overlap, the one drawn on top wins.
constexpr std::array corners { CropCorner::topLeft, CropCorner::topRight, CropCorner::bottomLeft,
    CropCorner::bottomRight };

// A side of 0.001 or less divides as 0.001.
double side(double value)
{
    // Keeps the divisions in resized finite when a width or height has collapsed to zero, instead
    // of producing infinity or NaN.
    return value > 0.001 ? value : 0.001;
}

// Converts a translation in canvas points to fractions of the screenshot, e.g. 50 points over a
// 500-point-wide frame gives 0.1. A frame under one point wide divides by 1, so a zero-sized frame
// never divides by zero.
QSizeF unitDelta(QSizeF translation, const QRectF& imageFrame)
{
    return { translation.width() / std::max(1.0, imageFrame.width()),
        translation.height() / std::max(1.0, imageFrame.height()) };
}

QPainterPath roundedCrop(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

CropOverlay::CropOverlay(EditorDocument& document)
    : m_document(document)
{ }

bool CropOverlay::appliesTo(const EditorDocument& document)
{
    return document.selection() == EditorSelection::crop();
}

QRectF CropOverlay::moved(const QRectF& origin, QSizeF translation, const QRectF& imageFrame)
{
    const QSizeF d = unitDelta(translation, imageFrame);
    // The origin is clamped into [0, 1 - width], so the crop slides along the screenshot's edge
    // instead of leaving it. E.g. x 0.7, width 0.3, dx 0.1 gives 0.8, clamped back to 0.7.
    const double x = std::min(std::max(0.0, origin.x() + d.width()), 1 - origin.width());
    const double y = std::min(std::max(0.0, origin.y() + d.height()), 1 - origin.height());
    return { x, y, origin.width(), origin.height() };
}

QRectF CropOverlay::resized(const QRectF& o, CropCorner corner, QSizeF translation, const QRectF& imageFrame,
    std::optional<double> aspectRatio)
{
    const QSizeF d = unitDelta(translation, imageFrame);
    const double dx = d.width();
    const double dy = d.height();
    const bool left = corner == CropCorner::topLeft || corner == CropCorner::bottomLeft;
    const bool top = corner == CropCorner::topLeft || corner == CropCorner::topRight;
    // Free resize: the dragged corner's edges move, each kept inside the screenshot and the minimum away
    // from the opposite edge.
    double minX = o.left();
    double maxX = o.right();
    double minY = o.top();
    double maxY = o.bottom();
    // Only the edges of the dragged corner move. E.g. dragging topLeft with left 0.2, right 0.6
    // and dx 0.5 gives 0.7, capped at 0.6 - 0.12 = 0.48.
    if (left)
        minX = std::min(std::max(0.0, o.left() + dx), o.right() - minimumSide);
    else
        maxX = std::max(std::min(o.right() + dx, 1.0), o.left() + minimumSide);
    if (top)
        minY = std::min(std::max(0.0, o.top() + dy), o.bottom() - minimumSide);
    else
        maxY = std::max(std::min(o.bottom() + dy, 1.0), o.top() + minimumSide);
    const QRectF free(QPointF(minX, minY), QPointF(maxX, maxY));
    // The negated comparison also sends a NaN ratio down the free path.
    if (!aspectRatio || !(*aspectRatio > 0))
        return free;

    // Held ratio: the opposite corner is the anchor; the axis dragged further sets the size.
    const double r = *aspectRatio;
    const QPointF anchor(left ? free.right() : free.left(), top ? free.bottom() : free.top());
    double w = 0;
    double h = 0;
    // Both branches set h = w / r, so before any clamping w / h equals the ratio exactly. Only the
    // source differs: the free width, or the free height times r.
    if (std::abs(dx) >= std::abs(dy)) {
        w = free.width();
        h = w / r;
    } else {
        w = free.height() * r;
        h = w / r;
    }
    // The room is the space between the anchor and the screenshot edge that the crop grows
    // towards.
    const double roomX = left ? anchor.x() : 1 - anchor.x();
    const double roomY = top ? anchor.y() : 1 - anchor.y();
    // k shrinks both sides by the same factor, so the ratio survives the fit; it is capped at 1
    // and never enlarges. E.g. roomX 0.9, roomY 0.5, w 1.2, h 0.6 gives k = 0.75, so w 0.9 and h
    // 0.45.
    const double k = std::min({ 1.0, roomX / side(w), roomY / side(h) });
    w *= k;
    h *= k;
    // t is the factor that lifts the shorter side to minimumSide; it only applies when some side
    // is at or below the minimum. E.g. w 0.16, h 0.08 gives t = 1.5, so w 0.24 and h 0.12.
    const double t = std::max(minimumSide / side(w), minimumSide / side(h));
    if (t >= 1) {
        w *= t;
        h *= t;
    }
    // At the screenshot's edge the bounds and the minimum win over the ratio.
    w = std::min(w, roomX);
    h = std::min(h, roomY);
    // The rectangle extends from the anchor towards the dragged corner: for a left or top corner
    // its origin lies w or h before the anchor.
    return { left ? anchor.x() - w : anchor.x(), top ? anchor.y() - h : anchor.y(), w, h };
}

QRectF CropOverlay::onScreen(const QRectF& crop, const QRectF& imageFrame)
{
    // E.g. the crop (0.25, 0, 0.5, 1) in the frame (100, 50, 400, 300) becomes (200, 50, 200,
    // 300).
    return { imageFrame.left() + crop.left() * imageFrame.width(),
        imageFrame.top() + crop.top() * imageFrame.height(), crop.width() * imageFrame.width(),
        crop.height() * imageFrame.height() };
}

QPointF CropOverlay::cornerPoint(const QRectF& rect, CropCorner corner)
{
    switch (corner) {
    case CropCorner::topLeft:
        return rect.topLeft();
    case CropCorner::topRight:
        return rect.topRight();
    case CropCorner::bottomLeft:
        return rect.bottomLeft();
    case CropCorner::bottomRight:
        return rect.bottomRight();
    }
    // Reached only by a value outside the four corners; it returns the origin.
    return {};
}

void CropOverlay::paint(QPainter& painter, const CompositionLayout& layout) const
{
    const QRectF frame = layout.imageFrame;
    const QRectF crop = onScreen(m_document.cropRect(), frame);
    const double radius = layout.cornerRadius;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the screenshot outside the crop is darkened, not the padding around it.
    QPainterPath dimming;
    // With odd-even filling, the rounded crop inside the frame's rectangle becomes a hole, so the
    // fill covers only the frame minus the crop.
    dimming.setFillRule(Qt::OddEvenFill);
    dimming.addRect(frame);
    dimming.addPath(roundedCrop(crop, radius));
    painter.fillPath(dimming, QColor::fromRgbF(0, 0, 0, float(dimmingOpacity)));

    QPen outline(Qt::white, 2, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Dash lengths are in pen widths, so with width 2 this gives 7-point dashes and 4-point gaps.
    outline.setDashPattern({ 7.0 / 2, 4.0 / 2 }); // in pen widths
    outline.setMiterLimit(10);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedCrop(crop, radius));

    // The handles: white rounded squares ringed in orange, on a soft shadow.
    for (CropCorner corner : corners) {
        const QPointF c = cornerPoint(crop, corner);
        const QRectF square(c - QPointF(handleSide / 2, handleSide / 2), QSizeF(handleSide, handleSide));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 40));
        // The shadow is the square shifted down 1 point and grown 1.5 points on each side.
        painter.drawRoundedRect(square.translated(0, 1).adjusted(-1.5, -1.5, 1.5, 1.5), 5, 5);
        painter.setBrush(Qt::white);
        painter.setPen(QPen(QColor(255, 149, 0), 3));
        painter.drawRoundedRect(square, 4, 4);
    }
    painter.restore();
}

std::optional<CropCorner> CropOverlay::handleAt(QPointF point, const CompositionLayout& layout) const
{
    const QRectF crop = onScreen(m_document.cropRect(), layout.imageFrame);
    for (auto it = corners.rbegin(); it != corners.rend(); ++it) {
        const QPointF c = cornerPoint(crop, *it);
        // The hit area is the drawn square's own bounds; the orange ring's outer half-stroke does
        // not count.
        if (std::abs(point.x() - c.x()) <= handleSide / 2 && std::abs(point.y() - c.y()) <= handleSide / 2)
            return *it;
    }
    return std::nullopt;
}

bool CropOverlay::insideCrop(QPointF point, const CompositionLayout& layout) const
{
    const QRectF crop = onScreen(m_document.cropRect(), layout.imageFrame);
    // The test uses the rounded path, so points in the rounded-off corners do not move the crop.
    return roundedCrop(crop, layout.cornerRadius).contains(point);
}

bool CropOverlay::hitTest(QPointF point, const CompositionLayout& layout) const
{
    return handleAt(point, layout).has_value() || insideCrop(point, layout);
}

bool CropOverlay::press(QPointF point, const CompositionLayout& layout)
{
    // A press that is neither on a handle nor inside the crop returns false and does not start a
    // drag. The origin is saved so each move recomputes from it, never from the previous step.
    m_corner = handleAt(point, layout);
    m_pressed = m_corner || insideCrop(point, layout);
    m_start = point;
    m_origin = m_document.cropRect();
    m_dragging = false;
    return m_pressed;
}

void CropOverlay::move(QPointF point, const CompositionLayout& layout)
{
    if (!m_pressed)
        return;
    // Once dragging has begun the threshold no longer applies, so coming back within 10 points of
    // the start still updates the crop.
    if (!m_dragging && QLineF(m_start, point).length() < minimumDrag)
        return; // a click changes nothing
    m_dragging = true;
    const QSizeF translation(point.x() - m_start.x(), point.y() - m_start.y());
    m_document.setCropRect(m_corner
            ? resized(m_origin, *m_corner, translation, layout.imageFrame, m_aspectRatio)
            : moved(m_origin, translation, layout.imageFrame));
}

void CropOverlay::release(QPointF point, const CompositionLayout& layout)
{
    // The release point gets one last move, so a plain click, never past the threshold, writes
    // nothing.
    move(point, layout);
    m_pressed = false;
    m_corner.reset();
    m_dragging = false;
}

QString CropOverlay::toolTipAt(QPointF point, const CompositionLayout& layout) const
{
    // The handles lie in front of the move area.
    if (handleAt(point, layout))
        return QStringLiteral("Drag to crop");
    if (insideCrop(point, layout))
        return QStringLiteral("Drag to move the crop");
    return {};
}

} // namespace glimplet
