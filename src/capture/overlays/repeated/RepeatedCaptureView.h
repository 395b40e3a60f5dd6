#pragma once

#include "capture/service/RepeatedCaptureModel.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace glimplet {

class ScreenshotStackPreview;

// The repeated-capture panel's content, 292 × 180 points: how many shots were taken, a fanned preview of
// the latest ones, "Take screenshot" and "Done", and a status line with the last error. Dragging it by
// anything that is not a button moves its window.
class RepeatedCaptureView final : public QWidget {
    Q_OBJECT
public:
    RepeatedCaptureView(RepeatedCaptureModel& model, std::function<void()> onCapture,
        std::function<void()> onDone, QWidget* parent = nullptr);

    QLabel* header() const { return m_header; }
    QLabel* status() const { return m_status; }
    QPushButton* captureButton() const { return m_capture; }
    QPushButton* doneButton() const { return m_done; }
    ScreenshotStackPreview* preview() const { return m_preview; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();

    QPointer<RepeatedCaptureModel> m_model;
    QLabel* m_header = nullptr;
    ScreenshotStackPreview* m_preview = nullptr;
    QPushButton* m_capture = nullptr;
    QPushButton* m_done = nullptr;
    QLabel* m_status = nullptr;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace glimplet
