#include "app/shell/CaptureThumbnailCache.h"

#include "platform/images/ImageLoader.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QPainter>
#include <QtConcurrent>

#include <cmath>

namespace glimplet {

CaptureThumbnailCache::CaptureThumbnailCache(QObject* parent)
    : QObject(parent)
{
}

std::optional<QImage> CaptureThumbnailCache::cached(const QString& path) const
{
    const auto entry = m_entries.constFind(path);
    if (entry == m_entries.cend())
        return std::nullopt;
    const QFileInfo info(path);
    if (info.lastModified() != entry->modified || info.size() != entry->size)
        return std::nullopt;
    return entry->image;
}

void CaptureThumbnailCache::request(const QString& path, qreal devicePixelRatio)
{
    if (m_loading.contains(path) || cached(path))
        return;
    m_loading.insert(path);
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, path, modified, size] {
        m_loading.remove(path);
        m_entries.insert(path, Entry { modified, size, watcher->result() });
        watcher->deleteLater();
        Q_EMIT thumbnailReady(path);
    });
    watcher->setFuture(QtConcurrent::run([path, devicePixelRatio] { return loadThumbnail(path, devicePixelRatio); }));
}

QRectF CaptureThumbnailCache::fillSourceRect(QSizeF imageSize, QSizeF area)
{
    if (imageSize.isEmpty() || area.isEmpty())
        return {};
    const qreal scale = std::max(area.width() / imageSize.width(), area.height() / imageSize.height());
    const QSizeF shown(area.width() / scale, area.height() / scale);
    return QRectF(QPointF((imageSize.width() - shown.width()) / 2, (imageSize.height() - shown.height()) / 2),
        shown);
}

QImage CaptureThumbnailCache::fillThumbnail(const QImage& image, qreal devicePixelRatio)
{
    if (image.isNull())
        return {};
    const QSizeF size = image.size();
    // Widening the card shows more of a wide picture, narrowing it more of a tall one: keep both extremes.
    const QRectF wide = fillSourceRect(size, widestArea);
    const QRectF narrow = fillSourceRect(size, narrowestArea);
    const QSizeF keep(std::max(wide.width(), narrow.width()), std::max(wide.height(), narrow.height()));
    const QRect source = QRectF(QPointF((size.width() - keep.width()) / 2, (size.height() - keep.height()) / 2),
        keep)
                             .toAlignedRect()
                             .intersected(image.rect());
    const qreal scale = std::min(1.0,
        devicePixelRatio * std::max(widestArea.width() / size.width(), widestArea.height() / size.height()));
    const QSize target(
        std::max(1, int(std::lround(source.width() * scale))), std::max(1, int(std::lround(source.height() * scale))));
    return image.copy(source).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage CaptureThumbnailCache::loadThumbnail(const QString& path, qreal devicePixelRatio)
{
    ImageLoadOptions options;
    // Decode no larger than the fill needs, so a tall scrolling capture does not cost its full size.
    if (const std::optional<ImageProperties> properties = ImageLoader::properties(path)) {
        const QSize upright = properties->uprightSize();
        if (!upright.isEmpty()) {
            const double scale = devicePixelRatio
                * std::max(double(widestArea.width()) / upright.width(),
                    double(widestArea.height()) / upright.height());
            if (scale < 1)
                options.maxPixelSize
                    = std::max(1, int(std::ceil(std::max(upright.width(), upright.height()) * scale - 1e-6)));
        }
    }
    const ImageResult<QImage> image = ImageLoader::load(path, options);
    if (!image)
        return {};
    return fillThumbnail(*image, devicePixelRatio);
}

} // namespace glimplet
