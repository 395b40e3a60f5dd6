/*
 * Builds pasteboard items as ordered lists of type and bytes, and converts them to and from Qt's
 * QMimeData. The factories set types in the order receivers should prefer them, and set keeps that
 * order when a type is written again. has, data and types walk the same list front to back.
 * toMimeData merges several items into Qt's single set of formats, and fromMimeData reads one back
 * as a single item.
 */
#include "platform/pasteboard/PasteboardItem.h"

#include "platform/images/ImageEncoder.h"
#include "platform/images/ImageLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>

namespace glimplet {

// Replacing in place keeps the position a type first had: setting png, tiff, then png again still
// lists png first.
void PasteboardItem::set(const QString& type, const QByteArray& data)
{
    for (Representation& r : m_representations) {
        if (r.first == type) {
            r.second = data;
            return;
        }
    }
    m_representations.append({ type, data });
}

bool PasteboardItem::has(const QString& type) const
{
    for (const Representation& r : m_representations) {
        if (r.first == type)
            return true;
    }
    return false;
}

QByteArray PasteboardItem::data(const QString& type) const
{
    for (const Representation& r : m_representations) {
        if (r.first == type)
            return r.second;
    }
    // A missing type gives empty bytes, the same as a type set to nothing; has tells the two
    // apart.
    return {};
}

QStringList PasteboardItem::types() const
{
    QStringList result;
    for (const Representation& r : m_representations)
        result.append(r.first);
    return result;
}

std::optional<PasteboardItem> PasteboardItem::image(const QImage& image, qreal backingScale)
{
    // The TIFF is decoded again without orientation, so the PNG comes from exactly the pixels the
    // TIFF carries; any failing step drops the whole item.
    const auto tiff = ImageEncoder::tiff(image, backingScale);
    if (!tiff)
        return std::nullopt;
    const auto bitmap = ImageLoader::loadData(*tiff, { .applyOrientation = false });
    if (!bitmap)
        return std::nullopt;
    const auto png = ImageEncoder::png(*bitmap, backingScale);
    if (!png)
        return std::nullopt;
    PasteboardItem item;
    item.set(PasteboardType::png, *png);
    item.set(PasteboardType::tiff, *tiff);
    return item;
}

std::optional<PasteboardItem> PasteboardItem::gifFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    PasteboardItem item;
    item.set(PasteboardType::gif, bytes);
    item.set(
        PasteboardType::uriList, uriListText({ QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()) }));
    return item;
}

PasteboardItem PasteboardItem::text(const QString& text)
{
    PasteboardItem item;
    item.set(PasteboardType::plainText, text.toUtf8());
    return item;
}

PasteboardItem PasteboardItem::fileUrls(const QList<QUrl>& urls)
{
    PasteboardItem item;
    item.set(PasteboardType::uriList, uriListText(urls));
    return item;
}

QByteArray PasteboardItem::uriListText(const QList<QUrl>& urls)
{
    QByteArray text;
    for (const QUrl& url : urls)
        text += url.toEncoded() + "\r\n";
    return text;
}

QMimeData* PasteboardItem::toMimeData(const QList<PasteboardItem>& items)
{
    auto* mime = new QMimeData;
    // URI lists of all items gather here and are written once at the end, so every item's files
    // are listed together.
    QByteArray uris;
    for (const PasteboardItem& item : items) {
        for (const Representation& r : item.representations()) {
            if (r.first == PasteboardType::uriList) {
                uris += r.second;
                if (!mime->hasFormat(r.first))
                    mime->setData(r.first, {}); // keeps the type's place among the formats
            } else if (r.first == PasteboardType::plainText) {
                // Only the first item's plain text is kept; setText stores it under text/plain.
                if (!mime->hasText())
                    mime->setText(QString::fromUtf8(r.second));
            } else if (!mime->hasFormat(r.first)) {
                mime->setData(r.first, r.second);
            }
        }
    }
    if (!uris.isEmpty())
        mime->setData(PasteboardType::uriList, uris);
    return mime;
}

PasteboardItem PasteboardItem::fromMimeData(const QMimeData& mime)
{
    PasteboardItem item;
    for (const QString& format : mime.formats())
        item.set(format, mime.data(format));
    return item;
}

} // namespace glimplet
