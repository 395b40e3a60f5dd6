#pragma once

#include "platform/net/HttpRequest.h"

#include <QByteArray>
#include <optional>

namespace glimplet {

// A response as the server gave it, whatever its status code.
struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;

    std::optional<QByteArray> header(const QByteArray& name) const { return httpHeaderValue(headers, name); }
    bool isSuccess() const { return status >= 200 && status < 300; }
};

} // namespace glimplet
