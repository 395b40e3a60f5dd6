/*
 * Runs UsageAnalytics end to end against a local HTTP server. A fake timer drives the one-second
 * batching wait, the real HttpClient delivers each batch, and every delivery's outcome is recorded
 * so a test can wait until it has finished. Each test gets fresh defaults built with an empty
 * path, so consent starts unanswered. The tests cover storing consent and what it enables,
 * batching and the hundred-event cap, failed batches that are dropped without retry, events
 * recorded during a delivery, opting out mid-wait or mid-delivery, destroying the client, and the
 * exact request shape.
 */
#include "analytics/UsageAnalytics.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "support/FakeTimer.h"
#include "support/LocalHttpServer.h"
#include "support/RunTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace glimplet {

using test::LocalHttpServer;
using test::RecordedRequest;
using test::ScriptedReply;
using namespace std::chrono_literals;

namespace {

const QString projectToken = QStringLiteral("0123456789abcdef0123456789ABCDEF");

// The events of one received batch, with the identifiers checked and taken out so the rest can be
// compared whole.
QJsonArray eventsWithoutIds(const RecordedRequest& request)
{
    // A body that is not a JSON array fails the test but still returns an empty list, so the
    // comparison that follows also fails and shows what was sent.
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    EXPECT_TRUE(document.isArray()) << request.body.toStdString();
    QJsonArray events;
    for (const QJsonValue& value : document.array()) {
        QJsonObject event = value.toObject();
        QJsonObject properties = event.value(QStringLiteral("properties")).toObject();
        EXPECT_FALSE(properties.value(QStringLiteral("distinct_id")).toString().isEmpty());
        // take() removes each key while the two are compared. The returned events carry neither
        // identifier, so the expected events need not know the generated value, only that
        // distinct_id and $insert_id agree.
        EXPECT_EQ(
            properties.take(QStringLiteral("distinct_id")), properties.take(QStringLiteral("$insert_id")));
        event.insert(QStringLiteral("properties"), properties);
        events.append(event);
    }
    return events;
}

QJsonObject expectedEvent(
    const QString& name, QJsonObject extra = {}, const QString& version = QStringLiteral("1.2.3"))
{
    // These four properties are expected on every event, so each test lists only the properties
    // specific to its event.
    extra.insert(QStringLiteral("token"), projectToken);
    extra.insert(QStringLiteral("app_version"), version);
    extra.insert(QStringLiteral("platform"), QStringLiteral("Linux"));
    extra.insert(QStringLiteral("ip"), 0);
    return QJsonObject { { QStringLiteral("event"), name }, { QStringLiteral("properties"), extra } };
}

QString eventName(const QJsonValue& event)
{
    return event.toObject().value(QStringLiteral("event")).toString();
}

} // namespace

class UsageAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.isListening()); }

    MixpanelUsageConfiguration localConfiguration() const
    {
        // The client posts to the local server's /track?ip=0 address instead of a real regional
        // host.
        return { projectToken, MixpanelUsageConfiguration::endpointFor(server.baseUrl()) };
    }

    std::unique_ptr<UsageAnalytics> makeClient(std::optional<MixpanelUsageConfiguration> configuration)
    {
        // The version callback reads the fixture's `version` each time, so a test can change it
        // partway through and see the change in later events.
        return std::make_unique<UsageAnalytics>(
            std::move(configuration), defaults,
            [this](HttpRequest request) { return deliver(this, std::move(request)); }, timer,
            [this] { return version; });
    }

    std::unique_ptr<UsageAnalytics> makeConsentingClient()
    {
        // Consent is stored before construction, so the client starts enabled without recording an
        // opt-in event of its own.
        defaults.setBool(UsageAnalytics::consentKey, true);
        return makeClient(localConfiguration());
    }

    // The real transport, with a time-out short enough for a test.
    static QCoro::Task<void> deliver(UsageAnalyticsTest* test, HttpRequest request)
    {
        // Records the time-out the client asked for, then shortens it to 300 ms, so the "no
        // answer" case fails quickly instead of waiting the full time-out.
        test->sentTimeouts.push_back(request.timeout);
        request.timeout = 300ms;
        const HttpResult result = co_await test->http.send(std::move(request));
        // Successes are stored as their HTTP status, and failures as -kind-1, so error kind 0
        // becomes -1 and no error can be mistaken for a status.
        test->outcomes.push_back(result.has_value() ? result->status : -int(result.error().kind) - 1);
    }

    // Lets the event loop run until the delivery in flight ends and the worker has gone idle or waits.
    bool settle(std::size_t deliveries)
    {
        // Runs the real event loop for up to 5 seconds until at least `deliveries` outcomes exist.
        // The fake timer does not advance meanwhile.
        return QTest::qWaitFor([&] { return outcomes.size() >= deliveries; }, 5000);
    }

    LocalHttpServer server;
    HttpClient http;
    FakeTimer timer;
    UserDefaults defaults { QString() };
    QString version = QStringLiteral("1.2.3");
    std::vector<std::chrono::milliseconds> sentTimeouts;
    std::vector<int> outcomes;
};

