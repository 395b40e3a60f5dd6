#pragma once

#include <QString>

namespace glimplet {

// Why a request gave no response.
enum class HttpErrorKind {
    invalidUrl, // not an http or https address; nothing was sent
    timeout, // the transfer stayed silent longer than the request allows, or passed its deadline
    network, // no connection, a broken connection, a TLS failure, a malformed reply
    tooLarge, // the body exceeded the request's maximum size
    cancelled, // the caller stopped the request, or the client went away
};

struct HttpError {
    HttpErrorKind kind = HttpErrorKind::network;
    // What went wrong, for the log; never shown as it stands.
    QString detail;

    friend bool operator==(const HttpError&, const HttpError&) = default;
};

} // namespace glimplet
