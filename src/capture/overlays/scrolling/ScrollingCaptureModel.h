#pragma once

#include <QImage>
#include <QObject>
#include <QString>

namespace glimplet {

// What the scrolling capture's panel shows: the phase, the counters and the running preview. The controller
// writes it; the panel redraws on every change. Main thread only.
class ScrollingCaptureModel final : public QObject {
    Q_OBJECT

public:
    enum class Phase { ready, capturing, stitching };

    static const QString kInitialDetail;

    explicit ScrollingCaptureModel(QObject* parent = nullptr);

    Phase phase() const { return m_phase; }
    void setPhase(Phase phase);
    // Screenshots that added rows.
    int frameCount() const { return m_frameCount; }
    void setFrameCount(int count);
    // Seconds since capturing started.
    double elapsed() const { return m_elapsed; }
    void setElapsed(double seconds);
    // The status line outside the capturing phase.
    QString detail() const { return m_detail; }
    void setDetail(const QString& detail);
    // The stitched image so far, small; null until the first rows arrive.
    QImage previewImage() const { return m_previewImage; }
    void setPreviewImage(const QImage& image);
    // Height of the stitched image in pixels.
    int capturedHeight() const { return m_capturedHeight; }
    void setCapturedHeight(int height);

    // The panel's texts for the current phase.
    QString title() const;
    QString statusLine() const;
    QString placeholder() const;
    // The text left of the bottom row's button; empty while stitching.
    QString bottomStatus() const;
    // "12,480 px" in the user's number format; empty while nothing was stitched.
    QString heightBadgeText() const;

Q_SIGNALS:
    void phaseChanged();
    void frameCountChanged();
    void elapsedChanged();
    void detailChanged();
    void previewImageChanged();
    void capturedHeightChanged();

private:
    Phase m_phase = Phase::ready;
    int m_frameCount = 0;
    double m_elapsed = 0;
    QString m_detail = kInitialDetail;
    QImage m_previewImage;
    int m_capturedHeight = 0;
};

} // namespace glimplet
