#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace glimplet {

// One tile of a sticker grid: its key (the sticker's identity), tooltip, and either a text drawn as the
// label (an emoji) or an image fetched on demand.
struct StickerTile {
    QString key;
    QString tooltip;
    QString text;
    friend bool operator==(const StickerTile&, const StickerTile&) = default;
};

// The tiles of one of the tray's grids. Images are fetched and decoded only when a tile is painted (the
// view asks `ImageRole` for visible tiles only): the bytes are read on the spot, decoded and scaled down to
// the tile on a worker thread, and kept in a bounded cache; the tile repaints when its image is ready. So
// a grid of thousands costs only what is on screen, and scrolling never waits for a decode.
class StickerGridModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        ImageRole = Qt::UserRole + 1,
        // True while the tile's image is being decoded: the tile shows neither a picture nor a placeholder.
        PendingRole,
        TextRole,
        KeyRole
    };
    // The bytes of a tile's image file, or none (the tile then shows its placeholder).
    using ImageSource = std::function<std::optional<QByteArray>(const QString& key)>;

    explicit StickerGridModel(ImageSource images = {}, QObject* parent = nullptr);

    void setTiles(QList<StickerTile> tiles);
    const QList<StickerTile>& tiles() const { return m_tiles; }
    // The longest side decoded images are scaled to, in device pixels.
    void setImageSide(int pixels);
    // Forgets the decoded image of `key` (its bytes have arrived or changed) and repaints its tile.
    void refreshImage(const QString& key);
    // How many images have been decoded so far, or are being decoded.
    int decodeCount() const { return m_decodes; }
    // Whether a decode is still running.
    bool isDecoding() const { return !m_decoding.isEmpty(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void refreshRows(const QString& key);

    QList<StickerTile> m_tiles;
    ImageSource m_images;
    int m_imageSide = 128;
    // Keyed by tile key; a null image records bytes that did not decode.
    mutable QCache<QString, QImage> m_decoded;
    mutable QHash<QString, int> m_decoding; // key → the image side it is being decoded for
    mutable int m_decodes = 0;
};

} // namespace glimplet
