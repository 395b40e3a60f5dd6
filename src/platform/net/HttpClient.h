#pragma once

#include "platform/net/HttpError.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <expected>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace glimplet {

using HttpResult = std::expected<HttpResponse, HttpError>;

// HTTP(S) requests that leave nothing behind: no cookies are sent or kept, nothing is cached, no
// credentials are asked for or remembered. Only http and https addresses are fetched. Lives on one thread
// and is used from it; destroying the client ends its requests in flight as `cancelled`.
class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    // Sends the request and gives the server's response, whatever its status, or why there was none.
    QCoro::Task<HttpResult> send(HttpRequest request);

    static bool isFetchableUrl(const QUrl& url);

private:
    struct Transfer;

    QNetworkReply* dispatch(const HttpRequest& request);

    QNetworkAccessManager* m_manager;
    QHash<QNetworkReply*, std::shared_ptr<Transfer>> m_inFlight;
};

} // namespace glimplet
