#pragma once

#include <QWidget>

namespace glimplet {

// The creation window's three-step indicator: one bar per step, blue up to the current step and faint
// after it. Each bar tells assistive tools its step and whether it is complete, current or upcoming.
class CharacterCreationProgress final : public QWidget {
    Q_OBJECT
public:
    explicit CharacterCreationProgress(int step, QWidget* parent = nullptr);

    int step() const { return m_step; }

private:
    int m_step;
};

} // namespace glimplet
