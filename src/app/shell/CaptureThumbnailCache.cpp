#include "app/shell/CaptureThumbnailCache.h"

#include "platform/files/FileOps.h"
#include "platform/images/ImageLoader.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPainter>
#include <QStandardPaths>
#include <QtConcurrent>
#include <cmath>

namespace glimplet {

namespace {
qint64 costOf(const QImage& image)
{
    // An unreadable file still takes an entry.
    return std::max<qint64>(1, image.sizeInBytes());
}

// Previews of captures deleted or rewritten long ago would otherwise pile up; one still in use is simply
// made again.
void removeOldStoredPreviews(const QString& folder)
{
    constexpr int kKeepDays = 60;
    const QDateTime cutoff = QDateTime::currentDateTime().addDays(-kKeepDays);
    const QFileInfoList files = QDir(folder).entryInfoList({ QStringLiteral("*.png") }, QDir::Files);
    for (const QFileInfo& file : files)
        if (file.lastModified() < cutoff)
            QFile::remove(file.filePath());
}
} // namespace

CaptureThumbnailCache::CaptureThumbnailCache(QObject* parent)
    : CaptureThumbnailCache(Options {}, parent)
{ }

CaptureThumbnailCache::CaptureThumbnailCache(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_entries(std::max<qint64>(1, m_options.memoryBudget))
{
    m_pool.setMaxThreadCount(std::max(1, m_options.decodeThreads));
    // Idle decode threads go away, and with them their share of the allocator's memory.
    m_pool.setExpiryTimeout(2000);
    // Old previews go once per run, not at every opening of the library.
    static QSet<QString> pruned;
    if (!m_options.folder.isEmpty() && !pruned.contains(m_options.folder)) {
        pruned.insert(m_options.folder);
        QThreadPool::globalInstance()->start([folder = m_options.folder] { removeOldStoredPreviews(folder); });
    }
}

CaptureThumbnailCache::~CaptureThumbnailCache()
{
    // The pending decodes finish into watchers that die with this object; wait so none outlives the pool.
    m_pool.clear();
    m_pool.waitForDone();
}

QString CaptureThumbnailCache::standardFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/glimplet/thumbnails");
}

std::optional<QImage> CaptureThumbnailCache::cached(const QString& path) const
{
    const Entry* entry = m_entries.object(path);
    if (!entry)
        return std::nullopt;
    const QFileInfo info(path);
    if (info.lastModified() != entry->modified || info.size() != entry->size)
        return std::nullopt;
    return entry->image;
}

qint64 CaptureThumbnailCache::memoryInUse() const
{
    return m_entries.totalCost();
}

void CaptureThumbnailCache::request(const QString& path, qreal devicePixelRatio)
{
    if (m_loading.contains(path) || cached(path))
        return;
    m_loading.insert(path);
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    const QString stored = storedPathFor(path, modified, size, devicePixelRatio);
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, path, modified, size] {
        m_loading.remove(path);
        const QImage image = watcher->result();
        m_entries.insert(path, new Entry { modified, size, image }, costOf(image));
        watcher->deleteLater();
        Q_EMIT thumbnailReady(path);
    });
    watcher->setFuture(QtConcurrent::run(
        &m_pool, [path, devicePixelRatio, stored] { return loadOrStore(path, devicePixelRatio, stored); }));
}

QString CaptureThumbnailCache::storedPathFor(
    const QString& path, const QDateTime& modified, qint64 size, qreal devicePixelRatio) const
{
    if (m_options.folder.isEmpty() || size < 0)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QFileInfo(path).absoluteFilePath().toUtf8());
    hash.addData(QByteArray::number(modified.toMSecsSinceEpoch()));
    hash.addData(QByteArray::number(size));
    hash.addData(QByteArray::number(devicePixelRatio, 'f', 2));
    return m_options.folder + QLatin1Char('/') + QString::fromLatin1(hash.result().toHex())
        + QStringLiteral(".png");
}

QImage CaptureThumbnailCache::loadOrStore(
    const QString& path, qreal devicePixelRatio, const QString& storedPath)
{
    if (!storedPath.isEmpty()) {
        QImage stored;
        if (QFileInfo::exists(storedPath) && stored.load(storedPath, "PNG"))
            return stored;
    }
    const QImage image = loadThumbnail(path, devicePixelRatio);
    if (image.isNull() || storedPath.isEmpty())
        return image;
    // Keeping the preview is only a saving for next time: a full disk or an unwritable folder costs a
    // decode later, never the preview now.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (image.save(&buffer, "PNG") && QDir().mkpath(QFileInfo(storedPath).absolutePath()))
        (void)FileOps::writeAtomically(storedPath, data);
    return image;
}

QRectF CaptureThumbnailCache::fillSourceRect(QSizeF imageSize, QSizeF area)
{
    if (imageSize.isEmpty() || area.isEmpty())
        return {};
    const qreal scale = std::max(area.width() / imageSize.width(), area.height() / imageSize.height());
    const QSizeF shown(area.width() / scale, area.height() / scale);
    return QRectF(
        QPointF((imageSize.width() - shown.width()) / 2, (imageSize.height() - shown.height()) / 2), shown);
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
    const QRect source
        = QRectF(QPointF((size.width() - keep.width()) / 2, (size.height() - keep.height()) / 2), keep)
              .toAlignedRect()
              .intersected(image.rect());
    const qreal scale = std::min(1.0,
        devicePixelRatio * std::max(widestArea.width() / size.width(), widestArea.height() / size.height()));
    const QSize target(std::max(1, int(std::lround(source.width() * scale))),
        std::max(1, int(std::lround(source.height() * scale))));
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
