#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>

namespace glimplet {

// Card previews of the library, decoded away from the main thread and kept per file until the file
// changes, so redrawing the grid after a label edit shows every preview at once instead of decoding each
// file again.
class CaptureThumbnailCache : public QObject {
    Q_OBJECT
public:
    // The preview area a picture fills: 140 points high, between the narrowest and widest card.
    static constexpr QSize narrowestArea { 172, 140 };
    static constexpr QSize widestArea { 222, 140 };

    explicit CaptureThumbnailCache(QObject* parent = nullptr);

    // The preview of the file if it has been decoded since the file last changed: a null image when the
    // file could not be read as an image. Absent while it is not known yet.
    std::optional<QImage> cached(const QString& path) const;
    // Starts decoding the file unless it is known or already being decoded; `thumbnailReady` follows.
    void request(const QString& path, qreal devicePixelRatio);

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
    QHash<QString, Entry> m_entries;
    QSet<QString> m_loading;
};

} // namespace glimplet
