#pragma once

#include "editor/canvas/core/CanvasElement.h"
#include "editor/canvas/core/CanvasHandle.h"
#include "editor/model/ImageAdjustments.h"

#include <QList>
#include <QRectF>
#include <optional>

namespace glimplet {

class EditorDocument;

// The focus of a radial or tilt blur over the screenshot: its dashed outline and the handles that move the
// focus, resize it (0.1 to 0.8 of the shorter side) and, for the tilt band, rotate it. Each move past the
// drag distance writes one field of the document's image adjustments.
class BlurFocusControls final : public CanvasElement {
public:
    static constexpr double minimumDrag = 10;
    static constexpr double rotateHandleDistance = 28; // above the focus edge
    static constexpr double minimumFocus = 0.1;
    static constexpr double maximumFocus = 0.8;

    explicit BlurFocusControls(EditorDocument& document);

    // Whether the controls belong on an interactive canvas in this state (not while cropping).
    static bool appliesTo(const EditorDocument& document);

    // The handles at `imageFrame`, bottom to top: rotate (tilt only), move, resize.
    static QList<CanvasHandle> handles(const ImageAdjustments& adjustments, const QRectF& imageFrame);

    // The field a drag of a handle to `point` writes, with `center` the focus centre at the drag's start.
    static ImageAdjustments rotated(ImageAdjustments adjustments, QPointF center, QPointF point);
    static ImageAdjustments moved(ImageAdjustments adjustments, const QRectF& imageFrame, QPointF point);
    static ImageAdjustments resized(
        ImageAdjustments adjustments, const QRectF& imageFrame, QPointF center, QPointF point);

    void paint(QPainter& painter, const CompositionLayout& layout) const override;
    bool hitTest(QPointF point, const CompositionLayout& layout) const override;
    bool press(QPointF point, const CompositionLayout& layout) override;
    void move(QPointF point, const CompositionLayout& layout) override;
    void release(QPointF point, const CompositionLayout& layout) override;

private:
    std::optional<CanvasHandle::Glyph> handleAt(QPointF point, const QRectF& imageFrame) const;

    EditorDocument& m_document;
    std::optional<CanvasHandle::Glyph> m_dragged;
    QPointF m_start;
    QPointF m_center;
    bool m_moving = false;
};

} // namespace glimplet
