#pragma once

#include "editor/canvas/core/CanvasElement.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

namespace glimplet {

class EditorDocument;

// While covers are edited: outlines every cover the switches turn on (cyan when enabled, orange dashed when
// disabled), flips a cover on a click, and adds a hand-drawn cover when the user drags across the
// screenshot. The black covers themselves are burned into the preview elsewhere. Edits go through the
// document's redaction setter and always clear `reviewed`.
class RedactionCanvasOverlay final : public CanvasElement {
public:
    // A drag shorter than this is a click; a drawn cover must be at least this wide and high.
    static constexpr double minimumDrag = 3;

    struct Control {
        int region = 0; // index in the document's regions
        QRectF rect; // view points
        bool enabled = true;
        QString accessibleLabel;
    };

    explicit RedactionCanvasOverlay(EditorDocument& document);

    // The cover controls shown now, in region order.
    QList<Control> controls(const CompositionLayout& layout) const;
    // The cover being drawn, limited to the screenshot; nothing at rest.
    std::optional<QRectF> dragPreview(const CompositionLayout& layout) const;

    void paint(QPainter& painter, const CompositionLayout& layout) const override;
    bool hitTest(QPointF point, const CompositionLayout& layout) const override;
    bool press(QPointF point, const CompositionLayout& layout) override;
    void move(QPointF point, const CompositionLayout& layout) override;
    void release(QPointF point, const CompositionLayout& layout) override;

private:
    std::optional<int> controlAt(QPointF point, const CompositionLayout& layout) const;

    EditorDocument& m_document;
    std::optional<QPointF> m_start;
    std::optional<int> m_pressedControl;
    std::optional<QRectF> m_drag;
};

} // namespace glimplet
