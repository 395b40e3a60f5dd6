/*
 * Collects usage events in a main-thread queue and sends them in batches. record appends to
 * m_pending and, when no worker runs, starts runWorker. The worker sleeps for batchInterval, takes
 * the whole queue, turns it into one POST through makeRequest and makeEventPayload, and awaits the
 * transport. It loops until the queue is empty, collection is off, the client is gone or its stop
 * token fires. m_worker's stop_source is the handle both sides share: setEnabled(false) and the
 * destructor request a stop, and the worker clears the slot itself only when it ends on its own.
 */
#include "analytics/UsageAnalytics.h"

#include "platform/async/Timer.h"
#include "platform/bundle/BundleInfo.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/json/Json.h"
#include "platform/net/HttpClient.h"

#include <QJsonArray>
#include <QThread>
#include <QUuid>
#include <cmath>

namespace glimplet {

namespace {

// fullScreen is reported as "display"; a value outside the listed cases yields an empty string.
QString captureTypeName(CaptureMode mode)
{
    switch (mode) {
    case CaptureMode::area:
        return QStringLiteral("area");
    case CaptureMode::window:
        return QStringLiteral("window");
    case CaptureMode::fullScreen:
        return QStringLiteral("display");
    case CaptureMode::scrolling:
        return QStringLiteral("scrolling");
    case CaptureMode::gif:
        return QStringLiteral("gif");
    }
    return {};
}

// Only the first character is raised, so "completed" becomes "Completed" and the event is named
// "Capture Completed"; an empty text stays empty.
QString capitalised(const QString& text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// The longest recording the statistics distinguish; anything longer counts as this.
constexpr double longestReportedGifSeconds = 70;

} // namespace

std::unique_ptr<UsageAnalytics> UsageAnalytics::fromBundle(UserDefaults& defaults, Timer& timer)
{
    // With no configuration, m_isEnabled stays false and setEnabled does nothing, so this client
    // never collects.
    return std::make_unique<UsageAnalytics>(MixpanelUsageConfiguration::fromBundle(BundleInfo::main()),
        defaults, &UsageAnalytics::sendRequest, timer);
}

UsageAnalytics::UsageAnalytics(std::optional<MixpanelUsageConfiguration> configuration,
    UserDefaults& defaults, Transport send, Timer& timer, VersionSource version, QObject* parent)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_defaults(defaults)
    , m_send(std::move(send))
    , m_timer(timer)
    , m_version(std::move(version))
{
    // A stored yes is not enough on its own; without a configuration the client starts disabled.
    m_isEnabled = m_configuration.has_value() && m_defaults.boolValue(consentKey);
}

UsageAnalytics::~UsageAnalytics()
{
    // The worker also holds a QPointer to this object, so it ends at its next check even if it is
    // suspended in a sleep or a send.
    if (m_worker)
        m_worker->request_stop();
}

QString UsageAnalytics::bundleVersion()
{
    const BundleInfo& bundle = BundleInfo::main();
    const QString key = QStringLiteral("CFBundleShortVersionString");
    // Falls back to "unknown" when the bundle has no short version key.
    return bundle.contains(key) ? bundle.value(key) : QStringLiteral("unknown");
}

void UsageAnalytics::record(const UsageEvent& event)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (!m_isEnabled || !m_configuration)
        return;
    // Once 100 events wait, new ones are dropped and the older ones kept until the next batch
    // empties the queue.
    if (m_pending.size() >= std::size_t(maximumPending))
        return;
    m_pending.push_back(event);
    if (!m_worker) {
        // The slot is filled before the task starts, so the task's token belongs to this slot and
        // hasWorker is already true while it runs up to its first sleep.
        m_worker.emplace();
        runWorker(this, *m_configuration, m_worker->get_token());
    }
}

void UsageAnalytics::setEnabled(bool enabled)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (!m_configuration)
        return;
    // A stored choice equal to the current state is a no-op; with nothing stored yet, even the
    // same value is written (and, when it is true, the enable event is recorded).
    if (m_defaults.contains(consentKey) && m_isEnabled == enabled)
        return;
    // The signal fires only on a real change, not when a first choice merely confirms the default.
    const bool changed = m_isEnabled != enabled;
    m_isEnabled = enabled;
    m_defaults.setBool(consentKey, enabled);
    if (changed)
        Q_EMIT isEnabledChanged(enabled);
    if (enabled) {
        // The "Usage Analytics Enabled" event goes through record, which starts the worker if none
        // runs.
        record(UsageEvent::feature(UsageFeature::analyticsEnabled));
        return;
    }
    // Dropping the slot lets a later enable start a fresh worker, while the stopped one sees its
    // token and exits without touching the new slot.
    m_pending.clear();
    if (m_worker) {
        m_worker->request_stop();
        m_worker.reset();
    }
}

