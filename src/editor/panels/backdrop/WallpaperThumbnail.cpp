/*
 * Shows an image file as a cropped, rounded thumbnail, decoding it off the GUI thread. The first
 * showEvent calls load, which sets m_started so decoding starts only once and runs ImageLoader on
 * the shared decoder pool. A QFutureWatcher owned by the widget brings the result back to the
 * widget's thread, where a non-null image is stored, repainted and announced with loaded().
 * paintEvent clips to the rounded shape, fills it with the placeholder or the image, then draws an
 * outline whose width and colour follow m_marked.
 */
#include "editor/panels/backdrop/WallpaperThumbnail.h"

#include "platform/images/ImageLoader.h"

#include <QFutureWatcher>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent/QtConcurrentRun>

namespace glimplet {

WallpaperThumbnail::WallpaperThumbnail(const QString& path, QSize frame, double cornerRadius, QWidget* parent)
    : QWidget(parent)
    , m_path(path)
    , m_cornerRadius(cornerRadius)
{
    setFixedSize(frame);
    // Clicks pass through to the parent, such as a swatch button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QThreadPool& WallpaperThumbnail::decoders()
{
    // Built once on first use and never deleted, so the pool outlives every thumbnail.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(2);
        made->setThreadPriority(QThread::LowPriority);
        return made;
    }();
    return *pool;
}

void WallpaperThumbnail::setMarked(bool marked)
{
    // Skips the repaint when the mark does not change.
    if (m_marked == marked)
        return;
    m_marked = marked;
    update();
}

void WallpaperThumbnail::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    load();
}

void WallpaperThumbnail::load()
{
    // Decoding starts when the thumbnail is first shown, so a long list costs nothing until it appears.
    if (m_started)
        return;
    m_started = true;
    ImageLoadOptions options;
    options.maxPixelSize = maxPixelSize;
    options.applyOrientation = true;
    // The watcher is a child: a thumbnail that goes away before its picture is decoded takes nothing.
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher] {
        // Deleted later rather than immediately, since its own signal is still being delivered.
        watcher->deleteLater();
        QImage image = watcher->result();
        // A failed decode keeps the placeholder; m_started stays true, so it is never retried.
        if (image.isNull())
            return;
        m_image = std::move(image);
        update();
        Q_EMIT loaded();
    });
    // The worker gets copies of the path and options and never touches the widget.
    watcher->setFuture(QtConcurrent::run(&decoders(), [path = m_path, options] {
        ImageResult<QImage> image = ImageLoader::load(path, options);
        return image ? std::move(*image) : QImage();
    }));
}

void WallpaperThumbnail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, m_cornerRadius, m_cornerRadius);
    painter.save();
    painter.setClipPath(shape);
    if (m_image.isNull()) {
        QColor placeholder = palette().color(QPalette::PlaceholderText);
        placeholder.setAlphaF(0.12f);
        painter.fillPath(shape, placeholder);
    } else {
        // Fill the frame, cropping whichever side overflows.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
        // Centred and overflowing: a 360 × 180 picture in the 23 × 23 frame scales to 46 × 23,
        // leaving 11.5 pixels cropped on each side.
        const QRectF target(frame.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
        painter.drawImage(target, m_image);
    }
    painter.restore();
    QColor outline = m_marked ? palette().color(QPalette::Highlight) : palette().color(QPalette::WindowText);
    if (!m_marked)
        outline.setAlphaF(0.12f);
    // The ring is inset by half the pen width so the whole stroke stays inside the widget.
    const double width = m_marked ? 2 : 1;
    const QRectF ring = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setPen(QPen(outline, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, m_cornerRadius, m_cornerRadius);
}

} // namespace glimplet
