/*
 * Decides by scheme alone, ignoring case, whether an address may be opened; each allowed scheme
 * also needs a non-empty host or path.
 */
#include "platform/workspace/Workspace.h"

namespace glimplet {

bool Workspace::isOpenable(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    if (scheme == QLatin1String("file"))
        return (url.host().isEmpty() || url.host() == QLatin1String("localhost")) && !url.path().isEmpty();
    return false;
}

} // namespace glimplet
