#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <chrono>
#include <optional>
#include <stop_token>

namespace glimplet {

// Header fields in the order they were given or received. Names compare without regard to case.
using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// The value of the first field named `name` (any case), or nullopt.
std::optional<QByteArray> httpHeaderValue(const HttpHeaders& headers, const QByteArray& name);

struct HttpRequest {
    static constexpr qint64 defaultMaxResponseBytes = 16 * 1024 * 1024;

    QByteArray method = QByteArrayLiteral("GET");
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    // How long the transfer may stay silent (nothing sent, nothing received) before it is given up.
    // Zero or less waits for ever.
    std::chrono::milliseconds timeout { 60'000 };
    // How long the whole exchange may take, however steadily it moves; a server that trickles a byte now
    // and then is given up here. Zero or less: no limit.
    std::chrono::milliseconds deadline { 300'000 };
    // The largest response body accepted; a larger one fails as `tooLarge` as soon as it passes the limit,
    // without being read to the end. Every request has one; set it to what the expected reply needs.
    qint64 maxResponseBytes = defaultMaxResponseBytes;
    // Stopping it (on the thread of the client) abandons the request with `cancelled`.
    std::stop_token stopToken;
};

} // namespace glimplet
