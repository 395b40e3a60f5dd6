#pragma once

#include <QRectF>
#include <QWidget>

namespace glimplet {

// The click-through overlay of a scrolling capture over one display: the display dimmed, the captured area
// left clear and outlined in blue. The outline runs just outside the area, so the overlay never covers
// what is captured. Without a compositing manager, dimming would paint the display black; the overlay then
// shows only the outline.
class ScrollCaptureFocusView final : public QWidget {
public:
    // `highlightedRect` in the view's own coordinates (y down).
    ScrollCaptureFocusView(const QRectF& highlightedRect, bool dims, QWidget* parent = nullptr);

    QRectF highlightedRect() const { return m_highlightedRect; }
    bool dims() const { return m_dims; }
    // The part of the view that the window consists of: never the highlighted area.
    QRegion visibleRegion() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF m_highlightedRect;
    bool m_dims = true;
};

} // namespace glimplet
