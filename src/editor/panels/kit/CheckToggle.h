#pragma once

#include "core/Binding.h"
#include "editor/panels/kit/BoundControl.h"

class QCheckBox;

namespace glimplet {

// A toggle in the desktop's default look, a check box with its title beside it (where a sliding switch
// would say more than the setting needs). Checking it writes the new value once.
class CheckToggle final : public BoundControl {
    Q_OBJECT
public:
    CheckToggle(const QString& title, Binding<bool> on, QWidget* parent = nullptr);

    void refresh() override;

    void toggle();
    bool isShownOn() const;
    QCheckBox* box() const { return m_box; }

private:
    Binding<bool> m_on;
    QCheckBox* m_box = nullptr;
};

} // namespace glimplet
