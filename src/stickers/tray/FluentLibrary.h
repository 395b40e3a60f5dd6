#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <mutex>
#include <optional>

namespace glimplet {

// One sticker of the Fluent library, identified by its name. Starter stickers carry an atlas cell
// (`index`); manifest stickers carry a resource file name and, when they can be downloaded, where from,
// their Git blob identifier (which also names the cached file) and their exact size.
struct MacFluentSticker {
    QString name = {};
    std::optional<qint64> index = {};
    std::optional<QString> file = {};
    std::optional<QUrl> downloadURL = {};
    std::optional<QString> blobSHA = {};
    std::optional<qint64> downloadBytes = {};
    friend bool operator==(const MacFluentSticker&, const MacFluentSticker&) = default;
};

// The Fluent sticker library: the catalogue (the resources' manifest, else the 66 starter stickers cut
// from one atlas image), where each sticker's picture is, whether it can be shown offline, and its image
// bytes through a memory cache. Resources are read under `resourceRoot`:
//   FluentStarter/manifest.json, else FluentStickers/manifest.json   the manifest
//   FluentStarter/images/<file>, else FluentStickers/images/<file>   manifest stickers' pictures
//   FluentStickerAtlas.png                                           the starter atlas, 9 × 8 cells
// Downloaded stickers live in `cacheFolder` as "<blobSHA>.png". The catalogue is read once, on first use.
// Used on the main thread; the image cache may also be used from other threads.
class FluentLibrary {
public:
    static constexpr int atlasColumns = 9;
    static constexpr int atlasRows = 8;

    FluentLibrary(QString resourceRoot, QString cacheFolder);

    // The program's resources and "Glimplet/FluentDownloads" in the user's data folder.
    static QString standardResourceRoot();
    static QString standardCacheFolder();

    static const QStringList& starterNames();
    static QList<MacFluentSticker> starterStickers();
    // The manifest's stickers; none when it is missing, unreadable, malformed or empty.
    static std::optional<QList<MacFluentSticker>> decodeManifest(const QByteArray& bytes);

    const QList<MacFluentSticker>& catalog();
    // The catalogue's sticker of that name.
    const MacFluentSticker* find(const QString& name);
    std::optional<QList<MacFluentSticker>> loadManifest() const;

    std::optional<QString> resourcePath(const MacFluentSticker& sticker) const;
    // Where the sticker's download lives or will live: only for a blobSHA of 40 hexadecimal digits.
    std::optional<QString> cachePath(const MacFluentSticker& sticker) const;
    bool isAvailable(const MacFluentSticker& sticker) const;
    // The bytes of an image file for the sticker: its resource or cached file as stored, or a PNG of its
    // atlas cell. Nothing when none can be had; failures are not cached, so a later call tries again.
    std::optional<QByteArray> imageData(const MacFluentSticker& sticker);

    const QString& cacheFolder() const { return m_cacheFolder; }

private:
    std::optional<QString> existingResource(const QStringList& candidates) const;

    QString m_resourceRoot;
    QString m_cacheFolder;
    std::optional<QList<MacFluentSticker>> m_catalog;
    QHash<QString, qsizetype> m_rows; // by name, the first of each name
    // The atlas, decoded at the first sticker cut from it.
    std::optional<QImage> m_atlas;
    std::mutex m_cacheMutex;
    QHash<QString, QByteArray> m_imageCache;
};

} // namespace glimplet
