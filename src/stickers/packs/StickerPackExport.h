#pragma once

#include "stickers/packs/StickerPackDestination.h"
#include "stickers/packs/StickerPackEntry.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <expected>
#include <functional>
#include <optional>

namespace glimplet {

// Why an export stopped, with the text the studio shows. Codes 1 to 4 are the pack's own failures; 0 is
// the file system's.
struct StickerPackError {
    static constexpr const char* domain = "Glimplet.StickerPack";
    int code = 0;
    QString message;
    friend bool operator==(const StickerPackError&, const StickerPackError&) = default;
};

// One sticker ready to write: the entry's name and its PNG bytes.
struct RenderedSticker {
    QString name;
    QByteArray png;
};

// Draws one entry, decorated as the studio shows it, as PNG bytes of a square of `pixels`; nothing when it
// cannot be drawn or encoded.
using StickerPNGRenderer
    = std::function<std::optional<QByteArray>(const StickerPackEntry& entry, int pixels)>;

// Saving a pack's files for one destination into a new folder: every sticker is rendered and checked
// before anything is written, nothing already on disk is ever replaced, and a failure from the folder's
// creation on leaves what was written.
namespace StickerPackExport {

inline constexpr int minimumWhatsAppStickers = 3;
inline constexpr int maximumWhatsAppStickers = 30;
inline constexpr int trayPixels = 96;
inline constexpr qint64 trayByteLimit = 50'000;

std::expected<RenderedSticker, StickerPackError> renderStickerPNG(
    const StickerPackEntry& entry, StickerPackDestination destination, const StickerPNGRenderer& render);
// The WhatsApp count check first, then every entry in order; the first failure ends it.
std::expected<QList<RenderedSticker>, StickerPackError> renderStickerPack(
    const QList<StickerPackEntry>& entries, StickerPackDestination destination,
    const StickerPNGRenderer& render);

// The emoji tag of a sticker, from the first fragment its lower-cased name contains.
QString stickerEmoji(const QString& name);
// "Tuvo / Friends!" → "Tuvo - Friends- - Telegram Stickers-1A2B3C": letters, digits and spaces of the name
// kept, the first 40 characters trimmed, "Character" when nothing is left.
QString folderName(const QString& draftName, StickerPackDestination destination, const QUuid& uuid);
// "01-Point-right.png": only letters and digits kept, the first 35 characters.
QString stickerFileName(int position, const QString& name);

QJsonObject telegramStickerRow(const QString& fileName, const QString& stickerName);
QJsonObject whatsAppStickerRow(const QString& fileName, const QString& stickerName, const QString& draftName);

// The package files of the destination in `folder`: nothing for any app, the Messages sticker pack folder,
// Telegram's emoji map, WhatsApp's tray icon (rendered from `first`) and sticker list.
std::expected<void, StickerPackError> writeStickerPackFiles(const QString& folder,
    const QStringList& fileNames, const QList<RenderedSticker>& stickers, StickerPackDestination destination,
    const QString& draftName, const StickerPackEntry* first, const StickerPNGRenderer& render);

// Renders the pack, makes its folder inside `chosenFolder`, writes the stickers, the package files and the
// import text. Returns the new folder's path.
std::expected<QString, StickerPackError> exportInto(const QString& chosenFolder, const QString& draftName,
    const QList<StickerPackEntry>& entries, StickerPackDestination destination,
    const StickerPNGRenderer& render, const QString& telegramStickersAddress);

QString successMessage(qsizetype stickerCount);

} // namespace StickerPackExport

} // namespace glimplet
