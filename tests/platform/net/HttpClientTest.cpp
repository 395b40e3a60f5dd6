/*
 * Runs HttpClient against a LocalHttpServer on the same thread. The server answers each request
 * with the next queued ScriptedReply, or else its default one, and records what it received. Each
 * test builds a request with get and sends it with sendAndWait. It then checks the response or
 * error kind on the client side, along with the requests and bytes the server saw. Error statuses
 * count as responses; invalid URLs, time-outs, oversize bodies, broken connections and
 * cancellation come back as errors.
 */
#include "platform/net/HttpClient.h"

#include "support/LocalHttpServer.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace glimplet {

using test::LocalHttpServer;
using test::ScriptedReply;
using namespace std::chrono_literals;

namespace {

// QCoro::waitFor spins the event loop until the task finishes, so the server on this same thread
// can still accept and answer.
HttpResult sendAndWait(HttpClient& client, HttpRequest request)
{
    return QCoro::waitFor(client.send(std::move(request)));
}

HttpRequest get(const QUrl& url)
{
    HttpRequest request;
    request.url = url;
    // A finite time-out keeps a test that gets no answer from hanging; tests that time out on
    // purpose lower it.
    request.timeout = 5s;
    return request;
}

} // namespace

TEST(HttpClient, RoundTripsMethodTargetHeadersAndBodyBothWays)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    ScriptedReply reply = ScriptedReply::json(R"({"ok":true})", 201);
    reply.headers.emplaceBack("X-Reply", "yes");
    server.enqueue(reply);

    HttpClient client;
    // The query stays percent-encoded: the server must see exactly this target, with %20 not
    // turned into a space.
    HttpRequest request = get(server.url(QStringLiteral("/v1/things?q=a%20b&n=2")));
    request.method = "POST";
    request.headers = { { "Content-Type", "application/json" }, { "X-Custom", "value 1" } };
    request.body = R"([{"event":"x"}])";
    const HttpResult result = sendAndWait(client, request);

    ASSERT_TRUE(result.has_value()) << result.error().detail.toStdString();
    EXPECT_EQ(result->status, 201);
    // Header lookup ignores case: x-reply finds the X-Reply header the server sent.
    EXPECT_EQ(result->header("x-reply"), QByteArray("yes"));
    EXPECT_EQ(result->header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(result->body, QByteArray(R"({"ok":true})"));

    ASSERT_EQ(server.requestCount(), 1);
    const auto& seen = server.requests().first();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/v1/things?q=a%20b&n=2");
    EXPECT_EQ(seen.header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(seen.header("X-Custom"), QByteArray("value 1"));
    // The client adds a User-Agent the caller did not set.
    EXPECT_EQ(seen.header("User-Agent"), QByteArray("Glimplet"));
    EXPECT_EQ(seen.body, QByteArray(R"([{"event":"x"}])"));
}

TEST(HttpClient, ErrorStatusesAreResponsesWithTheirBody)
{
    LocalHttpServer server;
    server.enqueue(ScriptedReply::withStatus(404, "missing"));
    server.enqueue(ScriptedReply::withStatus(503, "busy"));
    HttpClient client;

    const HttpResult notFound = sendAndWait(client, get(server.url(QStringLiteral("/a"))));
    ASSERT_TRUE(notFound.has_value());
    EXPECT_EQ(notFound->status, 404);
    EXPECT_EQ(notFound->body, "missing");
    // A 404 is still a response carrying its body; isSuccess is what tells it apart.
    EXPECT_FALSE(notFound->isSuccess());

    const HttpResult unavailable = sendAndWait(client, get(server.url(QStringLiteral("/b"))));
    ASSERT_TRUE(unavailable.has_value());
    EXPECT_EQ(unavailable->status, 503);
    EXPECT_EQ(unavailable->body, "busy");
}

TEST(HttpClient, RefusesEverythingButHttpAndHttpsWithoutSending)
{
    LocalHttpServer server;
    HttpClient client;
    const QString port = QString::number(server.port());
    // Each is refused before any connection is made: a scheme other than http or https, no scheme,
    // an empty host, or an empty URL.
    const QStringList refused = {
        QStringLiteral("ftp://127.0.0.1:%1/file").arg(port),
        QStringLiteral("file:///etc/passwd"),
        QStringLiteral("data:text/plain,hello"),
        QStringLiteral("javascript:alert(1)"),
        QStringLiteral("127.0.0.1:%1/no-scheme").arg(port),
        QStringLiteral("http:///no-host"),
        QString(),
    };
    for (const QString& text : refused) {
        const HttpResult result = sendAndWait(client, get(QUrl(text)));
        ASSERT_FALSE(result.has_value()) << text.toStdString();
        EXPECT_EQ(result.error().kind, HttpErrorKind::invalidUrl) << text.toStdString();
    }
    // None of the refused URLs reached the server.
    EXPECT_EQ(server.requestCount(), 0);

    // The scheme is compared without regard to case, so HTTPS and HTTP are fetchable.
    EXPECT_TRUE(HttpClient::isFetchableUrl(QUrl(QStringLiteral("HTTPS://example.org/x"))));
    const HttpResult upperCase
        = sendAndWait(client, get(QUrl(QStringLiteral("HTTP://127.0.0.1:%1/ok").arg(port))));
    ASSERT_TRUE(upperCase.has_value());
    EXPECT_EQ(upperCase->status, 200);
}

TEST(HttpClient, GivesUpOnASilentServerAfterTheTimeout)
{
    LocalHttpServer server;
    server.setDefaultReply(ScriptedReply::silent());
    HttpClient client;
    HttpRequest request = get(server.url(QStringLiteral("/slow")));
    request.timeout = 150ms;

    QElapsedTimer clock;
    clock.start();
    const HttpResult result = sendAndWait(client, request);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, HttpErrorKind::timeout);
    // The lower bound shows the client waited roughly the 150 ms before giving up; the upper bound
    // leaves room for a loaded machine.
    EXPECT_GE(clock.elapsed(), 100);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(server.requestCount(), 1);
}

