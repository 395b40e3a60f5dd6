#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

namespace glimplet {

// Runs a coroutine to completion in a nested event loop, as QCoro::waitFor does, but gives up after
// `timeout` so that a test that never finishes fails instead of hanging: nullopt then. Works for results
// that have no default constructor (std::expected and the like).
template <typename T>
std::optional<T> runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    struct State {
        std::optional<T> result;
        QEventLoop* loop = nullptr;
    };
    auto state = std::make_shared<State>();
    // The runner holds the state, so a task that ends after the timeout writes into something that exists.
    auto runner = [](QCoro::Task<T> inner, std::shared_ptr<State> shared) -> QCoro::Task<> {
        shared->result.emplace(co_await std::move(inner));
        if (shared->loop)
            shared->loop->quit();
    };
    runner(std::move(task), state);
    if (!state->result) {
        QEventLoop loop;
        state->loop = &loop;
        QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
        loop.exec();
        state->loop = nullptr;
    }
    return std::move(state->result);
}

// For a coroutine without a result: true when it finished within `timeout`.
inline bool runTask(QCoro::Task<> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    auto wrapped = [](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    };
    return runTask<bool>(wrapped(std::move(task)), timeout).has_value();
}

} // namespace glimplet
