#pragma once

#include "platform/net/HttpClient.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace glimplet {

// Carries one request to a character service and gives the whole response. Clients take one so tests can
// answer without a network; the default sends through an HttpClient.
using ServiceTransport = std::function<QCoro::Task<HttpResult>(HttpRequest)>;

namespace ServiceTransports {

ServiceTransport standard();

// The service's own message from a failure body like {"error": {"message": "…"}}, which both services
// send, cut to a length fit to show (see ServiceMessages); nothing when the body has another shape.
std::optional<QString> errorMessage(const QByteArray& body);

// An address from the bundle information: nothing when the text is empty or no absolute URL.
std::optional<QUrl> parseAddress(const QString& text);

} // namespace ServiceTransports

} // namespace glimplet
