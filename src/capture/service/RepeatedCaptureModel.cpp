/*
 * Each setter stores its value and emits the matching change signal, with no equality check, so
 * listeners also hear about unchanged values.
 */
#include "capture/service/RepeatedCaptureModel.h"

namespace glimplet {

void RepeatedCaptureModel::setUrls(const QList<QUrl>& urls)
{
    m_urls = urls;
    Q_EMIT urlsChanged();
}

void RepeatedCaptureModel::setCount(int count)
{
    m_count = count;
    Q_EMIT countChanged();
}

void RepeatedCaptureModel::setBusy(bool busy)
{
    m_busy = busy;
    Q_EMIT busyChanged();
}

void RepeatedCaptureModel::setError(const std::optional<QString>& error)
{
    m_error = error;
    Q_EMIT errorChanged();
}

} // namespace glimplet
