#pragma once

#include "capture/service/DisplaySelectionController.h"

#include <QPointF>
#include <QPointer>
#include <functional>

namespace glimplet {

class DisplaySelectionView;

// The display picker on the desktop: a small floating panel, centred on the screen under the pointer,
// with one tile per display. With fewer than two displays it answers at once and shows nothing.
class QtDisplaySelectionController final : public DisplaySelectionController {
public:
    // `pointerLocation` gives the pointer in global points.
    explicit QtDisplaySelectionController(std::function<QPointF()> pointerLocation);
    ~QtDisplaySelectionController() override;

    DisplaySelectionView* panel() const;

protected:
    void showPicker(const std::vector<DisplaySelectionPreview>& previews) override;
    void removePicker() override;

private:
    std::function<QPointF()> m_pointerLocation;
    QPointer<DisplaySelectionView> m_panel;
};

} // namespace glimplet
