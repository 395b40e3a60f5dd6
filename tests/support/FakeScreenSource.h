#pragma once

#include "platform/x11/ScreenAccess.h"
#include "platform/x11/ScreenSource.h"

#include <QObject>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace glimplet {

// A screen source with scripted displays, windows and pictures, for the capture flows' tests.
//
// A display's picture is given in its pixels; a capture cuts the requested part out of it and scales it to
// the requested size, as the real source does. A window's picture is returned whole, scaled. Every request
// is recorded. With `holdReplies`, replies wait until `release()`, so a test can act while a query is
// pending.
class FakeScreenSource final : public QObject, public ScreenSource {
    Q_OBJECT
public:
    ShareableContent content;
    // When set, shareableContent() fails with it.
    std::optional<ScreenError> contentError;
    // The on-screen list; made from `content` when absent.
    std::optional<std::vector<OnScreenWindowEntry>> onScreenEntries;
    std::map<quint32, QImage> displayPictures;
    std::map<quint32, QImage> windowPictures;
    // When set, captureImage() fails with it.
    std::optional<ScreenError> captureError;
    bool holdReplies = false;

    int contentRequests = 0;
    std::vector<std::pair<ContentFilter, ScreenshotConfiguration>> captures;
    // How often a flow waited for its hidden overlays to leave the screen (at once here).
    int hiddenWindowWaits = 0;

    // Adds a display of `size` points at `origin` (global points) and scale, with a picture of one colour.
    ShareableDisplay& addDisplay(
        quint32 id, QPointF origin, QSizeF size, qreal scale = 1, QColor color = Qt::white);
    // Appends a window (the list runs front-most first) and its program.
    ShareableWindow& addWindow(const ShareableWindow& window);

    // Lets every held reply go.
    void release();
    int pendingReplies() const { return m_pending; }

    QCoro::Task<ScreenResult<ShareableContent>> shareableContent() override;
    std::vector<OnScreenWindowEntry> onScreenWindowList() override;
    QCoro::Task<ScreenResult<QImage>> captureImage(
        ContentFilter filter, ScreenshotConfiguration configuration) override;
    QCoro::Task<> waitForHiddenWindows() override;

Q_SIGNALS:
    void released();

private:
    QCoro::Task<> waitIfHeld();

    int m_pending = 0;
};

// Screen access whose answer the test sets.
class FakeScreenAccess final : public ScreenAccess {
public:
    bool granted = true;
    // What request() turns `granted` into (asking may grant access).
    std::optional<bool> grantedAfterRequest;
    int preflightCalls = 0;
    int requestCalls = 0;

    bool preflight() override
    {
        ++preflightCalls;
        return granted;
    }
    bool request() override
    {
        ++requestCalls;
        if (grantedAfterRequest)
            granted = *grantedAfterRequest;
        return granted;
    }
};

} // namespace glimplet