QCoro::Task<void> UsageAnalytics::runWorker(
    QPointer<UsageAnalytics> client, MixpanelUsageConfiguration configuration, std::stop_token stop)
{
    for (;;) {
        if (!client)
            co_return;
        if (!client->m_isEnabled || stop.stop_requested() || client->m_pending.empty()) {
            // A stopped task's slot already belongs to whoever stopped it.
            if (!stop.stop_requested())
                client->m_worker.reset();
            co_return;
        }

        // Everything recorded during the sleep joins this batch, so sends happen at most once per
        // interval plus the time a send takes.
        co_await sleepFor(client->m_timer, batchInterval);
        // Checked again because the object may have been destroyed or disabled while this task
        // slept.
        if (!client || !client->m_isEnabled || stop.stop_requested())
            co_return;

        // The queue is left empty at once; events recorded while this batch is sent wait for the
        // next round.
        const std::vector<UsageEvent> batch = std::exchange(client->m_pending, {});
        const QString version = client->m_version();
        // When no request can be built, the batch is simply lost.
        if (std::optional<HttpRequest> request = makeRequest(batch, version, configuration)) {
            // Our own copy: the client may be gone before the delivery ends.
            const Transport send = client->m_send;
            co_await send(std::move(*request));
        }
    }
}

QJsonObject UsageAnalytics::makeEventPayload(
    const QString& token, const QString& version, const UsageEvent& event)
{
    // A fresh identifier for every event, used twice, so no two events share a distinct_id.
    const QString id = Json::uuidText(QUuid::createUuid());
    QJsonObject properties {
        { QStringLiteral("token"), token },
        { QStringLiteral("app_version"), version },
        { QStringLiteral("platform"), QStringLiteral("Linux") },
        { QStringLiteral("distinct_id"), id },
        { QStringLiteral("$insert_id"), id },
        { QStringLiteral("ip"), 0 },
    };

    QString name;
    std::visit(
        [&](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, UsageEvent::Feature>) {
                name = toRaw(kind.feature);
            } else if constexpr (std::is_same_v<Kind, UsageEvent::Capture>) {
                name = QStringLiteral("Capture ") + capitalised(toRaw(kind.result));
                properties.insert(QStringLiteral("capture_type"), captureTypeName(kind.mode));
                properties.insert(QStringLiteral("timer_enabled"), kind.timer);
                properties.insert(QStringLiteral("multishot"), kind.multishot);
            } else if constexpr (std::is_same_v<Kind, UsageEvent::Precision>) {
                name = QStringLiteral("Capture Precision Used");
                properties.insert(QStringLiteral("precision_action"), toRaw(kind.precision));
                properties.insert(QStringLiteral("capture_type"),
                    kind.isGIF ? QStringLiteral("gif") : QStringLiteral("area"));
            } else if constexpr (std::is_same_v<Kind, UsageEvent::Zoom>) {
                name = QStringLiteral("Editor Zoom Used");
                properties.insert(QStringLiteral("input"), toRaw(kind.input));
                properties.insert(QStringLiteral("zoom_mode"),
                    kind.percent ? QStringLiteral("manual") : QStringLiteral("fit"));
                // A non-finite percent still reports "manual" but omits zoom_percent. Example:
                // 112.5 / 5 = 22.5, rounded to 23, gives 115; 112 gives 22.4, rounded to 22, gives
                // 110.
                if (kind.percent && std::isfinite(*kind.percent)) {
                    // Steps of five keep the numbers coarse. std::round takes halves away from zero.
                    properties.insert(QStringLiteral("zoom_percent"), std::round(*kind.percent / 5) * 5);
                }
            } else if constexpr (std::is_same_v<Kind, UsageEvent::Gif>) {
                name = QStringLiteral("GIF Recorded");
                const double duration = kind.durationSeconds;
                // Clamped before rounding: 85.4 gives 70, 12.6 gives 13, and a NaN, infinite or
                // negative duration gives 0.
                const double reported = std::isfinite(duration) && duration >= 0
                    ? std::round(std::min(duration, longestReportedGifSeconds))
                    : 0.0;
                properties.insert(QStringLiteral("duration_seconds"), reported);
                properties.insert(QStringLiteral("stop_reason"),
                    kind.timedOut ? QStringLiteral("time_limit") : QStringLiteral("manual"));
            }
        },
        event.kind);

    return QJsonObject { { QStringLiteral("event"), name }, { QStringLiteral("properties"), properties } };
}

std::optional<HttpRequest> UsageAnalytics::makeRequest(const std::vector<UsageEvent>& events,
    const QString& version, const MixpanelUsageConfiguration& configuration)
{
    // An empty batch yields no request at all, so nothing is sent.
    if (events.empty())
        return std::nullopt;
    QJsonArray payloads;
    for (const UsageEvent& event : events)
        payloads.append(makeEventPayload(configuration.token, version, event));
    JsonResult<QByteArray> body = Json::encodeCompact(payloads);
    // On an encoding failure the caller gets no request and the whole batch is discarded.
    if (!body)
        return std::nullopt;

    HttpRequest request;
    request.method = QByteArrayLiteral("POST");
    request.url = configuration.endpoint;
    request.headers = {
        { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") },
        { QByteArrayLiteral("User-Agent"), QByteArrayLiteral("Glimplet") },
    };
    request.body = std::move(*body);
    request.timeout = requestTimeout;
    request.deadline = requestDeadline;
    // Nothing of the reply is used but its status.
    request.maxResponseBytes = 64 * 1024;
    return request;
}

QCoro::Task<void> UsageAnalytics::sendRequest(HttpRequest request)
{
    // A new client per batch; once the reply is awaited it is dropped unread.
    HttpClient client;
    co_await client.send(std::move(request));
}

} // namespace glimplet
