#include "platform/net/HttpClient.h"

#include "platform/log/Log.h"

#include <QAuthenticator>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace glimplet {

std::optional<QByteArray> httpHeaderValue(const HttpHeaders& headers, const QByteArray& name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// What one request in flight has gathered, shared between the coroutine and the reply's handlers.
struct HttpClient::Transfer {
    QPointer<QNetworkReply> reply;
    QByteArray body;
    qint64 maxBytes = HttpRequest::defaultMaxResponseBytes;
    // Set when we ended the transfer ourselves, so the reply's own error (always "cancelled") is not used.
    std::optional<HttpError> failure;

    void fail(HttpErrorKind kind, const QString& detail)
    {
        if (failure)
            return;
        failure = HttpError { kind, detail };
        if (reply && !reply->isFinished())
            reply->abort();
    }

    void take()
    {
        if (failure || !reply)
            return;
        // Never more than one byte past the limit is kept: the rest of a huge body stays unread.
        body += reply->read(maxBytes + 1 - body.size());
        if (body.size() > maxBytes)
            fail(HttpErrorKind::tooLarge, QStringLiteral("response larger than %1 bytes").arg(maxBytes));
    }
};

HttpClient::HttpClient(QObject* parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    // Nothing may answer a server's request for a login on the user's behalf.
    connect(m_manager, &QNetworkAccessManager::authenticationRequired, this,
        [](QNetworkReply*, QAuthenticator*) {});
}

HttpClient::~HttpClient()
{
    // Aborting finishes each reply at once, so every waiting caller resumes now instead of never.
    const auto inFlight = m_inFlight.values();
    for (const auto& transfer : inFlight)
        transfer->fail(HttpErrorKind::cancelled, QStringLiteral("client destroyed"));
}

bool HttpClient::isFetchableUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QNetworkReply* HttpClient::dispatch(const HttpRequest& request)
{
    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // Without this Qt introduces itself as "Mozilla/5.0".
    networkRequest.setRawHeader("User-Agent", QByteArrayLiteral("Glimplet"));
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    const QByteArray method = request.method.toUpper();
    if (method == "GET" && request.body.isEmpty())
        return m_manager->get(networkRequest);
    if (method == "HEAD" && request.body.isEmpty())
        return m_manager->head(networkRequest);
    if (method == "POST")
        return m_manager->post(networkRequest, request.body);
    if (method == "PUT")
        return m_manager->put(networkRequest, request.body);
    return m_manager->sendCustomRequest(networkRequest, method, request.body);
}

QCoro::Task<HttpResult> HttpClient::send(HttpRequest request)
{
    if (!isFetchableUrl(request.url))
        co_return std::unexpected(
            HttpError { HttpErrorKind::invalidUrl, QStringLiteral("not an http(s) address") });
    if (request.stopToken.stop_requested())
        co_return std::unexpected(
            HttpError { HttpErrorKind::cancelled, QStringLiteral("stopped before sending") });

    QNetworkReply* reply = dispatch(request);
    auto transfer = std::make_shared<Transfer>();
    transfer->reply = reply;
    transfer->maxBytes = std::max<qint64>(request.maxResponseBytes, 0);
    m_inFlight.insert(reply, transfer);

    // Every handler of ours hangs on this, so that ours alone are cut off at the end: the reply's own
    // connections must stay, or an abort would never reach the network thread, which then reads the rest of
    // the body into the void.
    QObject watcher;
    // The time-out counts silence, not the whole transfer: a large download that keeps moving is fine.
    QTimer silence;
    silence.setSingleShot(true);
    const bool timed = request.timeout.count() > 0;
    const auto timeout = request.timeout;
    QObject::connect(&silence, &QTimer::timeout, &watcher, [transfer, timeout] {
        transfer->fail(HttpErrorKind::timeout, QStringLiteral("no progress for %1 ms").arg(timeout.count()));
    });
    auto keepAlive = [&silence, timed, timeout] {
        if (timed)
            silence.start(timeout);
    };
    keepAlive();
    QTimer deadline;
    deadline.setSingleShot(true);
    if (request.deadline.count() > 0) {
        QObject::connect(&deadline, &QTimer::timeout, &watcher, [transfer, limit = request.deadline] {
            transfer->fail(HttpErrorKind::timeout, QStringLiteral("not finished within %1 ms").arg(limit.count()));
        });
        deadline.start(request.deadline);
    }
    QObject::connect(reply, &QNetworkReply::uploadProgress, &watcher, keepAlive);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &watcher, keepAlive);
    QObject::connect(reply, &QNetworkReply::readyRead, &watcher, [transfer] { transfer->take(); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &watcher, [transfer] {
        const QVariant length = transfer->reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > transfer->maxBytes)
            transfer->fail(HttpErrorKind::tooLarge,
                QStringLiteral("announced %1 bytes, at most %2 accepted")
                    .arg(length.toLongLong())
                    .arg(transfer->maxBytes));
    });
    std::optional<std::stop_callback<std::function<void()>>> onStop;
    if (request.stopToken.stop_possible()) {
        onStop.emplace(request.stopToken, std::function<void()>([transfer] {
            transfer->fail(HttpErrorKind::cancelled, QStringLiteral("stopped"));
        }));
    }

    co_await reply;

    onStop.reset();
    silence.stop();
    deadline.stop();
    QObject::disconnect(reply, nullptr, &watcher, nullptr);
    // The client is still alive here: its destructor aborts every reply, which resumes us inside it.
    m_inFlight.remove(reply);
    reply->deleteLater();

    transfer->take();
    if (transfer->failure)
        co_return std::unexpected(*transfer->failure);

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Errors below 200 are the connection's own (refused, closed early, TLS, proxy); the others only
    // restate an HTTP status, which the caller reads from the response.
    if (error == QNetworkReply::TimeoutError)
        co_return std::unexpected(HttpError { HttpErrorKind::timeout, reply->errorString() });
    if (error != QNetworkReply::NoError && (error < QNetworkReply::ContentAccessDenied || !status.isValid()))
        co_return std::unexpected(HttpError { HttpErrorKind::network, reply->errorString() });

    HttpResponse response;
    response.status = status.toInt();
    response.headers = reply->rawHeaderPairs();
    response.body = std::move(transfer->body);
    co_return response;
}

} // namespace glimplet
