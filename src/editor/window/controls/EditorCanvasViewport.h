#pragma once

#include "editor/window/controls/CanvasViewportMath.h"

#include <QAbstractScrollArea>
#include <optional>

namespace glimplet {

// The scrollable, zoomable frame around the editor's canvas. It hosts the content widget at the size the
// zoom gives it (plus the 28-point margin on every side) on a page at least as large as the visible area,
// centred when smaller and scrollable when larger. It reports the fit zoom whenever that changes (later,
// from the event loop, never inside a layout), applies the zoom the host asks for clamped to the range of
// the fit, keeps the content under the centre (or under the pointer) steady when the scale changes, and
// turns pinches and Ctrl+wheel into zoom requests anchored under the pointer. A host zoom outside the
// range is never written back; it is clamped again on every pass. Main thread only.
class EditorCanvasViewport final : public QAbstractScrollArea {
    Q_OBJECT
public:
    // A Ctrl+wheel notch zooms by the same factor as a zoom step.
    static constexpr double wheelNotchFactor = 1.25;

    explicit EditorCanvasViewport(QWidget* content, QWidget* parent = nullptr);

    // The host's values, applied at once (cheap when nothing changed). `zoom` absent means fit.
    void setCanvas(QSizeF logicalSize, double nativeScale, std::optional<double> zoom);
    // Re-applies the zoom; `anchor` is a point of the visible area, absent for its centre.
    void applyZoom(std::optional<QPointF> anchor = std::nullopt);
    // One pinch step of `magnification` around `anchor` (a point of the visible area); reports the result
    // through `pinched`.
    void pinch(double magnification, QPointF anchor);

    QWidget& page() const { return *m_page; }
    QWidget& content() const { return *m_content; }
    double scale() const { return m_frame.scale; }
    std::optional<double> requestedZoom() const { return m_requestedZoom; }
    QSizeF visibleSize() const;
    QPointF scrollOrigin() const;

Q_SIGNALS:
    // The zoom at which the whole canvas fits, each time it changes.
    void fitChanged(double fit);
    // The zoom a pinch or Ctrl+wheel asks for; absent: back to fit.
    void pinched(std::optional<double> zoom);

protected:
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool handleGesture(QEvent* event, QWidget* receiver);
    void reportFit(double fit);

    QWidget* m_page = nullptr;
    QWidget* m_content = nullptr;
    QSizeF m_logicalSize { 1, 1 };
    double m_nativeScale = 1;
    std::optional<double> m_requestedZoom;
    CanvasViewportMath::Frame m_frame;
    std::optional<double> m_reportedFit;
    bool m_applying = false;
};

} // namespace glimplet
