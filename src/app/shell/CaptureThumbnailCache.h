#pragma once

#include <QCache>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <optional>

namespace glimplet {

// Card previews of the library, decoded away from the main thread and kept per file until the file
// changes, so redrawing the grid after a label edit shows every preview at once instead of decoding each
// file again.
//
// Previews are small, but a library of thousands is not: the ones in memory are bounded by `memoryBudget`
// (least recently used go first), and with a `folder` each preview is also written there, so opening the
// library again, or scrolling back to a dropped preview, reads a small file instead of decoding the
// capture whole. A stored preview is named after the capture's path, size and modification time, so a
// rewritten capture never shows a stale one.
class CaptureThumbnailCache : public QObject {
    Q_OBJECT
public:
    // The preview area a picture fills: 140 points high, between the narrowest and widest card.
    static constexpr QSize narrowestArea { 172, 140 };
    static constexpr QSize widestArea { 222, 140 };

    struct Options {
        // Where previews are kept between runs; empty keeps them in memory only.
        QString folder;
        qint64 memoryBudget = 24 * 1024 * 1024;
        // Full-size decodes at once: each holds a whole capture in memory while it runs.
        int decodeThreads = 2;
    };

    explicit CaptureThumbnailCache(QObject* parent = nullptr);
    explicit CaptureThumbnailCache(Options options, QObject* parent = nullptr);
    ~CaptureThumbnailCache() override;

    // The per-user folder for stored previews ($XDG_CACHE_HOME/glimplet/thumbnails).
    static QString standardFolder();

    // The preview of the file if it has been decoded since the file last changed: a null image when the
    // file could not be read as an image. Absent while it is not known yet, or once it has been dropped
    // to stay within the budget.
    std::optional<QImage> cached(const QString& path) const;
    // Starts decoding the file unless it is known or already being decoded; `thumbnailReady` follows.
    void request(const QString& path, qreal devicePixelRatio);
    // The bytes of the previews held in memory now.
    qint64 memoryInUse() const;

    // What any preview area between the narrowest and widest fills of the image: the part that a fill of
    // some card width shows, at the widest card's scale (never enlarged). A null image stays null.
    static QImage fillThumbnail(const QImage& image, qreal devicePixelRatio);
    // Reads the file at the size `fillThumbnail` needs and returns its preview; null when unreadable.
    static QImage loadThumbnail(const QString& path, qreal devicePixelRatio);
    // The part of an image of `imageSize` that filling `area` shows (centred, aspect ratio kept).
    static QRectF fillSourceRect(QSizeF imageSize, QSizeF area);

Q_SIGNALS:
    void thumbnailReady(const QString& path);

private:
    struct Entry {
        QDateTime modified;
        qint64 size = -1;
        QImage image;
    };
    static QImage loadOrStore(const QString& path, qreal devicePixelRatio, const QString& storedPath);
    QString storedPathFor(
        const QString& path, const QDateTime& modified, qint64 size, qreal devicePixelRatio) const;

    Options m_options;
    // Costs are in bytes; QCache drops the least recently used entry when a new one does not fit.
    mutable QCache<QString, Entry> m_entries;
    QSet<QString> m_loading;
    QThreadPool m_pool;
};

} // namespace glimplet
