#pragma once

#include "core/Binding.h"
#include "editor/panels/kit/BoundControl.h"

#include <QAbstractButton>

namespace glimplet {

// The sliding on/off knob of a switch.
class SwitchKnob final : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchKnob(QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 34, 20 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A titled switch: the title, then the knob at the trailing edge. Turning it writes the new value once.
class Switch final : public BoundControl {
    Q_OBJECT
public:
    Switch(const QString& title, Binding<bool> on, QWidget* parent = nullptr);

    void refresh() override;

    void toggle();
    bool isShownOn() const;
    SwitchKnob* knob() const { return m_knob; }

private:
    Binding<bool> m_on;
    SwitchKnob* m_knob = nullptr;
};

} // namespace glimplet
