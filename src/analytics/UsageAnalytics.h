#pragma once

#include "analytics/MixpanelUsageConfiguration.h"
#include "analytics/UsageEvent.h"
#include "analytics/UsageRecorder.h"
#include "platform/net/HttpRequest.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace glimplet {

class Timer;
class UserDefaults;

// Opt-in usage analytics: events wait in memory and leave in batches, at most once a second, for the
// analytics service's track address. Nothing is collected unless the program is configured with a project
// token and the user said yes. Sending never reports back: answers and failures are ignored, and
// whatever is pending at quit is lost. Main thread only.
class UsageAnalytics : public QObject, public UsageRecorder {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)
public:
    // Delivers one batch; whatever happens to it is of no concern to the caller.
    using Transport = std::function<QCoro::Task<void>(HttpRequest)>;
    using VersionSource = std::function<QString()>;

    static constexpr int maximumPending = 100;
    static constexpr std::chrono::milliseconds batchInterval { 1000 };
    static constexpr std::chrono::milliseconds requestTimeout { 10'000 };
    static constexpr std::chrono::milliseconds requestDeadline { 30'000 };
    static inline const QString consentKey = QStringLiteral("shareUsageAnalyticsV1");

    // The program's client: configured from the bundle information, consent in `defaults`, batches timed
    // by `timer`, sent over HTTP.
    static std::unique_ptr<UsageAnalytics> fromBundle(UserDefaults& defaults, Timer& timer);

    UsageAnalytics(std::optional<MixpanelUsageConfiguration> configuration, UserDefaults& defaults,
        Transport send, Timer& timer, VersionSource version = bundleVersion, QObject* parent = nullptr);
    ~UsageAnalytics() override;

    const std::optional<MixpanelUsageConfiguration>& configuration() const { return m_configuration; }
    UserDefaults& defaults() const { return m_defaults; }
    bool isEnabled() const override { return m_isEnabled; }

    // Queues the event when collecting; returns at once.
    void record(const UsageEvent& event) override;
    // The user's choice; the only way in or out.
    void setEnabled(bool enabled);

    int pendingCount() const { return int(m_pending.size()); }
    bool hasWorker() const { return m_worker.has_value(); }

    // The event as the service reads it: {"event": name, "properties": {...}}.
    static QJsonObject makeEventPayload(
        const QString& token, const QString& version, const UsageEvent& event);
    // The request carrying `events`, or none when there is nothing to send or it cannot be encoded.
    static std::optional<HttpRequest> makeRequest(const std::vector<UsageEvent>& events,
        const QString& version, const MixpanelUsageConfiguration& configuration);
    // Sends over a fresh client that keeps nothing, and ignores the outcome.
    static QCoro::Task<void> sendRequest(HttpRequest request);
    // "CFBundleShortVersionString", or "unknown".
    static QString bundleVersion();

Q_SIGNALS:
    void isEnabledChanged(bool enabled);

private:
    static QCoro::Task<void> runWorker(
        QPointer<UsageAnalytics> client, MixpanelUsageConfiguration configuration, std::stop_token stop);

    std::optional<MixpanelUsageConfiguration> m_configuration;
    UserDefaults& m_defaults;
    Transport m_send;
    Timer& m_timer;
    VersionSource m_version;
    std::vector<UsageEvent> m_pending;
    // Present while a batching task runs; stopping it tells that task to end.
    std::optional<std::stop_source> m_worker;
    bool m_isEnabled = false;
};

} // namespace glimplet
