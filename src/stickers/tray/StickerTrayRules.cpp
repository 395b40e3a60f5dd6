/*
 * Stateless helpers behind the tray's search and import. They normalise search text, filter the
 * Fluent and emoji catalogues, total the download size of missing stickers, and derive a sticker's
 * name and PNG bytes from an imported or picked file. Each function builds a new value from its
 * arguments only.
 */
#include "stickers/tray/StickerTrayRules.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

namespace glimplet::StickerTrayRules {

QString normalizedQuery(const QString& search)
{
    return search.trimmed().toLower();
}

QList<MacFluentSticker> filterFluent(
    const QList<MacFluentSticker>& catalog, const QSet<QString>& available, const QString& search)
{
    const QString query = normalizedQuery(search);
    QList<MacFluentSticker> kept;
    for (const MacFluentSticker& sticker : catalog) {
        // Availability is tested before the query, so an unavailable sticker is left out even when
        // the query is empty.
        if (available.contains(sticker.name) && (query.isEmpty() || sticker.name.toLower().contains(query)))
            kept.append(sticker);
    }
    return kept;
}

QList<MacUnicodeEmoji> filterEmoji(const QList<MacUnicodeEmoji>& catalog, const QString& search)
{
    const QString query = normalizedQuery(search);
    // An empty query returns the catalogue unchanged, without copying it entry by entry.
    if (query.isEmpty())
        return catalog;
    QList<MacUnicodeEmoji> kept;
    for (const MacUnicodeEmoji& emoji : catalog) {
        // The symbol must equal the whole normalised query, so pasting an emoji finds it even when
        // its name does not contain it.
        if (emoji.name.toLower().contains(query) || emoji.symbol == query)
            kept.append(emoji);
    }
    return kept;
}

qint64 downloadMegabytes(const QList<MacFluentSticker>& missing)
{
    qint64 bytes = 0;
    for (const MacFluentSticker& sticker : missing)
        bytes += sticker.downloadBytes.value_or(0);
    // Each sticker's size is rounded up to a whole megabyte in decimal units. For example,
    // 1,500,000 bytes gives (1,500,000 + 999,999) / 1,000,000 = 2, and 1 byte gives 1. A total of
    // zero or less gives 0.
    return bytes <= 0 ? 0 : (bytes + 999'999) / 1'000'000;
}

QString importedName(const QString& path)
{
    // Only the last suffix is dropped, so "a.b.png" gives "a.b". A path without a suffix keeps its
    // whole file name.
    return QFileInfo(path).completeBaseName();
}

std::optional<QByteArray> reencodedAsPNG(const QByteArray& bytes)
{
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A write failure gives none, the same as bytes that did not decode, so callers see a single
    // "no image" case.
    if (!QImageWriter(&buffer, "png").write(image))
        return std::nullopt;
    return png;
}

} // namespace glimplet::StickerTrayRules
