#pragma once

#include "capture/service/DisplaySelectionPreview.h"

#include <QCoroTask>
#include <memory>
#include <optional>
#include <vector>

namespace glimplet {

// The display picker: a panel with one preview tile per display.
//
// choose() waits until finish() gives the answer: a display the user picked, or nothing when the picker was
// cancelled or the capture service ended it. A subclass shows the panel and calls finish() from its tiles
// and keys. Whoever awaits choose() keeps the controller alive until it returns.
class DisplaySelectionController {
public:
    DisplaySelectionController() = default;
    DisplaySelectionController(const DisplaySelectionController&) = delete;
    DisplaySelectionController& operator=(const DisplaySelectionController&) = delete;
    virtual ~DisplaySelectionController();

    // An earlier choice still waiting ends with no display.
    QCoro::Task<std::optional<quint32>> choose(std::vector<DisplaySelectionPreview> previews);

    // Orders out and drops the panel; when a choice is waiting, it returns `displayID`.
    void finish(std::optional<quint32> displayID);

    bool isChoosing() const { return m_waiter != nullptr; }

protected:
    virtual void showPicker(const std::vector<DisplaySelectionPreview>& previews) = 0;
    // Must not call finish().
    virtual void removePicker() = 0;

private:
    struct Waiter;
    void resolve(std::optional<quint32> displayID);

    std::shared_ptr<Waiter> m_waiter;
};

} // namespace glimplet
