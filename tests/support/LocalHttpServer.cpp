/*
 * A scripted HTTP/1.1 test server. Each accepted socket gets a Connection entry in m_state, read
 * appends its bytes and calls parse until no whole request is left, and each parsed request takes
 * a reply, is recorded and announced. answerNext then sends queued replies one at a time per
 * connection, and perform and stream write them out. A Connection lives until its socket
 * disconnects or the server is destroyed, and both paths free it.
 */
#include "support/LocalHttpServer.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace glimplet::test {

namespace {

// Any code not listed gets the generic phrase "Status", so the status line is always well formed.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 413:
        return "Content Too Large";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Used by perform to decide whether to add its own Content-Length.
bool hasHeader(const HeaderList& headers, const QByteArray& name)
{
    return httpHeaderValue(headers, name).has_value();
}

} // namespace

std::optional<QByteArray> RecordedRequest::header(const QByteArray& name) const
{
    return httpHeaderValue(headers, name);
}

// Everything before the first '?', e.g. "/a?b=1" gives "/a"; with no '?' the whole target.
QByteArray RecordedRequest::path() const
{
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? target : target.left(mark);
}

// Everything after the first '?', e.g. "/a?b=1&c" gives "b=1&c"; "/a?" gives an empty array and no
// '?' a null one.
QByteArray RecordedRequest::query() const
{
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

ScriptedReply ScriptedReply::withStatus(int status, QByteArray body)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// The header is appended, so adding another Content-Type later sends both.
ScriptedReply ScriptedReply::json(QByteArray body, int status)
{
    ScriptedReply reply = withStatus(status, std::move(body));
    reply.headers.emplaceBack("Content-Type", "application/json");
    return reply;
}

// Status and body stay at their defaults because perform returns before writing anything for this
// action.
ScriptedReply ScriptedReply::closing()
{
    ScriptedReply reply;
    reply.action = Action::closeWithoutReply;
    return reply;
}

ScriptedReply ScriptedReply::silent()
{
    ScriptedReply reply;
    reply.action = Action::neverAnswer;
    return reply;
}

// The piece is kept in `body`; stream repeats it until `length` bytes are sent.
ScriptedReply ScriptedReply::streaming(qint64 length, QByteArray piece, std::chrono::milliseconds interval)
{
    ScriptedReply reply;
    reply.action = Action::stream;
    reply.body = std::move(piece);
    reply.streamLength = length;
    reply.interval = interval;
    return reply;
}

// buffer holds bytes not yet parsed and answers the replies still to send, in request order. busy
// is set while one reply is delayed, written or streamed, and finished once nothing more will be
// sent, after which read and answerNext ignore the connection.
struct LocalHttpServer::Connection {
    QByteArray buffer;
    std::deque<ScriptedReply> answers;
    bool busy = false;
    bool finished = false;
};

LocalHttpServer::LocalHttpServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
    listen();
}

LocalHttpServer::LocalHttpServer(const QSslConfiguration& tls, QObject* parent)
    : QObject(parent)
    , m_tls(true)
{
    auto* server = new QSslServer(this);
    server->setSslConfiguration(tls);
    // A TLS connection is handed over once its handshake is done, not when it is accepted.
    connect(server, &QTcpServer::pendingConnectionAvailable, this, &LocalHttpServer::accept);
    m_server = server;
    listen();
}

void LocalHttpServer::listen()
{
    // Port 0 lets the system pick a free port, which port() reads back; if listening fails,
    // isListening is false.
    m_server->listen(QHostAddress::LocalHost, 0);
}

// Each socket is cut off from this object before abort, so its disconnected handler cannot delete
// the Connection a second time. The sockets are children of this object and go with it.
LocalHttpServer::~LocalHttpServer()
{
    m_server->close();
    for (auto it = m_state.begin(); it != m_state.end(); ++it) {
        it.key()->disconnect(this);
        it.key()->abort();
        delete it.value();
    }
}

bool LocalHttpServer::isListening() const
{
    return m_server->isListening();
}

quint16 LocalHttpServer::port() const
{
    return m_server->serverPort();
}

QUrl LocalHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? "https" : "http").arg(port()));
}

QUrl LocalHttpServer::url(const QString& pathAndQuery) const
{
    return QUrl(baseUrl().toString() + pathAndQuery);
}

void LocalHttpServer::enqueue(ScriptedReply reply)
{
    // Scripted replies are shared by all connections and taken first-in first-out, in the order
    // requests are parsed.
    m_script.push_back(std::move(reply));
}

