#include "capture/service/DisplaySelectionController.h"

#include <coroutine>
#include <utility>

namespace glimplet {

struct DisplaySelectionController::Waiter {
    std::coroutine_handle<> handle;
    std::optional<quint32> choice;
    bool done = false;
};

namespace {

struct ChoiceAwaiter {
    bool* done;
    std::coroutine_handle<>* handle;
    bool await_ready() const noexcept { return *done; }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept { *handle = awaiting; }
    void await_resume() const noexcept { }
};

} // namespace

DisplaySelectionController::~DisplaySelectionController()
{
    // Nobody should be left waiting on a picker that no longer exists.
    resolve(std::nullopt);
}

QCoro::Task<std::optional<quint32>> DisplaySelectionController::choose(
    std::vector<DisplaySelectionPreview> previews)
{
    resolve(std::nullopt);
    auto waiter = std::make_shared<Waiter>();
    m_waiter = waiter;
    showPicker(previews);
    // The waiter, not the controller, carries the answer: the controller may be gone when this resumes.
    co_await ChoiceAwaiter { &waiter->done, &waiter->handle };
    co_return waiter->choice;
}

void DisplaySelectionController::finish(std::optional<quint32> displayID)
{
    removePicker();
    resolve(displayID);
}

void DisplaySelectionController::resolve(std::optional<quint32> displayID)
{
    auto waiter = std::exchange(m_waiter, nullptr);
    if (!waiter)
        return;
    waiter->choice = displayID;
    waiter->done = true;
    if (auto handle = std::exchange(waiter->handle, {}))
        handle.resume();
}

} // namespace glimplet
