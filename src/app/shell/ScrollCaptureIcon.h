#pragma once

#include <QWidget>

namespace glimplet {

// The scrolling-capture glyph (23 × 23): a page outline with a round down-arrow badge over its lower-right
// corner.
class ScrollCaptureIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 23;

    explicit ScrollCaptureIcon(QWidget* parent = nullptr);

    // Draws the glyph centred in `rect` (scaled when the rectangle is not 23 points) in `color`, with the
    // badge on `badgeBackground`.
    static void paint(QPainter& painter, const QRectF& rect, const QColor& color, const QColor& badgeBackground,
        qreal devicePixelRatio);

    QSize sizeHint() const override { return { kSide, kSide }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace glimplet