std::function<QCoro::Task<HttpResult>(HttpRequest)> LocalHttpServer::transportThrough(
    HttpClient& client) const
{
    return [base = baseUrl(), &client](HttpRequest request) {
        QUrl local = base;
        local.setPath(request.url.path());
        local.setQuery(request.url.query());
        request.url = local;
        return client.send(std::move(request));
    };
}

bool LocalHttpServer::waitForRequests(int count, std::chrono::milliseconds limit)
{
    // The count includes requests that arrived before the call; returns whether it was reached in
    // time.
    return QTest::qWaitFor([&] { return requestCount() >= count; }, int(limit.count()));
}

void LocalHttpServer::accept()
{
    // One signal can stand for several waiting sockets, so all of them are drained.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        ++m_connections;
        socket->setParent(this);
        m_state.insert(socket, new Connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            delete m_state.take(socket);
            socket->deleteLater();
        });
        // Bytes may already be buffered before readyRead was connected, and they would otherwise
        // wait for the next arrival.
        if (socket->bytesAvailable() > 0)
            read(socket);
    }
}

// Returns one whole request and removes its bytes from the buffer. nullopt with `malformed` still
// false means more bytes are needed, and `malformed` set means the head cannot be read.
std::optional<RecordedRequest> LocalHttpServer::parse(Connection& connection, bool& malformed)
{
    QByteArray& buffer = connection.buffer;
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    // Splitting on '\n' and trimming each line drops the '\r' of CRLF.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3) {
        malformed = true;
        return std::nullopt;
    }
    RecordedRequest request;
    request.method = requestLine[0];
    request.target = requestLine[1];
    request.version = requestLine[2];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // A header line needs a non-empty name before its colon.
        if (colon <= 0) {
            malformed = true;
            return std::nullopt;
        }
        request.headers.emplaceBack(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }

    // The body starts right after the 4-byte blank line.
    qsizetype position = headEnd + 4;
    // Chunked framing is checked first and wins over Content-Length.
    if (request.header("Transfer-Encoding").value_or(QByteArray()).toLower().contains("chunked")) {
        for (;;) {
            const qsizetype lineEnd = buffer.indexOf("\r\n", position);
            if (lineEnd < 0)
                return std::nullopt;
            bool ok = false;
            const qsizetype size
                = buffer.mid(position, lineEnd - position).split(';').first().trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0) {
                malformed = true;
                return std::nullopt;
            }
            position = lineEnd + 2;
            if (size == 0) {
                // Trailer fields, then an empty line.
                for (;;) {
                    const qsizetype end = buffer.indexOf("\r\n", position);
                    if (end < 0)
                        return std::nullopt;
                    const bool empty = end == position;
                    position = end + 2;
                    if (empty)
                        break;
                }
                break;
            }
            // A chunk is complete only with its data and the CRLF after it.
            if (buffer.size() < position + size + 2)
                return std::nullopt;
            request.body += buffer.mid(position, size);
            position += size + 2;
        }
    } else if (const auto length = request.header("Content-Length")) {
        bool ok = false;
        const qsizetype size = length->toLongLong(&ok);
        if (!ok || size < 0) {
            malformed = true;
            return std::nullopt;
        }
        // E.g. with the blank line ending at offset 44 and Content-Length 10, at least 54 bytes
        // must be buffered.
        if (buffer.size() < position + size)
            return std::nullopt;
        request.body = buffer.mid(position, size);
        position += size;
    }
    // Consumed bytes are dropped so that a pipelined next request starts at the front.
    buffer.remove(0, position);
    return request;
}

// Loops so that several pipelined requests in one read are each handled. A malformed request is
// not recorded and takes no scripted reply: it gets a 400, and its buffered bytes are dropped.
void LocalHttpServer::read(QTcpSocket* socket)
{
    Connection* connection = m_state.value(socket);
    if (!connection || connection->finished)
        return;
    connection->buffer += socket->readAll();
    for (;;) {
        bool malformed = false;
        std::optional<RecordedRequest> request = parse(*connection, malformed);
        if (malformed) {
            connection->answers.push_back(ScriptedReply::withStatus(400));
            connection->buffer.clear();
            break;
        }
        if (!request)
            break;
        // A reply is chosen in this order: the queued script, then the handler, then the default.
        ScriptedReply reply = m_defaultReply;
        if (!m_script.empty()) {
            reply = std::move(m_script.front());
            m_script.pop_front();
        } else if (m_handler) {
            reply = m_handler(*request);
        }
        m_requests.append(*request);
        connection->answers.push_back(std::move(reply));
        // The signal refers to the entry just stored in m_requests.
        Q_EMIT requestReceived(m_requests.last());
    }
    answerNext(socket);
}

