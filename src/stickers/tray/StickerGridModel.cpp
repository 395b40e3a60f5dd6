#include "stickers/tray/StickerGridModel.h"

#include <QBuffer>
#include <QFuture>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

namespace glimplet {

namespace {

// Decodes `bytes` straight to at most `side` pixels on its longer side where the format can.
QImage decodeScaled(const QByteArray& bytes, int side)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > side || size.height() > side))
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (!image.isNull() && (image.width() > side || image.height() > side))
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The format the screen paints fastest, so a tile is drawn as it is, with no conversion at each paint.
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

StickerGridModel::StickerGridModel(ImageSource images, QObject* parent)
    : QAbstractListModel(parent)
    , m_images(std::move(images))
{
    // Decoded tiles are small; a few screens' worth is kept.
    m_decoded.setMaxCost(600);
}

void StickerGridModel::setTiles(QList<StickerTile> tiles)
{
    if (tiles == m_tiles)
        return;
    beginResetModel();
    m_tiles = std::move(tiles);
    endResetModel();
}

void StickerGridModel::setImageSide(int pixels)
{
    if (pixels == m_imageSide || pixels <= 0)
        return;
    m_imageSide = pixels;
    m_decoded.clear();
    m_decoding.clear();
    if (!m_tiles.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_tiles.size()) - 1), { ImageRole });
}

void StickerGridModel::refreshImage(const QString& key)
{
    m_decoded.remove(key);
    m_decoding.remove(key);
    refreshRows(key);
}

void StickerGridModel::refreshRows(const QString& key)
{
    for (int row = 0; row < m_tiles.size(); ++row) {
        if (m_tiles[row].key == key)
            Q_EMIT dataChanged(index(row), index(row), { ImageRole });
    }
}

int StickerGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_tiles.size());
}

QVariant StickerGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_tiles.size())
        return {};
    const StickerTile& tile = m_tiles[index.row()];
    switch (role) {
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return tile.tooltip;
    case TextRole:
        return tile.text;
    case KeyRole:
        return tile.key;
    case PendingRole:
        return m_decoding.contains(tile.key);
    case ImageRole: {
        if (!m_images)
            return {};
        if (const QImage* cached = m_decoded.object(tile.key))
            return cached->isNull() ? QVariant() : QVariant(*cached);
        if (m_decoding.contains(tile.key))
            return {};
        const std::optional<QByteArray> bytes = m_images(tile.key);
        if (!bytes)
            return {}; // not there yet: asked again at the next paint
        ++m_decodes;
        const QString key = tile.key;
        const int side = m_imageSide;
        m_decoding.insert(key, side);
        QtConcurrent::run([bytes = *bytes, side] {
            return decodeScaled(bytes, side);
        }).then(const_cast<StickerGridModel*>(this), [this, key, side](const QImage& image) {
            const auto running = m_decoding.constFind(key);
            if (running == m_decoding.constEnd() || *running != side)
                return; // the tiles changed size meanwhile; a newer decode is on its way or due
            m_decoding.erase(running);
            m_decoded.insert(key, new QImage(image), 1); // a null image records bytes that did not decode
            const_cast<StickerGridModel*>(this)->refreshRows(key);
        });
        return {};
    }
    default:
        return {};
    }
}

} // namespace glimplet
