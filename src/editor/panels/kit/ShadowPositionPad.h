#pragma once

#include "editor/panels/kit/BoundControl.h"
#include "editor/panels/kit/ShadowPadModel.h"

class QLabel;
class QToolButton;

namespace glimplet {

// The square where the shadow's miniature is dragged into place (a press already moves it, a double click
// centres it), over a line with the offsets and a centring button.
class ShadowPadSurface final : public QWidget {
    Q_OBJECT
public:
    ShadowPadSurface(ShadowPadModel& model, Binding<ScreenshotShadow> shadow);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ShadowPadModel& m_model;
    Binding<ScreenshotShadow> m_shadow;
};

class ShadowPositionPad final : public BoundControl {
    Q_OBJECT
public:
    ShadowPositionPad(Binding<ScreenshotShadow> shadow, double side, double range, QWidget* parent = nullptr);

    void refresh() override;

    ShadowPadModel& model() { return m_model; }
    ShadowPadSurface* surface() const { return m_surface; }
    QString readoutText() const;
    QToolButton* centreButton() const { return m_centre; }

private:
    Binding<ScreenshotShadow> m_shadow;
    ShadowPadModel m_model;
    ShadowPadSurface* m_surface = nullptr;
    QLabel* m_readout = nullptr;
    QToolButton* m_centre = nullptr;
};

} // namespace glimplet
