#pragma once

#include "editor/canvas/core/CanvasHandle.h"
#include "editor/canvas/layers/LayerView.h"
#include "editor/model/StickerLayer.h"

#include <QImage>

namespace glimplet {

// One sticker: its image fitted in an s × s square (s its size times the canvas's shorter side), or its
// emoji at point size s, turned by its rotation. Selected, a dashed ring, a resize handle (horizontal
// travel only, 0.06…0.6) and a rotate handle. A move past 2 points follows the pointer's travel and keeps
// the centre within 0.02…0.98; Alt at its start leaves a copy.
class StickerLayerView final : public LayerView<StickerLayer> {
public:
    static constexpr double moveDistance = 2;
    static constexpr double resizeHandleDiameter = 25;
    static constexpr double handleOffset = 7;

    enum class Part { body, resize, rotate };

    using LayerView::LayerView;

    // The unrotated frame of the sticker's content.
    QRectF frame(const StickerLayer& layer, const CompositionLayout& layout) const;
    static QPointF resizeHandleCenter(const QRectF& frame);
    static CanvasHandle rotateHandle(const QRectF& frame);
    static double resized(double origin, double horizontalTravel, double shorterSide);
    // The rotation after turning about `center` from the pointer angle `startAngle` (degrees) to `point`;
    // not normalised, so one drag stays within a turn of where it began.
    static double rotated(double origin, double startAngle, QPointF center, QPointF point);
    static double pointerAngle(QPointF center, QPointF point);

    void paint(QPainter& painter, const CompositionLayout& layout) const override;
    bool hitTest(QPointF point, const CompositionLayout& layout) const override;
    bool hitsHandle(QPointF point, const CompositionLayout& layout) const override;
    bool press(QPointF point, const CompositionLayout& layout) override;
    void move(QPointF point, const CompositionLayout& layout) override;
    void release(QPointF point, const CompositionLayout& layout) override;
    QRectF bounds(const CompositionLayout& layout) const override;

private:
    const QImage& image(const StickerLayer& layer) const;
    std::optional<Part> handleAt(QPointF point, const CompositionLayout& layout) const;

    std::optional<Part> m_drag;
    DragTracker m_tracker;
    QPointF m_dragOrigin;
    double m_resizeOrigin = 0;
    double m_rotationOrigin = 0;
    double m_rotationStartAngle = 0;
    // The decoded image, kept with the bytes it came from (decoding is the costly part of a repaint).
    mutable QByteArray m_imageBytes;
    mutable QImage m_image;
};

} // namespace glimplet
