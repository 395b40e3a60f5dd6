/*
 * Holds the scrolling-capture panel's state and derives its texts from it. Each setter stores its
 * value and emits its own signal even when the value is unchanged, so listeners refresh on every
 * call. The text getters switch on the phase. The status line is the stored detail outside
 * capturing, and a running seconds-and-frames line while capturing.
 */
#include "capture/overlays/scrolling/ScrollingCaptureModel.h"

#include <QLocale>
#include <cmath>

namespace glimplet {

const QString ScrollingCaptureModel::kInitialDetail
    = QStringLiteral("Press Start, then scroll downward at a steady pace.");

ScrollingCaptureModel::ScrollingCaptureModel(QObject* parent)
    : QObject(parent)
{ }

void ScrollingCaptureModel::setPhase(Phase phase)
{
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void ScrollingCaptureModel::setFrameCount(int count)
{
    m_frameCount = count;
    Q_EMIT frameCountChanged();
}

void ScrollingCaptureModel::setElapsed(double seconds)
{
    m_elapsed = seconds;
    Q_EMIT elapsedChanged();
}

void ScrollingCaptureModel::setDetail(const QString& detail)
{
    m_detail = detail;
    Q_EMIT detailChanged();
}

void ScrollingCaptureModel::setPreviewImage(const QImage& image)
{
    m_previewImage = image;
    Q_EMIT previewImageChanged();
}

void ScrollingCaptureModel::setCapturedHeight(int height)
{
    m_capturedHeight = height;
    Q_EMIT capturedHeightChanged();
}

QString ScrollingCaptureModel::title() const
{
    switch (m_phase) {
    case Phase::ready:
        return QStringLiteral("Scrolling capture");
    case Phase::capturing:
        return QStringLiteral("Keep scrolling downward");
    case Phase::stitching:
        return QStringLiteral("Creating your screenshot");
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

QString ScrollingCaptureModel::statusLine() const
{
    if (m_phase != Phase::capturing)
        return m_detail;
    // Whole seconds, cut off rather than rounded; a non-finite time reads as 0.
    const double seconds = std::isfinite(m_elapsed) ? std::trunc(std::clamp(m_elapsed, -1e9, 1e9)) : 0;
    return QString::number(qint64(seconds)) + QStringLiteral("s · ") + QString::number(m_frameCount)
        + QStringLiteral(" frames · click Finish when done");
}

QString ScrollingCaptureModel::placeholder() const
{
    return m_phase == Phase::ready ? QStringLiteral("Your capture will appear here")
                                   : QStringLiteral("Building preview…");
}

QString ScrollingCaptureModel::bottomStatus() const
{
    switch (m_phase) {
    case Phase::ready:
        return QStringLiteral("Starting live capture…");
    case Phase::capturing:
        return QStringLiteral("Scroll slowly");
    case Phase::stitching:
        return {};
    }
    return {};
}

QString ScrollingCaptureModel::heightBadgeText() const
{
    // A height of zero or below shows no badge.
    if (m_capturedHeight < 1)
        return {};
    // QLocale() is the default locale, so digit grouping follows the user's settings.
    return QLocale().toString(m_capturedHeight) + QStringLiteral(" px");
}

} // namespace glimplet
