#pragma once

#include "capture/overlays/area/AreaSelectionModel.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

namespace glimplet {

class AlertPresenter;

// The area selector's overlay on one display: a full-screen window above everything that dims the display
// and lets the user drag, move and confirm an area. What it decides lives in its model; the widget turns
// Qt's events into the model's y-up view space and draws the model's state.
class AreaSelectionView final : public QWidget {
    Q_OBJECT
public:
    // Alerts go to `alerts`; they are run with the keyboard let go, so their fields can be typed in.
    explicit AreaSelectionView(AlertPresenter& alerts, QWidget* parent = nullptr);
    ~AreaSelectionView() override;

    AreaSelectionModel& model() { return m_model; }
    const AreaSelectionModel& model() const { return m_model; }

    // The display as it looked before the overlay opened, drawn under the dimming where windows cannot be
    // see-through; without one the overlay is translucent.
    void setBackdrop(QImage backdrop);
    bool hasBackdrop() const { return !m_backdrop.isNull(); }

    // The display's still picture for the magnifier and smart snap, or none when it could not be taken.
    void setPreviewImage(std::optional<QImage> image);

    // Takes the keys: raised, focused, and the keyboard held (a window the window manager does not manage
    // gets no focus otherwise).
    void becomeKey();
    bool holdsKeyboard() const;
    // Lets the keyboard go.
    void resignKey();

    // The model's y-up view space from the widget's own coordinates, and back.
    QPointF toViewSpace(QPointF widgetPoint) const;
    QRectF toWidget(const QRectF& viewRect) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class KeyboardFreeAlerts;

    void tryGrabKeyboard();
    void syncBounds();
    void drawDimming(QPainter& painter);
    void drawSelection(QPainter& painter);
    void drawInstruction(QPainter& painter);
    void drawSizeBadge(QPainter& painter);
    void drawAspectBar(QPainter& painter);
    void drawPrecisionOverlay(QPainter& painter);
    void drawMagnifier(QPainter& painter, QPointF point);
    void drawHUDButton(QPainter& painter, const QString& title, const QColor& fill, const QRectF& viewRect);

    AreaSelectionModel m_model;
    QImage m_backdrop;
    std::unique_ptr<KeyboardFreeAlerts> m_alerts;
    QTimer m_grabRetry;
    int m_grabAttempts = 0;
};

} // namespace glimplet
