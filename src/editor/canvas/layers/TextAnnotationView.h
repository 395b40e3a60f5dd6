#pragma once

#include "editor/canvas/layers/LayerView.h"
#include "editor/model/TextLayer.h"

#include <QColor>
#include <QFont>
#include <QStringList>

namespace glimplet {

// One text note: bold text on a rounded, tinted box with a soft shadow, centred on its position. A drag
// past 10 points puts the box's centre under the pointer (clamped to 0.04…0.96); Alt seen during the drag
// leaves a copy where the text was at that moment. A double click opens the canvas's inline editor.
class TextAnnotationView final : public LayerView<TextLayer> {
public:
    static constexpr double dragDistance = 10;
    static inline const QString emptyHint = QStringLiteral("Double-click to type");
    static inline const QString committedEmpty = QStringLiteral("Add your note");

    // Where and how a note is drawn.
    struct Metrics {
        QFont font;
        QStringList lines;
        QRectF box; // the padded box
        double padding = 0;
        double cornerRadius = 0;
        QColor foreground;
        QColor background;
    };

    using LayerView::LayerView;

    static Metrics metrics(const TextLayer& layer, const CompositionLayout& layout);
    // The text a finished edit keeps: a blank text becomes the hint to add a note, anything else stays.
    static QString committedText(const QString& text);
    // The centre after a drag to the canvas point `point`.
    static std::optional<QPointF> dragged(QPointF point, const CompositionLayout& layout);

    bool editing() const;

    void paint(QPainter& painter, const CompositionLayout& layout) const override;
    bool hitTest(QPointF point, const CompositionLayout& layout) const override;
    bool press(QPointF point, const CompositionLayout& layout) override;
    void move(QPointF point, const CompositionLayout& layout) override;
    void release(QPointF point, const CompositionLayout& layout) override;
    bool doubleClick(QPointF point, const CompositionLayout& layout) override;
    QRectF bounds(const CompositionLayout& layout) const override;

private:
    DragTracker m_tracker;
    bool m_pressed = false;
};

} // namespace glimplet