TEST_F(UsageAnalyticsTest, WithoutConsentNothingIsQueuedOrSent)
{
    // Never asked.
    auto unanswered = makeClient(localConfiguration());
    // With consent never answered, the client is off: a recorded event is dropped and no worker
    // task is started.
    EXPECT_FALSE(unanswered->isEnabled());
    unanswered->record(UsageEvent::feature(UsageFeature::appOpened));
    EXPECT_EQ(unanswered->pendingCount(), 0);
    EXPECT_FALSE(unanswered->hasWorker());

    // Declined earlier.
    defaults.setBool(UsageAnalytics::consentKey, false);
    auto declined = makeClient(localConfiguration());
    EXPECT_FALSE(declined->isEnabled());
    declined->record(UsageEvent::feature(UsageFeature::copy));
    EXPECT_EQ(declined->pendingCount(), 0);

    // No timer is armed. Five fake seconds plus 50 ms of real event-loop time give a wrongly
    // started delivery the chance to reach the server.
    EXPECT_EQ(timer.pendingCount(), 0);
    timer.advance(5s);
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(UsageAnalyticsTest, UnconfiguredStaysOffWhateverTheUserSays)
{
    defaults.setBool(UsageAnalytics::consentKey, true);
    auto client = makeClient(std::nullopt);
    EXPECT_FALSE(client->isEnabled());
    // The key is removed so that the next assertion shows setEnabled did not write consent back
    // for a client without configuration.
    defaults.remove(UsageAnalytics::consentKey);

    client->setEnabled(true);
    EXPECT_FALSE(client->isEnabled());
    EXPECT_FALSE(defaults.contains(UsageAnalytics::consentKey));
    client->record(UsageEvent::feature(UsageFeature::appOpened));
    EXPECT_EQ(client->pendingCount(), 0);
    timer.advance(5s);
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(UsageAnalyticsTest, ABurstLeavesAsOneExactBatchOneSecondAfterTheFirstEvent)
{
    auto client = makeConsentingClient();
    ASSERT_TRUE(client->isEnabled());
    // The first event starts the one-second wait. The four events recorded 400 ms later join the
    // same batch instead of starting their own waits.
    client->record(UsageEvent::capture(CaptureMode::fullScreen, UsageCaptureResult::failed, true, false));
    timer.advance(400ms);
    client->record(UsageEvent::feature(UsageFeature::copy));
    client->record(UsageEvent::zoom(UsageZoomInput::keyboard, 112.5));
    client->record(UsageEvent::gif(71.6, true));
    client->record(UsageEvent::precision(UsagePrecision::nudge, false));
    EXPECT_EQ(client->pendingCount(), 5);

    // The total is now 400 + 599 = 999 ms, one short of the second, so nothing may have left. The
    // next 1 ms reaches exactly 1000 ms and triggers the send.
    timer.advance(599ms);
    EXPECT_EQ(client->pendingCount(), 5);
    QTest::qWait(20);
    EXPECT_EQ(server.requestCount(), 0);
    timer.advance(1ms);
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(settle(1));

    const RecordedRequest& request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/track?ip=0");
    EXPECT_EQ(request.header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(request.header("User-Agent"), QByteArray("Glimplet"));
    EXPECT_FALSE(request.header("Cookie").has_value());
    EXPECT_FALSE(request.header("Authorization").has_value());
    // Compact: exactly what the parsed document gives back without indentation.
    EXPECT_EQ(request.body, QJsonDocument::fromJson(request.body).toJson(QJsonDocument::Compact));
    // The client requested 10 s. The fixture replaced that with 300 ms only after recording it.
    EXPECT_EQ(sentTimeouts, std::vector<std::chrono::milliseconds> { 10s });

    // These values pin the client's mapping as sent: fullScreen becomes "display", a zoom of 112.5
    // is sent as 115, and a GIF of 71.6 s with the flag set is sent as 70 s with a time_limit stop
    // reason.
    const QJsonArray expected {
        expectedEvent(QStringLiteral("Capture Failed"),
            { { QStringLiteral("capture_type"), QStringLiteral("display") },
                { QStringLiteral("timer_enabled"), true }, { QStringLiteral("multishot"), false } }),
        expectedEvent(QStringLiteral("Screenshot Copied")),
        expectedEvent(QStringLiteral("Editor Zoom Used"),
            { { QStringLiteral("input"), QStringLiteral("keyboard") },
                { QStringLiteral("zoom_mode"), QStringLiteral("manual") },
                { QStringLiteral("zoom_percent"), 115 } }),
        expectedEvent(QStringLiteral("GIF Recorded"),
            { { QStringLiteral("duration_seconds"), 70 },
                { QStringLiteral("stop_reason"), QStringLiteral("time_limit") } }),
        expectedEvent(QStringLiteral("Capture Precision Used"),
            { { QStringLiteral("precision_action"), QStringLiteral("nudge") },
                { QStringLiteral("capture_type"), QStringLiteral("area") } }),
    };
    EXPECT_EQ(eventsWithoutIds(request), expected);

    // Everything went out; an idle client keeps no task and no timer.
    EXPECT_EQ(client->pendingCount(), 0);
    EXPECT_FALSE(client->hasWorker());
    EXPECT_EQ(timer.pendingCount(), 0);
    timer.advance(3s);
    QTest::qWait(20);
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(UsageAnalyticsTest, AtMostAHundredEventsWait)
{
    auto client = makeConsentingClient();
    // Records 150 zoom events with percents 0, 5, …, 745. Only the first hundred are kept.
    for (int i = 0; i < 150; ++i)
        client->record(UsageEvent::zoom(UsageZoomInput::controls, i * 5.0));
    EXPECT_EQ(client->pendingCount(), UsageAnalytics::maximumPending);

    timer.advance(1s);
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(settle(1));
    const QJsonArray events = QJsonDocument::fromJson(server.requests().first().body).array();
    ASSERT_EQ(events.size(), 100);
    // The oldest hundred, in order; the later fifty were dropped.
    const auto percentAt = [&](int i) {
        return events[i]
            .toObject()
            .value(QStringLiteral("properties"))
            .toObject()
            .value(QStringLiteral("zoom_percent"))
            .toInt();
    };
    // The first kept percent is 0 and the hundredth is 99 × 5 = 495. So the oldest events are kept
    // and the newest fifty are dropped.
    EXPECT_EQ(percentAt(0), 0);
    EXPECT_EQ(percentAt(99), 495);

    timer.advance(3s);
    QTest::qWait(20);
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(UsageAnalyticsTest, AFailedDeliveryLosesItsBatchAndTheClientGoesOn)
{
    auto client = makeConsentingClient();

    struct Case {
        const char* name;
        ScriptedReply reply;
    };
    // The four failures are a server error, a client error with a JSON body, no reply at all
    // (which ends by the fixture's 300 ms time-out), and a 64 MiB body streamed in 64 KiB chunks
    // (which ends as too large).
    const Case failures[] = {
        { "server error", ScriptedReply::withStatus(500, "oops") },
        { "rejected", ScriptedReply::json(R"({"error":"bad token"})", 400) },
        { "no answer", ScriptedReply::silent() },
        // Only the status matters: the client stops reading long before the end.
        { "an endless body", ScriptedReply::streaming(64 * 1024 * 1024, QByteArray(64 * 1024, 'x')) },
    };
    std::size_t deliveries = 0;
    int requests = 0;
    for (const Case& failure : failures) {
        server.enqueue(failure.reply);
        client->record(UsageEvent::feature(UsageFeature::save));
        timer.advance(1s);
        // The request and delivery counts build up over the rounds. Each round needs exactly one
        // more request and one more outcome, which shows a failed batch is not sent again.
        ASSERT_TRUE(server.waitForRequests(++requests)) << failure.name;
        ASSERT_TRUE(settle(++deliveries)) << failure.name;
        EXPECT_EQ(client->pendingCount(), 0) << failure.name;
        EXPECT_FALSE(client->hasWorker()) << failure.name;
    }
    EXPECT_EQ(outcomes[0], 500);
    EXPECT_EQ(outcomes[1], 400);
    EXPECT_EQ(outcomes[2], -int(HttpErrorKind::timeout) - 1);
    EXPECT_EQ(outcomes[3], -int(HttpErrorKind::tooLarge) - 1);
    // Less than 4 MiB of the 64 MiB stream left the server, so the client stopped reading early.
    EXPECT_LT(server.streamedBytes(), 4 * 1024 * 1024);

    // Nothing is retried: the next batch carries only the new event.
    version = QStringLiteral("1.2.4");
    client->record(UsageEvent::feature(UsageFeature::download));
    timer.advance(1s);
    ASSERT_TRUE(server.waitForRequests(++requests));
    ASSERT_TRUE(settle(++deliveries));
    EXPECT_EQ(eventsWithoutIds(server.requests().last()),
        QJsonArray { expectedEvent(QStringLiteral("Screenshot Downloaded"), {}, QStringLiteral("1.2.4")) });
    EXPECT_EQ(server.requestCount(), requests);
}

TEST_F(UsageAnalyticsTest, AnEventRecordedDuringDeliveryLeavesOneSecondAfterItEnds)
{
    auto client = makeConsentingClient();
    // The reply is held back 100 ms, so the second event is recorded while the first batch is
    // still in flight.
    ScriptedReply slow = ScriptedReply::withStatus(200, "1");
    slow.delay = 100ms;
    server.enqueue(slow);

    client->record(UsageEvent::feature(UsageFeature::editorOpened));
    timer.advance(1s);
    ASSERT_TRUE(server.waitForRequests(1));
    client->record(UsageEvent::feature(UsageFeature::crop));
    EXPECT_EQ(client->pendingCount(), 1);
    EXPECT_EQ(timer.pendingCount(), 0); // no second wait while the first batch is out

    ASSERT_TRUE(settle(1));
    // Once the delivery ends, the waiting event gets a fresh full-second wait instead of being
    // sent right away.
    EXPECT_EQ(timer.nextDelay(), std::optional(1000ms));
    EXPECT_TRUE(client->hasWorker());
    timer.advance(1s);
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(settle(2));
    ASSERT_EQ(server.requestCount(), 2);
    EXPECT_EQ(eventsWithoutIds(server.requests()[0]),
        QJsonArray { expectedEvent(QStringLiteral("Editor Opened")) });
    EXPECT_EQ(
        eventsWithoutIds(server.requests()[1]), QJsonArray { expectedEvent(QStringLiteral("Crop Used")) });
}

TEST_F(UsageAnalyticsTest, ConsentIsStoredOnceAndOptingInIsItsOwnFirstEvent)
{
    auto client = makeClient(localConfiguration());
    QSignalSpy changes(client.get(), &UsageAnalytics::isEnabledChanged);

    // The first opt-in stores true, emits one change signal and queues the opt-in event.
    client->setEnabled(true);
    EXPECT_TRUE(client->isEnabled());
    EXPECT_EQ(defaults.object(UsageAnalytics::consentKey), QVariant(true));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(client->pendingCount(), 1);

    // The write counter shows that the repeated choice does not touch the stored defaults at all.
    const int writesBefore = defaults.fileWriteCount();
    client->setEnabled(true); // a repeated choice stores and records nothing
    EXPECT_EQ(client->pendingCount(), 1);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(defaults.fileWriteCount(), writesBefore);

    timer.advance(1s);
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(eventsWithoutIds(server.requests().first()),
        QJsonArray { expectedEvent(QStringLiteral("Usage Analytics Enabled")) });

    // The choice survives a restart.
    auto restarted = makeClient(localConfiguration());
    EXPECT_TRUE(restarted->isEnabled());
}

TEST_F(UsageAnalyticsTest, DecliningAtTheFirstQuestionStoresFalse)
{
    auto client = makeClient(localConfiguration());
    QSignalSpy changes(client.get(), &UsageAnalytics::isEnabledChanged);
    ASSERT_FALSE(defaults.contains(UsageAnalytics::consentKey));
    // Declining from the unanswered state stores false but emits no change, because the client was
    // already off.
    client->setEnabled(false);
    EXPECT_TRUE(defaults.contains(UsageAnalytics::consentKey));
    EXPECT_EQ(defaults.object(UsageAnalytics::consentKey), QVariant(false));
    EXPECT_FALSE(client->isEnabled());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(client->pendingCount(), 0);
}

TEST_F(UsageAnalyticsTest, OptingOutDropsWhatWaitsAndSendsNothingMore)
{
    auto client = makeConsentingClient();
    client->record(UsageEvent::feature(UsageFeature::blur));
    client->record(UsageEvent::feature(UsageFeature::loupe));
    // The two events started a worker, which is now waiting out its one second.
    ASSERT_TRUE(client->hasWorker());

    client->setEnabled(false);
    EXPECT_FALSE(client->isEnabled());
    EXPECT_EQ(client->pendingCount(), 0);
    EXPECT_FALSE(client->hasWorker());
    EXPECT_EQ(defaults.object(UsageAnalytics::consentKey), QVariant(false));

    client->record(UsageEvent::feature(UsageFeature::arrow));
    EXPECT_EQ(client->pendingCount(), 0);
    // Half of the old worker's second passes while the client is off.
    timer.advance(500ms);
    QTest::qWait(20);
    EXPECT_EQ(server.requestCount(), 0);

    // Back in while the old task still waits out its second: the old task ends when it wakes, and the new
    // one sends a full second after it began.
    client->setEnabled(true);
    client->record(UsageEvent::feature(UsageFeature::text));
    timer.advance(500ms);
    EXPECT_EQ(client->pendingCount(), 2);
    EXPECT_TRUE(client->hasWorker());
    QTest::qWait(20);
    EXPECT_EQ(server.requestCount(), 0);
    timer.advance(500ms);
    EXPECT_EQ(client->pendingCount(), 0);
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(eventsWithoutIds(server.requests().first()),
        (QJsonArray { expectedEvent(QStringLiteral("Usage Analytics Enabled")),
            expectedEvent(QStringLiteral("Text Added")) }));
    timer.advance(3s);
    QTest::qWait(20);
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(UsageAnalyticsTest, OptingOutDuringDeliveryDoesNotRecallItButEndsTheWorker)
{
    auto client = makeConsentingClient();
    ScriptedReply slow = ScriptedReply::withStatus(200);
    slow.delay = 100ms;
    server.enqueue(slow);
    client->record(UsageEvent::feature(UsageFeature::recipes));
    timer.advance(1s);
    ASSERT_TRUE(server.waitForRequests(1));
    // The batch is already on the wire. Opting out does not stop it, so the server's 200 still
    // arrives as the outcome.
    client->setEnabled(false);
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(outcomes[0], 200);
    EXPECT_EQ(timer.pendingCount(), 0);
    EXPECT_FALSE(client->hasWorker());
}

TEST_F(UsageAnalyticsTest, DestroyingTheClientWhileItWaitsEndsItsTaskQuietly)
{
    auto client = makeConsentingClient();
    client->record(UsageEvent::feature(UsageFeature::scan));
    // The client is destroyed while its worker waits. Advancing the timer afterwards must wake
    // nothing that sends.
    client.reset();
    timer.advance(1s);
    QTest::qWait(20);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(UsageAnalyticsTest, TheRequestIsAJsonPostToTheTrackAddress)
{
    // An empty event list produces no request at all.
    EXPECT_FALSE(UsageAnalytics::makeRequest({}, version, localConfiguration()));

    // Events are encoded in the order given, each under its own event name.
    const auto request = UsageAnalytics::makeRequest(
        { UsageEvent::feature(UsageFeature::confirmed), UsageEvent::feature(UsageFeature::redacted) },
        QStringLiteral("9.9"), localConfiguration());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->url, localConfiguration().endpoint);
    EXPECT_EQ(request->timeout, 10s);
    EXPECT_EQ(request->deadline, 30s);
    EXPECT_EQ(httpHeaderValue(request->headers, "Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(httpHeaderValue(request->headers, "User-Agent"), QByteArray("Glimplet"));
    const QJsonArray events = QJsonDocument::fromJson(request->body).array();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(eventName(events[0]), QStringLiteral("Redactions Confirmed"));
    EXPECT_EQ(eventName(events[1]), QStringLiteral("Redacted View Opened"));

    // The default transport delivers it and ignores whatever comes back.
    server.enqueue(ScriptedReply::withStatus(503));
    ASSERT_TRUE(runTask(UsageAnalytics::sendRequest(*request), 15s));
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests().first().body, request->body);
    EXPECT_EQ(server.requests().first().target, "/track?ip=0");
}

TEST(UsageAnalyticsFromBundle, IsOffWithTheShippedInformation)
{
    // The test assumes no token is set. With a project token in the environment its expectations
    // would not hold, so it is skipped.
    if (qEnvironmentVariableIsSet("MIXPANEL_PROJECT_TOKEN"))
        GTEST_SKIP() << "a project token is set in the environment";
    UserDefaults defaults { QString() };
    // Stored consent does not matter here: the shipped bundle information gives no configuration,
    // so the client stays off.
    defaults.setBool(UsageAnalytics::consentKey, true);
    FakeTimer timer;
    const std::unique_ptr<UsageAnalytics> client = UsageAnalytics::fromBundle(defaults, timer);
    EXPECT_FALSE(client->configuration().has_value());
    EXPECT_FALSE(client->isEnabled());
    EXPECT_EQ(UsageAnalytics::bundleVersion(), QStringLiteral("1.0.0"));
}

} // namespace glimplet
