#pragma once

#include "stickers/tray/StickerTransport.h"

#include <QStringList>
#include <QTimer>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace glimplet {

// A transport whose requests wait until the test answers them; a stopped request ends as cancelled at the
// next turn of the event loop.
class HeldTransport {
public:
    // Whether a stopped request ends as cancelled (as the real client does) or waits for its answer.
    bool honoursStop = true;

    struct Pending {
        HttpRequest request;
        std::optional<HttpResult> result;
        std::coroutine_handle<> waiter;
        std::optional<std::stop_callback<std::function<void()>>> onStop;
        void answer(HttpResult value)
        {
            if (result)
                return;
            result = std::move(value);
            if (waiter)
                std::exchange(waiter, nullptr).resume();
        }
    };
    struct Awaiter {
        std::shared_ptr<Pending> pending;
        bool await_ready() const { return pending->result.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { pending->waiter = handle; }
        HttpResult await_resume() { return *pending->result; }
    };

    StickerTransport transport()
    {
        return [this](HttpRequest request) -> QCoro::Task<HttpResult> {
            auto pending = std::make_shared<Pending>();
            pending->request = request;
            std::weak_ptr<Pending> weak = pending;
            if (honoursStop)
                pending->onStop.emplace(request.stopToken, std::function<void()>([weak] {
                    QTimer::singleShot(0, [weak] {
                        if (auto held = weak.lock())
                            held->answer(std::unexpected(HttpError { HttpErrorKind::cancelled, {} }));
                    });
                }));
            requests.push_back(pending);
            // A named awaiter: g++ 12 may destroy a temporary one twice.
            Awaiter awaiter { pending };
            HttpResult result = co_await awaiter;
            co_return result;
        };
    }
    QStringList paths() const
    {
        QStringList out;
        for (const auto& p : requests)
            out.append(p->request.url.path().section('/', -1));
        return out;
    }
    void answerOK(int i, const QByteArray& body) { requests[i]->answer(HttpResponse { 200, {}, body }); }

    std::vector<std::shared_ptr<Pending>> requests;
};

} // namespace glimplet
