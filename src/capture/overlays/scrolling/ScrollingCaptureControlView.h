#pragma once

#include "capture/overlays/scrolling/ScrollingCaptureModel.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace glimplet {

class ScrollPreviewIcon;

// The scrolling capture's floating panel: title and status by phase, the live preview with the height so
// far, and the one action of the phase (Cancel before capturing starts, Finish while capturing). Dragging
// the card's background moves it. It follows `model` until either goes.
class ScrollingCaptureControlView final : public QWidget {
public:
    ScrollingCaptureControlView(ScrollingCaptureModel* model, std::function<void()> onFinish,
        std::function<void()> onCancel, QWidget* parent = nullptr);

    QPushButton* finishButton() const { return m_finish; }
    QPushButton* cancelButton() const { return m_cancel; }
    QString titleText() const;
    QString statusText() const;
    QString bottomText() const;
    bool isShowingProgress() const;
    ScrollPreviewIcon* icon() const { return m_icon; }
    QWidget* previewArea() const { return m_preview; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    QPointer<ScrollingCaptureModel> m_model;
    std::function<void()> m_onFinish;
    std::function<void()> m_onCancel;
    ScrollPreviewIcon* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_preview = nullptr;
    QLabel* m_bottomStatus = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_finish = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_stitching = nullptr;
    QHBoxLayout* m_bottomRow = nullptr;
};

} // namespace glimplet
