/*
 * Builds scripted screen content and answers the capture flow's queries from it. addDisplay and
 * addWindow fill `content` and the picture maps. shareableContent hands back a copy of `content`,
 * and captureImage cuts a display's picture by a rectangle in points, then scales it to the
 * requested size. Both coroutines record the request first and then go through waitIfHeld, which
 * parks them on the released signal until release() clears holdReplies, with m_pending counting
 * the parked replies.
 */
#include "support/FakeScreenSource.h"

#include <QCoroSignal>
#include <QPainter>
#include <cmath>

namespace glimplet {

// The pixel frame is the point size times the scale, placed at the origin rounded to whole points;
// 800x600 points at scale 2 gives a 1600x1200 picture. The first display added becomes the main
// one. The returned reference points into content.displays and stays valid only until another
// display is added.
ShareableDisplay& FakeScreenSource::addDisplay(
    quint32 id, QPointF origin, QSizeF size, qreal scale, QColor color)
{
    ShareableDisplay display;
    display.displayID = id;
    display.name = QStringLiteral("FAKE-%1").arg(id);
    display.frame = QRectF(origin, size);
    display.pixelFrame = QRect(origin.toPoint(), (size * scale).toSize());
    display.scale = scale;
    display.isMain = content.displays.empty();
    content.displays.push_back(display);
    QImage picture(display.pixelFrame.size(), QImage::Format_RGB32);
    picture.fill(color);
    displayPictures[id] = picture;
    return content.displays.back();
}

// An application is listed once, compared by equality with those already listed; a window without
// an owning application adds none.
ShareableWindow& FakeScreenSource::addWindow(const ShareableWindow& window)
{
    content.windows.push_back(window);
    if (window.owningApplication
        && std::find(content.applications.begin(), content.applications.end(), *window.owningApplication)
            == content.applications.end())
        content.applications.push_back(*window.owningApplication);
    return content.windows.back();
}

void FakeScreenSource::release()
{
    holdReplies = false;
    Q_EMIT released();
}

QCoro::Task<> FakeScreenSource::waitIfHeld()
{
    // Replies that start while not held return at once and are not counted.
    if (!holdReplies)
        co_return;
    ++m_pending;
    co_await qCoro(this, &FakeScreenSource::released);
    --m_pending;
}

QCoro::Task<ScreenResult<ShareableContent>> FakeScreenSource::shareableContent()
{
    // Counted before the hold, so a test sees the request while its reply is still pending.
    ++contentRequests;
    co_await waitIfHeld();
    if (contentError)
        co_return std::unexpected(*contentError);
    // Copied explicitly: g++ 12 moves a data member named in co_return, which would empty the fake.
    co_return ScreenResult<ShareableContent>(content);
}

std::vector<OnScreenWindowEntry> FakeScreenSource::onScreenWindowList()
{
    // A scripted list wins; otherwise the free function glimplet::onScreenWindowList derives the
    // list from `content`, not this member.
    return onScreenEntries ? *onScreenEntries : glimplet::onScreenWindowList(content);
}

QCoro::Task<ScreenResult<QImage>> FakeScreenSource::captureImage(
    ContentFilter filter, ScreenshotConfiguration configuration)
{
    captures.emplace_back(filter, configuration);
    co_await waitIfHeld();
    if (captureError)
        co_return std::unexpected(*captureError);

    QImage picture;
    // A window capture ignores sourceRect and returns the whole picture, scaled.
    if (filter.kind == ContentFilter::Kind::window) {
        const auto found = windowPictures.find(filter.windowID);
        if (found == windowPictures.end())
            co_return std::unexpected(
                ScreenError { QStringLiteral("The selected window is no longer on screen.") });
        picture = found->second;
    } else {
        const ShareableDisplay* display = content.display(filter.displayID);
        const auto found = displayPictures.find(filter.displayID);
        if (!display || found == displayPictures.end())
            co_return std::unexpected(
                ScreenError { QStringLiteral("Glimplet could not find the selected display.") });
        picture = found->second;
        if (configuration.sourceRect) {
            const QRectF& r = *configuration.sourceRect;
            const qreal s = display->scale;
            // Point edges are scaled and widened outward to whole pixels; rect (10.5, 0, 20, 10)
            // at scale 2 spans x 21 to 60 and y 0 to 19, a 40x20 cut.
            const QRect pixels(QPoint(int(std::floor(r.x() * s)), int(std::floor(r.y() * s))),
                QPoint(int(std::ceil(r.right() * s)) - 1, int(std::ceil(r.bottom() * s)) - 1));
            picture = picture.copy(pixels);
        }
    }
    // A width or height of zero or less keeps the picture's own; width 0 and height 100 on a 40x20
    // cut gives 40x100, without keeping the aspect ratio.
    const int width = configuration.width > 0 ? configuration.width : picture.width();
    const int height = configuration.height > 0 ? configuration.height : picture.height();
    if (picture.size() != QSize(width, height))
        picture = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    co_return picture;
}

QCoro::Task<> FakeScreenSource::waitForHiddenWindows()
{
    // Returns at once; only the count shows that the flow waited.
    ++hiddenWindowWaits;
    co_return;
}

} // namespace glimplet
