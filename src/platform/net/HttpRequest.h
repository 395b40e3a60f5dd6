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
    QByteArray method = QByteArrayLiteral("GET");
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    // How long the transfer may stay silent (nothing sent, nothing received) before it is given up.
    // Zero or less waits for ever.
    std::chrono::milliseconds timeout { 60'000 };
    // The largest response body accepted; a larger one fails as `tooLarge` without being read to the end.
    std::optional<qint64> maxResponseBytes;
    // Stopping it (on the thread of the client) abandons the request with `cancelled`.
    std::stop_token stopToken;
};

} // namespace glimplet
