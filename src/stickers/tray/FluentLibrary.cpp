/*
 * Builds the Fluent sticker catalogue and hands out each sticker's image bytes. The catalogue is
 * either the first manifest found under the resource root, decoded strictly, or the fixed starter
 * list. It is loaded once into m_catalog together with the name-to-row index m_rows that find
 * relies on. Availability and image lookup both try a bundled resource file first, then the
 * download cache file named after the blob digest. Starter stickers fall back to a cell cut from
 * the atlas image and re-encoded as PNG. Successful image reads are kept in m_imageCache under
 * m_cacheMutex; the catalogue, row index and atlas are not guarded by that mutex.
 */
#include "stickers/tray/FluentLibrary.h"

#include "platform/json/FieldDecoder.h"
#include "platform/json/Json.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QStandardPaths>

namespace glimplet {

namespace {

// A file that cannot be opened, or that reports an error while being read, gives nothing rather
// than a partial buffer. An empty file gives an empty array, not nothing.
std::optional<QByteArray> readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// Requires exactly 40 hexadecimal characters, in either case. This is the only check made before
// the digest becomes part of a cache file name, so no separator or dot can reach cachePath. A
// 39-character string, or one containing 'g', gives false.
bool isHexDigest(const QString& text)
{
    if (text.size() != 40)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

} // namespace

FluentLibrary::FluentLibrary(QString resourceRoot, QString cacheFolder)
    : m_resourceRoot(std::move(resourceRoot))
    , m_cacheFolder(std::move(cacheFolder))
{ }

QString FluentLibrary::standardResourceRoot()
{
    return QStringLiteral(":/glimplet");
}

QString FluentLibrary::standardCacheFolder()
{
    // When the platform reports no writable data location, the folder is empty, and an empty cache
    // folder makes cachePath give nothing for every sticker.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return {};
    return data + QStringLiteral("/Glimplet/FluentDownloads");
}

const QStringList& FluentLibrary::starterNames()
{
    // The atlas layout, row by row: this order is the atlas's and must not be sorted.
    static const QStringList names { "1st Place Medal", "Alarm Clock", "Alien", "Angry Face", "Bomb",
        "Broken Heart", "Bullseye", "Camera", "Cat Face", "Laughing Cat", "Check Mark", "Clapping Hands",
        "Collision", "Cowboy", "Cross Mark", "Crossed Fingers", "Crown", "Dog Face", "Exploding Head", "Eyes",
        "Blowing a Kiss", "Screaming Face", "Tears of Joy", "Fire", "Flexed Biceps", "Folded Hands",
        "Gem Stone", "Ghost", "Grinning Face", "Heart on Fire", "Hundred Points", "Light Bulb",
        "Loudly Crying", "Magnifying Glass", "Melting Face", "Nerd Face", "OK Hand", "Party Popper",
        "Partying Face", "Pile of Poo", "Pleading Face", "Pouting Face", "Pushpin", "Raising Hands",
        "Red Heart", "Robot", "Rocket", "Rolling Laugh", "Saluting Face", "Heart Eyes", "Smiling with Hearts",
        "Smiling Face", "Sparkles", "Sparkling Heart", "Speech Balloon", "Star-struck", "Thinking Face",
        "Thought Balloon", "Thumbs Down", "Thumbs Up", "Trophy", "Unicorn", "Victory Hand", "Warning",
        "Winking Face", "Zany Face" };
    return names;
}

// Each starter sticker's index is its position in starterNames, which is also its atlas cell.
// Index 10 with 9 columns is column 10 % 9 = 1 and row 10 / 9 = 1.
QList<MacFluentSticker> FluentLibrary::starterStickers()
{
    QList<MacFluentSticker> stickers;
    const QStringList& names = starterNames();
    for (qsizetype i = 0; i < names.size(); ++i)
        stickers.append({ .name = names[i], .index = i });
    return stickers;
}

// Decoding is all or nothing: a missing or empty "items", a non-object item, any field
// FieldDecoder reports as failed, or a bad downloadURL rejects the whole manifest, and catalog
// then falls back to the starter list. Manifest stickers never receive an index, so they are never
// cut from the atlas.
std::optional<QList<MacFluentSticker>> FluentLibrary::decodeManifest(const QByteArray& bytes)
{
    const auto document = Json::parseObject(bytes);
    if (!document)
        return std::nullopt;
    const auto items = JsonReader(*document).array(QStringLiteral("items"));
    if (!items || items->isEmpty())
        return std::nullopt;
    QList<MacFluentSticker> stickers;
    for (const QJsonValue& value : *items) {
        if (!value.isObject())
            return std::nullopt;
        const JsonReader item(value.toObject());
        MacFluentSticker sticker;
        QString file;
        std::optional<QString> url;
        FieldDecoder fields;
        fields.read(item.string(QStringLiteral("name")), sticker.name)
            .read(item.string(QStringLiteral("file")), file)
            .read(item.optionalString(QStringLiteral("downloadURL")), url)
            .read(item.optionalString(QStringLiteral("blobSHA")), sticker.blobSHA)
            .read(item.optionalInteger(QStringLiteral("downloadBytes")), sticker.downloadBytes);
        if (fields.failed())
            return std::nullopt;
        // "file" is required, so every manifest sticker has a file name, possibly empty;
        // resourcePath rejects the empty one.
        sticker.file = file;
        if (url) {
            // The address is parsed strictly, and a relative one is refused, so any stored
            // downloadURL is valid and carries a scheme.
            const QUrl address(*url, QUrl::StrictMode);
            if (!address.isValid() || address.isRelative())
                return std::nullopt;
            sticker.downloadURL = address;
        }
        stickers.append(sticker);
    }
    return stickers;
}

std::optional<QList<MacFluentSticker>> FluentLibrary::loadManifest() const
{
    const auto path = existingResource(
        { QStringLiteral("FluentStarter/manifest.json"), QStringLiteral("FluentStickers/manifest.json") });
    if (!path)
        return std::nullopt;
    // Only the first manifest found is read, even when it does not decode.
    const auto bytes = readWhole(*path);
    if (!bytes)
        return std::nullopt;
    return decodeManifest(*bytes);
}

const QList<MacFluentSticker>& FluentLibrary::catalog()
{
    if (!m_catalog) {
        // Rows are inserted from last to first so that, for a repeated name, the lower row
        // overwrites the higher one. With a name at rows 2 and 7, row 7 goes in first and row 2
        // then replaces it.
        m_catalog = loadManifest().value_or(starterStickers());
        for (qsizetype row = m_catalog->size() - 1; row >= 0; --row)
            m_rows.insert(m_catalog->at(row).name, row);
    }
    return *m_catalog;
}

const MacFluentSticker* FluentLibrary::find(const QString& name)
{
    const QList<MacFluentSticker>& stickers = catalog();
    const auto row = m_rows.constFind(name);
    // The pointer refers into m_catalog, which is never reassigned after it is first filled.
    return row == m_rows.constEnd() ? nullptr : &stickers[*row];
}

std::optional<QString> FluentLibrary::existingResource(const QStringList& candidates) const
{
    for (const QString& candidate : candidates) {
        // Candidates are tried in the order given, so a FluentStarter file wins over a
        // FluentStickers one of the same name.
        const QString path = m_resourceRoot + QLatin1Char('/') + candidate;
        if (QFileInfo(path).isFile())
            return path;
    }
    return std::nullopt;
}

std::optional<QString> FluentLibrary::resourcePath(const MacFluentSticker& sticker) const
{
    // A name that leaves the images folder is no resource of ours.
    if (!sticker.file || sticker.file->isEmpty() || sticker.file->contains(QLatin1Char('/')))
        return std::nullopt;
    return existingResource({ QStringLiteral("FluentStarter/images/") + *sticker.file,
        QStringLiteral("FluentStickers/images/") + *sticker.file });
}

std::optional<QString> FluentLibrary::cachePath(const MacFluentSticker& sticker) const
{
    if (!sticker.blobSHA || !isHexDigest(*sticker.blobSHA) || m_cacheFolder.isEmpty())
        return std::nullopt;
    return m_cacheFolder + QLatin1Char('/') + *sticker.blobSHA + QStringLiteral(".png");
}

bool FluentLibrary::isAvailable(const MacFluentSticker& sticker) const
{
    // Any sticker with an atlas index counts as available without the atlas being checked, so
    // imageData can still give nothing for it if the atlas does not decode.
    if (sticker.index)
        return true;
    if (resourcePath(sticker))
        return true;
    const auto cache = cachePath(sticker);
    // A cached file counts only if its size equals downloadBytes exactly, so a stale or truncated
    // file is not available. A sticker without downloadBytes never counts as cached.
    if (!cache || !sticker.downloadBytes)
        return false;
    const QFileInfo info(*cache);
    return info.isFile() && info.size() == *sticker.downloadBytes;
}

std::optional<QByteArray> FluentLibrary::imageData(const MacFluentSticker& sticker)
{
    {
        // The lock covers only the lookup and, later, the insert, never the file read. Two threads
        // that miss at the same moment both read the file, and the later insert replaces the
        // earlier one.
        std::lock_guard lock(m_cacheMutex);
        const auto cached = m_imageCache.constFind(sticker.name);
        if (cached != m_imageCache.constEnd())
            return *cached;
    }
    auto remember = [&](const QByteArray& bytes) {
        std::lock_guard lock(m_cacheMutex);
        m_imageCache.insert(sticker.name, bytes);
        return bytes;
    };
    // The resource is tried before the cache. Unlike isAvailable, the cached file's size is not
    // compared here.
    if (const auto file = resourcePath(sticker).or_else([&] { return cachePath(sticker); })) {
        if (const auto bytes = readWhole(*file))
            return remember(*bytes);
    }
    if (!sticker.index)
        return std::nullopt;
    // The atlas is decoded only once; a decode failure is kept as a null image, so later starter
    // requests return nothing without retrying.
    if (!m_atlas)
        m_atlas = QImage(m_resourceRoot + QStringLiteral("/FluentStickerAtlas.png"));
    const QImage& atlas = *m_atlas;
    if (atlas.isNull())
        return std::nullopt;
    // Integer division gives the cell size. A 900×800 atlas gives 100×100 cells, and index 10 maps
    // to the rectangle at (100, 100). An index of 72 or more falls below the last row and fails
    // the containment check.
    const int width = atlas.width() / atlasColumns;
    const int height = atlas.height() / atlasRows;
    const qint64 index = *sticker.index;
    const QRect cell(int(index % atlasColumns) * width, int(index / atlasColumns) * height, width, height);
    if (index < 0 || width <= 0 || height <= 0 || !atlas.rect().contains(cell))
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The cut cell is encoded to PNG in memory, so callers receive file bytes just as they do for
    // resource and cached files.
    if (!QImageWriter(&buffer, "png").write(atlas.copy(cell)))
        return std::nullopt;
    return remember(png);
}

} // namespace glimplet
