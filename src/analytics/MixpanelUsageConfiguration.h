#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace glimplet {

class BundleInfo;

// The ingestion host of each region the analytics service offers. Hosts are settings; an empty one makes
// its region unavailable.
struct MixpanelHosts {
    QString us;
    QString eu;
    QString in;

    static MixpanelHosts fromBundle(const BundleInfo& bundle);
};

// Where usage events go and under which project. Exists only when the program is configured for it.
struct MixpanelUsageConfiguration {
    QString token;
    QUrl endpoint;

    friend bool operator==(const MixpanelUsageConfiguration&, const MixpanelUsageConfiguration&) = default;

    // A token of exactly 32 hexadecimal digits once surrounding white space is removed, and a region of
    // "" or "us", "eu", "in" (surrounding white space and letter case ignored) whose host is set. Anything
    // else means no configuration.
    static std::optional<MixpanelUsageConfiguration> make(const std::optional<QString>& token,
        const std::optional<QString>& region, const MixpanelHosts& hosts);
    // From "MIXPANEL_PROJECT_TOKEN", "MIXPANEL_REGION" and the "MIXPANEL_HOST_*" keys.
    static std::optional<MixpanelUsageConfiguration> fromBundle(const BundleInfo& bundle);

    // The track address under `base` ("https://host" in use, a local server in tests).
    static QUrl endpointFor(const QUrl& base);
};

} // namespace glimplet
