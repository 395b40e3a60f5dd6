#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrl>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>

class QSslConfiguration;
class QTcpServer;
class QTcpSocket;

namespace glimplet::test {

using HeaderList = HttpHeaders;

// One request as the server read it off the wire.
struct RecordedRequest {
    QByteArray method;
    QByteArray target; // path with query, as sent
    QByteArray version;
    HeaderList headers;
    QByteArray body;

    std::optional<QByteArray> header(const QByteArray& name) const;
    QByteArray path() const;
    QByteArray query() const;
};

// What the server does with the next request.
struct ScriptedReply {
    enum class Action {
        respond,
        closeWithoutReply, // read the request, then close the connection
        neverAnswer, // read the request and keep the connection open in silence
        truncateBody, // announce the whole body, send half of it, close
        stream, // send `streamLength` bytes of `body` repeated, chunked, one piece per `interval` (at least 1
                // ms)
    };

    Action action = Action::respond;
    int status = 200;
    HeaderList headers;
    QByteArray body;
    // Waited (real time) after the request is read, before the action.
    std::chrono::milliseconds delay { 0 };
    // For `stream`: how many body bytes in all, and the time between two pieces. The stream ends early when
    // the client goes away.
    qint64 streamLength = 0;
    std::chrono::milliseconds interval { 1 };

    static ScriptedReply withStatus(int status, QByteArray body = {});
    static ScriptedReply json(QByteArray body, int status = 200);
    static ScriptedReply closing();
    static ScriptedReply silent();
    // A body of `length` bytes sent in pieces of `piece`, one per `interval`.
    static ScriptedReply streaming(
        qint64 length, QByteArray piece, std::chrono::milliseconds interval = std::chrono::milliseconds(1));
};

// An HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for tests. It records every request and answers
// each one with the next scripted reply, or the default reply when none is queued. Connections are kept
// alive; requests on one connection are answered in order. Request bodies may come with Content-Length or
// chunked; a reply is sent chunked when its headers name a Transfer-Encoding, else with Content-Length.
// Plain http, or https with a certificate made at test time (see TestCertificate).
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    explicit LocalHttpServer(QObject* parent = nullptr);
    // Serves https with `tls`, which holds the server's certificate and private key.
    explicit LocalHttpServer(const QSslConfiguration& tls, QObject* parent = nullptr);
    ~LocalHttpServer() override;

    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>", or "https://…" when serving TLS
    QUrl baseUrl() const;
    // `pathAndQuery` begins with "/".
    QUrl url(const QString& pathAndQuery) const;

    void enqueue(ScriptedReply reply);
    void setDefaultReply(ScriptedReply reply) { m_defaultReply = std::move(reply); }
    // Decides the reply from the request; used when no scripted reply is queued.
    void setHandler(std::function<ScriptedReply(const RecordedRequest&)> handler)
    {
        m_handler = std::move(handler);
    }

    const QList<RecordedRequest>& requests() const { return m_requests; }
    int requestCount() const { return int(m_requests.size()); }
    int connectionCount() const { return m_connections; }
    // The body bytes that streamed replies have handed to their sockets so far.
    qint64 streamedBytes() const { return m_streamedBytes; }

    // Sends each request through `client` to this server instead of the host it names (path and query
    // kept), so that a client of a service that only talks https can be tried against this plain server.
    std::function<QCoro::Task<HttpResult>(HttpRequest)> transportThrough(HttpClient& client) const;

    // Runs the event loop until `count` requests have arrived or `limit` has passed.
    bool waitForRequests(int count, std::chrono::milliseconds limit = std::chrono::seconds(5));

Q_SIGNALS:
    void requestReceived(const glimplet::test::RecordedRequest& request);

private:
    struct Connection;

    void accept();
    void read(QTcpSocket* socket);
    void answerNext(QTcpSocket* socket);
    void perform(QTcpSocket* socket, const ScriptedReply& reply);
    void stream(QTcpSocket* socket, const ScriptedReply& reply);
    std::optional<RecordedRequest> parse(Connection& connection, bool& malformed);

    void listen();

    QTcpServer* m_server;
    bool m_tls = false;
    QHash<QTcpSocket*, Connection*> m_state;
    std::deque<ScriptedReply> m_script;
    ScriptedReply m_defaultReply;
    std::function<ScriptedReply(const RecordedRequest&)> m_handler;
    QList<RecordedRequest> m_requests;
    int m_connections = 0;
    qint64 m_streamedBytes = 0;
};

} // namespace glimplet::test
