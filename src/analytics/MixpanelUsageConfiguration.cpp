/*
 * Builds the analytics destination from bundle settings. fromBundle reads the token, the region
 * and each region's host, and make checks the token, picks a host by region and turns it into an
 * HTTPS track address through endpointFor. Any failed check gives an empty result rather than an
 * error.
 */
#include "analytics/MixpanelUsageConfiguration.h"

#include "platform/bundle/BundleInfo.h"

#include <QRegularExpression>

namespace glimplet {

namespace {

// A missing key gives nullopt instead of a value, so make returns nothing for a missing token and
// treats a missing region as "us".
std::optional<QString> bundleText(const BundleInfo& bundle, const QString& key)
{
    if (!bundle.contains(key))
        return std::nullopt;
    return bundle.value(key);
}

} // namespace

MixpanelHosts MixpanelHosts::fromBundle(const BundleInfo& bundle)
{
    return {
        bundle.value(QStringLiteral("MIXPANEL_HOST_US")).trimmed(),
        bundle.value(QStringLiteral("MIXPANEL_HOST_EU")).trimmed(),
        bundle.value(QStringLiteral("MIXPANEL_HOST_IN")).trimmed(),
    };
}

QUrl MixpanelUsageConfiguration::endpointFor(const QUrl& base)
{
    QUrl endpoint = base;
    QString path = base.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    endpoint.setPath(path + QStringLiteral("/track"));
    // Setting the query replaces any query the base already had.
    endpoint.setQuery(QStringLiteral("ip=0"));
    return endpoint;
}

std::optional<MixpanelUsageConfiguration> MixpanelUsageConfiguration::make(
    const std::optional<QString>& token, const std::optional<QString>& region, const MixpanelHosts& hosts)
{
    if (!token)
        return std::nullopt;
    static const QRegularExpression tokenPattern(QStringLiteral("^[0-9a-fA-F]{32}$"));
    const QString trimmedToken = token->trimmed();
    if (!tokenPattern.match(trimmedToken).hasMatch())
        return std::nullopt;

    // For example, " EU " becomes "eu" and picks hosts.eu, while an absent region selects the US
    // host.
    const QString regionName = region ? region->trimmed().toLower() : QString();
    QString host;
    if (regionName.isEmpty() || regionName == QLatin1String("us"))
        host = hosts.us;
    else if (regionName == QLatin1String("eu"))
        host = hosts.eu;
    else if (regionName == QLatin1String("in"))
        host = hosts.in;
    else
        return std::nullopt;
    if (host.isEmpty())
        return std::nullopt;

    // Strict parsing makes a host with characters a URL cannot hold produce an invalid URL, which
    // yields no configuration.
    const QUrl endpoint = endpointFor(QUrl(QStringLiteral("https://") + host, QUrl::StrictMode));
    if (!endpoint.isValid() || endpoint.host().isEmpty())
        return std::nullopt;
    return MixpanelUsageConfiguration { trimmedToken, endpoint };
}

std::optional<MixpanelUsageConfiguration> MixpanelUsageConfiguration::fromBundle(const BundleInfo& bundle)
{
    return make(bundleText(bundle, QStringLiteral("MIXPANEL_PROJECT_TOKEN")),
        bundleText(bundle, QStringLiteral("MIXPANEL_REGION")), MixpanelHosts::fromBundle(bundle));
}

} // namespace glimplet
