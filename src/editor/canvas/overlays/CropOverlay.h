#pragma once

#include "editor/canvas/core/CanvasElement.h"
#include "editor/model/CropCorner.h"

#include <QRectF>
#include <QSizeF>
#include <optional>

class QPainterPath;

namespace glimplet {

class EditorDocument;

// The crop tool on the canvas: the screenshot outside the crop rectangle dimmed, a dashed white outline,
// the inside of the rectangle moves the crop and a square handle on each corner resizes it, free or held
// to an aspect ratio (unit width ÷ unit height). A drag starts after 10 points and every step is computed
// from the rectangle at the drag's start and the whole translation, never cumulatively; each step writes
// the document's crop rectangle once. The crop stays inside the screenshot and at least 0.12 of it.
class CropOverlay final : public CanvasElement {
public:
    static constexpr double minimumSide = 0.12;
    static constexpr double dimmingOpacity = 0.52;
    static constexpr double minimumDrag = 10;
    static constexpr double handleSide = 18;

    explicit CropOverlay(EditorDocument& document);

    // Whether the overlay belongs on an interactive canvas in this state (the crop tool is open).
    static bool appliesTo(const EditorDocument& document);

    // The crop moved by `translation` points over a screenshot drawn in `imageFrame`; its size stays.
    static QRectF moved(const QRectF& origin, QSizeF translation, const QRectF& imageFrame);
    // The crop resized by dragging `corner` by `translation` points; the opposite corner stays. A ratio
    // of none, zero or less resizes freely.
    static QRectF resized(const QRectF& origin, CropCorner corner, QSizeF translation,
        const QRectF& imageFrame, std::optional<double> aspectRatio);
    // The crop rectangle in canvas points.
    static QRectF onScreen(const QRectF& crop, const QRectF& imageFrame);
    static QPointF cornerPoint(const QRectF& rect, CropCorner corner);

    void setAspectRatio(std::optional<double> ratio) { m_aspectRatio = ratio; }
    std::optional<double> aspectRatio() const { return m_aspectRatio; }

    void paint(QPainter& painter, const CompositionLayout& layout) const override;
    bool hitTest(QPointF point, const CompositionLayout& layout) const override;
    bool press(QPointF point, const CompositionLayout& layout) override;
    void move(QPointF point, const CompositionLayout& layout) override;
    void release(QPointF point, const CompositionLayout& layout) override;
    QString toolTipAt(QPointF point, const CompositionLayout& layout) const override;

private:
    // The handle under `point`, topmost first.
    std::optional<CropCorner> handleAt(QPointF point, const CompositionLayout& layout) const;
    bool insideCrop(QPointF point, const CompositionLayout& layout) const;

    EditorDocument& m_document;
    std::optional<double> m_aspectRatio;
    // The drag in progress: which handle (none: the move area), where it began and the crop then.
    bool m_pressed = false;
    std::optional<CropCorner> m_corner;
    QPointF m_start;
    QRectF m_origin;
    bool m_dragging = false;
};

} // namespace glimplet