void LocalHttpServer::answerNext(QTcpSocket* socket)
{
    Connection* connection = m_state.value(socket);
    // busy keeps replies on one connection strictly in order, one at a time.
    if (!connection || connection->busy || connection->finished || connection->answers.empty())
        return;
    connection->busy = true;
    ScriptedReply reply = std::move(connection->answers.front());
    connection->answers.pop_front();
    if (reply.delay.count() > 0)
        QTimer::singleShot(reply.delay, socket, [this, socket, reply] { perform(socket, reply); });
    else
        perform(socket, reply);
}

void LocalHttpServer::perform(QTcpSocket* socket, const ScriptedReply& reply)
{
    // The socket may have disconnected while the reply was delayed.
    Connection* connection = m_state.value(socket);
    if (!connection)
        return;
    switch (reply.action) {
    case ScriptedReply::Action::neverAnswer:
        // The connection stays open but gets no reply, now or later.
        connection->finished = true;
        return;
    case ScriptedReply::Action::closeWithoutReply:
        connection->finished = true;
        socket->disconnectFromHost();
        return;
    case ScriptedReply::Action::stream:
        stream(socket, reply);
        return;
    case ScriptedReply::Action::respond:
    case ScriptedReply::Action::truncateBody:
        break;
    }

    QByteArray out
        = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    const bool chunked = hasHeader(reply.headers, "Transfer-Encoding");
    // Content-Length is taken from the whole body. For truncateBody a 10-byte body announces 10
    // and sends 5.
    if (!chunked && !hasHeader(reply.headers, "Content-Length"))
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "\r\n";
    if (chunked && reply.action == ScriptedReply::Action::respond) {
        constexpr qsizetype chunk = 1024;
        // 1024-byte chunks: a 2500-byte body goes out as 400, 400 and 1c4 (452) in hex, then the
        // zero chunk.
        for (qsizetype at = 0; at < reply.body.size(); at += chunk) {
            const QByteArray piece = reply.body.mid(at, chunk);
            out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
        }
        out += "0\r\n\r\n";
        socket->write(out);
        connection->busy = false;
        answerNext(socket);
        return;
    }
    if (reply.action == ScriptedReply::Action::truncateBody) {
        out += reply.body.left(reply.body.size() / 2);
        socket->write(out);
        connection->finished = true;
        socket->disconnectFromHost();
        return;
    }
    out += reply.body;
    socket->write(out);
    // Clearing busy lets the next queued reply on this connection go out.
    connection->busy = false;
    answerNext(socket);
}

void LocalHttpServer::stream(QTcpSocket* socket, const ScriptedReply& reply)
{
    QByteArray head
        = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // Chunked is added after the scripted headers whatever they say, since the total is sent as it
    // goes.
    head += "Transfer-Encoding: chunked\r\n\r\n";
    socket->write(head);

    // One piece per tick, and none while the socket still holds two: a steady sender, whose replies the
    // client on this same thread has time to take, and memory stays flat however long the stream is.
    auto left = std::make_shared<qint64>(std::max<qint64>(reply.streamLength, 0));
    // An empty piece becomes one byte so every tick makes progress.
    const QByteArray piece = reply.body.isEmpty() ? QByteArray(1, 'x') : reply.body;
    // The pump is parented to the socket, so it ends with it.
    auto* pump = new QTimer(socket);
    connect(pump, &QTimer::timeout, socket, [this, socket, pump, left, piece] {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            pump->stop();
            return;
        }
        if (socket->bytesToWrite() > 2 * piece.size())
            return;
        // The last piece is cut to what is left: length 10 with a 4-byte piece gives 4, 4, 2.
        const qint64 size = std::min<qint64>(*left, piece.size());
        socket->write(QByteArray::number(size, 16) + "\r\n" + piece.left(size) + "\r\n");
        // Counts bytes handed to the socket, not bytes the client has read.
        m_streamedBytes += size;
        *left -= size;
        if (*left > 0)
            return;
        socket->write("0\r\n\r\n");
        pump->stop();
        // The Connection may already be gone; if not, the next queued reply may start.
        if (Connection* connection = m_state.value(socket)) {
            connection->busy = false;
            answerNext(socket);
        }
    });
    // An interval below 1 ms is raised to 1 ms.
    pump->start(std::max(reply.interval, std::chrono::milliseconds(1)));
}

} // namespace glimplet::test
