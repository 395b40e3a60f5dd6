/*
 * Helpers shared by the character-service clients. They provide the default transport, pull the
 * service's error message out of a failure body, and turn bundle text into an address.
 */
#include "characters/service/ServiceTransport.h"

#include "characters/service/ServiceMessage.h"
#include "platform/json/Json.h"

namespace glimplet::ServiceTransports {

ServiceTransport standard()
{
    return [](HttpRequest request) -> QCoro::Task<HttpResult> {
        // A new client for each request; as a local of the coroutine it lives until the send has
        // finished.
        HttpClient client;
        HttpResult result = co_await client.send(std::move(request));
        co_return result;
    };
}

std::optional<QString> errorMessage(const QByteArray& body)
{
    const auto object = Json::parseObject(body);
    if (!object)
        return std::nullopt;
    const QJsonValue error = object->value(QStringLiteral("error"));
    if (!error.isObject())
        return std::nullopt;
    const QJsonValue message = error.toObject().value(QStringLiteral("message"));
    if (!message.isString())
        return std::nullopt;
    return ServiceMessages::shortened(message.toString());
}

std::optional<QUrl> parseAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    // StrictMode rejects malformed text, and an empty scheme rejects relative addresses such as
    // "host/path".
    if (text.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace glimplet::ServiceTransports
