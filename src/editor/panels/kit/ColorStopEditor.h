#pragma once

#include "editor/panels/kit/BoundControl.h"
#include "editor/panels/kit/ColorStopModel.h"

#include <algorithm>

class QToolButton;

namespace glimplet {

class ColorWell;
class ColorStopEditor;

// The gradient bar of the stop editor: the stops' gradient with one round handle per stop. A click on the
// bar adds a stop there; pressing a handle selects it and dragging moves it.
class ColorStopBar final : public QWidget {
    Q_OBJECT
public:
    ColorStopBar(ColorStopEditor& editor, double handleSize);
    QSize sizeHint() const override { return { 200, 24 }; }
    // The stop whose handle lies under `point` (the one drawn last wins), if any.
    std::optional<QUuid> handleAt(QPointF point) const;
    // The bar runs between half a handle in from either side, so the end handles show whole.
    double inset() const { return m_handleSize / 2; }
    double barWidth() const { return std::max(0.0, width() - m_handleSize); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ColorStopEditor& m_editor;
    double m_handleSize;
    std::optional<QUuid> m_dragged;
};

// Edits a bound list of gradient colour stops: the gradient bar over a row with the selected stop's colour
// well, "Stop color" and the add and remove buttons. The first time it shows it selects the lowest stop.
class ColorStopEditor final : public BoundControl {
    Q_OBJECT
public:
    ColorStopEditor(
        Binding<QList<ColorStop>> stops, int maximumStops, double handleSize, QWidget* parent = nullptr);

    void refresh() override;
    // Drops the selection; the next time the editor shows it selects the lowest stop again.
    void forgetSelection();

    ColorStopModel& model() { return m_model; }
    ColorStopBar* bar() const { return m_bar; }
    ColorWell* well() const { return m_well; }
    QToolButton* addButton() const { return m_add; }
    QToolButton* removeButton() const { return m_remove; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ColorStopModel m_model;
    ColorStopBar* m_bar = nullptr;
    ColorWell* m_well = nullptr;
    QToolButton* m_add = nullptr;
    QToolButton* m_remove = nullptr;
    bool m_shown = false;
};

} // namespace glimplet