TEST(HttpClient, AReplySlowerThanNothingButWithinTheTimeoutArrives)
{
    LocalHttpServer server;
    ScriptedReply late = ScriptedReply::withStatus(200, "late");
    // A 100 ms pause inside a 2 s time-out must not be taken for silence.
    late.delay = 100ms;
    server.enqueue(late);
    HttpClient client;
    HttpRequest request = get(server.url(QStringLiteral("/late")));
    request.timeout = 2s;
    const HttpResult result = sendAndWait(client, request);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->body, "late");
}

TEST(HttpClient, EnforcesTheMaximumResponseSize)
{
    const QByteArray big(10'000, 'x');
    struct Case {
        const char* name;
        bool chunked; // without Content-Length the limit is found while reading
        qint64 limit;
        bool accepted;
    };
    // The same 10 000-byte body is sent once with a Content-Length and once chunked, where the
    // size only shows while reading. A body exactly at the limit passes; one byte over fails.
    const Case cases[] = {
        { "announced, too large", false, 9'999, false },
        { "announced, exactly the limit", false, 10'000, true },
        { "streamed, too large", true, 9'999, false },
        { "streamed, exactly the limit", true, 10'000, true },
    };
    LocalHttpServer server;
    HttpClient client;
    for (const Case& c : cases) {
        ScriptedReply reply = ScriptedReply::withStatus(200, big);
        if (c.chunked)
            reply.headers.emplaceBack("Transfer-Encoding", "chunked");
        server.enqueue(reply);
        HttpRequest request = get(server.url(QStringLiteral("/big")));
        request.maxResponseBytes = c.limit;
        const HttpResult result = sendAndWait(client, request);
        if (c.accepted) {
            ASSERT_TRUE(result.has_value()) << c.name;
            EXPECT_EQ(result->body, big) << c.name;
        } else {
            ASSERT_FALSE(result.has_value()) << c.name;
            EXPECT_EQ(result.error().kind, HttpErrorKind::tooLarge) << c.name;
        }
    }
}

TEST(HttpClient, EveryRequestHasASizeLimitAndStopsReadingAtIt)
{
    struct Case {
        const char* name;
        std::optional<qint64> limit; // nothing: the caller sets none
    };
    const Case cases[] = { { "the caller sets no limit", std::nullopt }, { "a small limit", 64 * 1024 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With no limit set, the request still carries HttpRequest::defaultMaxResponseBytes, and
        // the server offers four times whichever limit applies.
        const qint64 limit = c.limit.value_or(HttpRequest::defaultMaxResponseBytes);
        LocalHttpServer server;
        HttpClient client;
        // Paced, so that the client on this same thread gets its turns as it would with a real server.
        server.enqueue(ScriptedReply::streaming(4 * limit, QByteArray(64 * 1024, 'x'), 2ms));
        HttpRequest request = get(server.url(QStringLiteral("/huge")));
        if (c.limit)
            request.maxResponseBytes = *c.limit;
        const HttpResult result = sendAndWait(client, request);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().kind, HttpErrorKind::tooLarge);
        // The client hangs up at the limit, and the network thread reads nothing more after it. How far past
        // the limit the server got first depends on the machine's load (the network thread reads ahead, and
        // the kernel buffers a few megabytes), hence the margins; a client that read on would take it all.
        const qint64 sent = server.streamedBytes();
        // With the 64 KiB limit, for example, the server must have sent more than 65536 bytes and
        // fewer than 131072 plus 4 MiB.
        EXPECT_GT(sent, limit);
        EXPECT_LT(sent, 2 * limit + 4 * 1024 * 1024);
        QTest::qWait(300);
        // In a further 300 ms the server may push only what the kernel still buffers, under 4 MiB,
        // since the client no longer reads.
        EXPECT_LT(server.streamedBytes() - sent, 4 * 1024 * 1024);
    }
}

TEST(HttpClient, ATransferThatKeepsMovingStillEndsAtItsDeadline)
{
    LocalHttpServer server;
    // A byte every 20 ms keeps the silence time-out from ever running out.
    server.enqueue(ScriptedReply::streaming(100'000, "x", 20ms));
    HttpClient client;
    HttpRequest request = get(server.url(QStringLiteral("/trickle")));
    // timeout bounds the silence between bytes and deadline bounds the whole transfer. The trickle
    // keeps the first from expiring, so only the 600 ms deadline can end it.
    request.timeout = 300ms;
    request.deadline = 600ms;

    QElapsedTimer clock;
    clock.start();
    const HttpResult result = sendAndWait(client, request);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, HttpErrorKind::timeout);
    // Allows 50 ms of timer slack below the 600 ms deadline.
    EXPECT_GE(clock.elapsed(), 550);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_GT(server.streamedBytes(), 10) << "the body was moving all along";
}

TEST(HttpClient, BrokenConnectionsAreNetworkErrors)
{
    LocalHttpServer server;
    HttpClient client;

    // Qt quietly retries a request whose connection closed before any answer, so every attempt is closed.
    server.setDefaultReply(ScriptedReply::closing());
    const HttpResult closed = sendAndWait(client, get(server.url(QStringLiteral("/closed"))));
    ASSERT_FALSE(closed.has_value());
    EXPECT_EQ(closed.error().kind, HttpErrorKind::network);

    // A body cut short is not a response, even though the status line arrived.
    ScriptedReply truncated = ScriptedReply::withStatus(200, QByteArray(4000, 'y'));
    // The status line and headers arrive, but the body stops short of its announced length.
    truncated.action = ScriptedReply::Action::truncateBody;
    server.setDefaultReply(truncated);
    const HttpResult cut = sendAndWait(client, get(server.url(QStringLiteral("/cut"))));
    ASSERT_FALSE(cut.has_value());
    EXPECT_EQ(cut.error().kind, HttpErrorKind::network);

    // Listening on port 0 picks a free port. The probe is destroyed at the end of the block, which
    // closes the port, so a connection there is refused.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const HttpResult refused
        = sendAndWait(client, get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort))));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, HttpErrorKind::network);
}

TEST(HttpClient, KeepsNoCookies)
{
    LocalHttpServer server;
    ScriptedReply setsCookie = ScriptedReply::withStatus(200);
    setsCookie.headers.emplaceBack("Set-Cookie", "session=abc; Path=/");
    server.enqueue(setsCookie);
    HttpClient client;

    ASSERT_TRUE(sendAndWait(client, get(server.url(QStringLiteral("/first")))).has_value());
    ASSERT_TRUE(sendAndWait(client, get(server.url(QStringLiteral("/second")))).has_value());
    ASSERT_EQ(server.requestCount(), 2);
    // The second request must not echo the cookie set by the first reply.
    EXPECT_FALSE(server.requests()[1].header("Cookie").has_value());
}

TEST(HttpClient, StoppingOrDestroyingEndsARequestInFlightAsCancelled)
{
    LocalHttpServer server;
    server.setDefaultReply(ScriptedReply::silent());
    HttpClient client;

    std::stop_source stop;
    HttpRequest request = get(server.url(QStringLiteral("/wait")));
    // A stop token lets the caller cancel. Stopping while the server stays silent must resolve the
    // task as cancelled.
    request.stopToken = stop.get_token();
    auto task = client.send(request);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_FALSE(task.isReady());
    stop.request_stop();
    const HttpResult stopped = QCoro::waitFor(task);
    ASSERT_FALSE(stopped.has_value());
    EXPECT_EQ(stopped.error().kind, HttpErrorKind::cancelled);

    // The token is already stopped, so the client answers cancelled without connecting, and the
    // server's count stays at one.
    const HttpResult stoppedBefore = sendAndWait(client, request);
    ASSERT_FALSE(stoppedBefore.has_value());
    EXPECT_EQ(stoppedBefore.error().kind, HttpErrorKind::cancelled);
    EXPECT_EQ(server.requestCount(), 1);

    auto doomed = std::make_unique<HttpClient>();
    auto orphan = doomed->send(get(server.url(QStringLiteral("/orphan"))));
    ASSERT_TRUE(server.waitForRequests(2));
    // Destroying the client finishes its pending task at once, so the task is ready before any
    // event loop runs.
    doomed.reset();
    ASSERT_TRUE(orphan.isReady());
    const HttpResult ended = QCoro::waitFor(orphan);
    ASSERT_FALSE(ended.has_value());
    EXPECT_EQ(ended.error().kind, HttpErrorKind::cancelled);
}

} // namespace glimplet

