#pragma once

#include <QWidget>

class QVariantAnimation;

namespace glimplet {

// The countdown's content: a very large number over the middle of the screen with "Screenshot in…" and
// "Esc to cancel" below it. Each new number springs in from one and a half times its size while the
// captions fade up with it. Clicks pass through it.
//
// Without a compositing manager the window is cut to the shape of its texts, so the desktop around them
// stays visible.
class CountdownOverlayView final : public QWidget {
    Q_OBJECT
public:
    explicit CountdownOverlayView(QWidget* parent = nullptr);

    int count() const { return m_count; }
    // Shows `count`; a change runs the pulse.
    void setCount(int count);

    qreal scale() const { return m_scale; }
    qreal opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pulse();
    void setPulseProgress(qreal progress);
    void updateShape();
    QPainterPath textPath(qreal scale) const;

    int m_count = 3;
    qreal m_scale = 1.5;
    qreal m_opacity = 0;
    QVariantAnimation* m_animation;
};

} // namespace glimplet
