/*
 * Turns a pack's entries into a folder of PNGs prepared for one destination. exportInto renders
 * every sticker first, so a render or size failure stops before anything touches the disk, then
 * creates a new folder, writes the numbered PNGs, the destination's metadata files and the
 * read-me, and returns the folder's path. Every file goes through writeNewFile and every folder
 * through makeFolder, and neither replaces anything that already exists. Failures come back as
 * StickerPackError codes: 0 for files and folders, 1 for a failed render, 2 for a whatsApp count
 * out of bounds, 3 for an oversized PNG and 4 for the tray icon.
 */
#include "stickers/packs/StickerPackExport.h"

#include "platform/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextBoundaryFinder>

namespace glimplet::StickerPackExport {

namespace {

// Both lengths count grapheme clusters, not code units, because cleaned counts what it emits
// grapheme by grapheme.
constexpr int kFolderNameLength = 40;
constexpr int kFileNameLength = 35;
const QString kAuthor = QStringLiteral("norvane.glimplet");

// File and folder failures all share code 0 and carry the FileOps message.
StickerPackError fileError(const FileError& error)
{
    return { 0, error.message };
}

// Written under a staging name and moved into place without replacing anything, so the name holds either
// nothing or the whole file.
std::expected<void, StickerPackError> writeNewFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    // The staging name is the target's name with a leading dot and a ".partial" suffix in the same
    // folder, so the move stays inside one folder; a failed move deletes the staging file.
    const QString staging
        = target.dir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".partial"));
    if (FileResult<void> written = FileOps::createNew(staging, bytes); !written)
        return std::unexpected(fileError(written.error()));
    if (FileResult<void> moved = FileOps::moveNoReplace(staging, path); !moved) {
        QFile::remove(staging);
        return std::unexpected(fileError(moved.error()));
    }
    return {};
}

std::expected<void, StickerPackError> writeJson(const QString& path, const QJsonObject& object)
{
    // Qt keeps an object's keys sorted, so the text comes out with sorted keys.
    return writeNewFile(path, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

std::expected<void, StickerPackError> makeFolder(const QString& path)
{
    // One level only, and never an existing folder: the export's folder is always new.
    if (!QDir().mkdir(path)) {
        // The message names only the folder's last component, not its full path.
        return std::unexpected(StickerPackError { 0,
            QStringLiteral("The folder \u201C%1\u201D couldn\u2019t be created.")
                .arg(QFileInfo(path).fileName()) });
    }
    return {};
}

// Keeps the characters whose first code point is a letter or a digit of any script (and spaces when asked),
// turns every other character into "-", and keeps the first `length` characters.
QString cleaned(const QString& text, bool keepSpaces, int length)
{
    // Example: cleaned("Tuvo's pack!", true, 40) gives "Tuvo-s pack-", and with keepSpaces false
    // "Tuvo-s-pack-". A combining mark stays with its base letter because the whole grapheme is
    // judged by its first code point; an empty text gives an empty result.
    QString result;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1 && count < length;
         start = end, end = graphemes.toNextBoundary(), ++count) {
        const QString character = text.mid(start, end - start);
        const char32_t first = character.toUcs4().value(0);
        const bool kept = QChar::isLetterOrNumber(first) || (keepSpaces && character == QLatin1String(" "));
        result += kept ? character : QStringLiteral("-");
    }
    return result;
}

QJsonObject messagesInfo()
{
    return { { QStringLiteral("author"), kAuthor }, { QStringLiteral("version"), 1 } };
}

std::expected<void, StickerPackError> writeMessagesPack(
    const QString& folder, const QStringList& fileNames, const QList<RenderedSticker>& stickers)
{
    // Builds Stickers.stickerpack with one numbered subfolder per sticker (01.sticker, 02.sticker
    // and so on), each holding its PNG and a Contents.json naming the file and its accessibility
    // label, then a top-level Contents.json listing the subfolders in order. `fileNames` must have
    // an entry for every sticker.
    const QString pack = QDir(folder).filePath(QStringLiteral("Stickers.stickerpack"));
    if (auto made = makeFolder(pack); !made)
        return made;
    QJsonArray list;
    for (qsizetype i = 0; i < stickers.size(); ++i) {
        const QString stickerFolderName = QString::asprintf("%02d.sticker", int(i + 1));
        const QString stickerFolder = QDir(pack).filePath(stickerFolderName);
        if (auto made = makeFolder(stickerFolder); !made)
            return made;
        if (auto written = writeNewFile(QDir(stickerFolder).filePath(fileNames[i]), stickers[i].png);
            !written)
            return written;
        const QJsonObject contents { { QStringLiteral("info"), messagesInfo() },
            { QStringLiteral("properties"),
                QJsonObject { { QStringLiteral("accessibility-label"), stickers[i].name },
                    { QStringLiteral("filename"), fileNames[i] } } } };
        if (auto written = writeJson(QDir(stickerFolder).filePath(QStringLiteral("Contents.json")), contents);
            !written)
            return written;
        list.append(QJsonObject { { QStringLiteral("filename"), stickerFolderName } });
    }
    const QJsonObject contents { { QStringLiteral("info"), messagesInfo() },
        { QStringLiteral("properties"),
            QJsonObject { { QStringLiteral("grid-size"), QStringLiteral("regular") } } },
        { QStringLiteral("stickers"), list } };
    return writeJson(QDir(pack).filePath(QStringLiteral("Contents.json")), contents);
}

std::expected<void, StickerPackError> writeWhatsAppPack(const QString& folder, const QStringList& fileNames,
    const QList<RenderedSticker>& stickers, const QString& draftName, const StickerPackEntry* first,
    const StickerPNGRenderer& render)
{
    const StickerPackError trayError { 4,
        QStringLiteral("Couldn\u2019t create a WhatsApp tray icon under 50 KB.") };
    // The tray icon is a separate render of the first entry at trayPixels; a missing entry, a
    // failed render or a PNG above trayByteLimit all give the code 4 error before tray.png or the
    // metadata is written.
    const std::optional<QByteArray> tray = first ? render(*first, trayPixels) : std::nullopt;
    if (!tray || tray->size() > trayByteLimit)
        return std::unexpected(trayError);
    if (auto written = writeNewFile(QDir(folder).filePath(QStringLiteral("tray.png")), *tray); !written)
        return written;
    QJsonArray rows;
    for (qsizetype i = 0; i < stickers.size(); ++i)
        rows.append(whatsAppStickerRow(fileNames[i], stickers[i].name, draftName));
    // Each export gets a new upper-case identifier without braces; the link and website fields are
    // written as empty strings.
    const QJsonObject pack { { QStringLiteral("identifier"),
                                 QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() },
        { QStringLiteral("name"), draftName }, { QStringLiteral("publisher"), QStringLiteral("Glimplet") },
        { QStringLiteral("tray_image_file"), QStringLiteral("tray.png") },
        { QStringLiteral("publisher_website"), QString() },
        { QStringLiteral("privacy_policy_website"), QString() },
        { QStringLiteral("license_agreement_website"), QString() }, { QStringLiteral("stickers"), rows } };
    const QJsonObject file { { QStringLiteral("ios_app_store_link"), QString() },
        { QStringLiteral("android_play_store_link"), QString() },
        { QStringLiteral("sticker_packs"), QJsonArray { pack } } };
    return writeJson(QDir(folder).filePath(QStringLiteral("sticker_packs.wasticker")), file);
}

} // namespace

std::expected<RenderedSticker, StickerPackError> renderStickerPNG(
    const StickerPackEntry& entry, StickerPackDestination destination, const StickerPNGRenderer& render)
{
    const std::optional<QByteArray> png = render(entry, StickerPackDestinations::stickerPixels(destination));
    if (!png)
        return std::unexpected(
            StickerPackError { 1, QStringLiteral("Couldn\u2019t render %1.").arg(entry.name) });
    // Example: a 612,345-byte telegram PNG exceeds 512,000 and fails with code 3, reporting 612 KB
    // against 512 KB, both by integer division.
    if (const std::optional<qint64> limit = StickerPackDestinations::byteLimit(destination);
        limit && png->size() > *limit) {
        return std::unexpected(StickerPackError { 3,
            QStringLiteral(
                "%1 is %2 KB; %3 allows at most %4 KB. Try fewer extras or export for another app.")
                .arg(entry.name)
                .arg(png->size() / 1000)
                .arg(StickerPackDestinations::title(destination))
                .arg(*limit / 1000) });
    }
    return RenderedSticker { entry.name, *png };
}

std::expected<QList<RenderedSticker>, StickerPackError> renderStickerPack(
    const QList<StickerPackEntry>& entries, StickerPackDestination destination,
    const StickerPNGRenderer& render)
{
    // The count is checked against minimumWhatsAppStickers and maximumWhatsAppStickers before
    // anything is rendered, so an out-of-range pack never calls the renderer.
    if (destination == StickerPackDestination::whatsApp
        && (entries.size() < minimumWhatsAppStickers || entries.size() > maximumWhatsAppStickers))
        return std::unexpected(
            StickerPackError { 2, QStringLiteral("WhatsApp packs need between 3 and 30 stickers.") });
    QList<RenderedSticker> rendered;
    for (const StickerPackEntry& entry : entries) {
        std::expected<RenderedSticker, StickerPackError> sticker
            = renderStickerPNG(entry, destination, render);
        // The first failing entry ends the loop and its error is returned; later entries are not
        // rendered.
        if (!sticker)
            return std::unexpected(sticker.error());
        rendered.append(std::move(*sticker));
    }
    return rendered;
}

QString stickerEmoji(const QString& name)
{
    // Matching is a case-insensitive substring test over the rows in order, so the first matching
    // row wins: "Happy Wave" matches the celebrat/happy row before the wave row. A null second
    // fragment is skipped, and a name matching no row gets the final default emoji.
    const QString lower = name.toLower();
    struct Row {
        const char* fragments[2];
        const char* emoji;
    };
    static constexpr Row table[] = {
        { { "idea", "think" }, "\U0001F4A1" },
        { { "heart", "love" }, "\u2764\uFE0F" },
        { { "thumb", nullptr }, "\U0001F44D" },
        { { "surpris", nullptr }, "\U0001F62E" },
        { { "celebrat", "happy" }, "\U0001F389" },
        { { "wave", "welcome" }, "\U0001F44B" },
    };
    for (const Row& row : table) {
        for (const char* fragment : row.fragments) {
            if (fragment && lower.contains(QLatin1String(fragment)))
                return QString::fromUtf8(row.emoji);
        }
    }
    return QStringLiteral("\U0001F642");
}

QString folderName(const QString& draftName, StickerPackDestination destination, const QUuid& uuid)
{
    // Cleaning keeps spaces and trimming then drops them from the ends; a name with nothing left
    // becomes "Character", while "!!!" stays "---". Example: "Tuvo" for telegram gives "Tuvo -
    // Telegram Stickers-" followed by the first six characters of the upper-case uuid.
    QString base = cleaned(draftName, true, kFolderNameLength).trimmed();
    if (base.isEmpty())
        base = QStringLiteral("Character");
    return base + QStringLiteral(" - ") + StickerPackDestinations::title(destination)
        + QStringLiteral(" Stickers-") + uuid.toString(QUuid::WithoutBraces).toUpper().left(6);
}

QString stickerFileName(int position, const QString& name)
{
    // Example: stickerFileName(3, "Curious Lean") gives "03-Curious-Lean.png"; the position prefix
    // keeps two stickers with the same cleaned name apart.
    return QString::asprintf("%02d-", position) + cleaned(name, false, kFileNameLength)
        + QStringLiteral(".png");
}

QJsonObject telegramStickerRow(const QString& fileName, const QString& stickerName)
{
    return { { QStringLiteral("file"), fileName }, { QStringLiteral("emoji"), stickerEmoji(stickerName) } };
}

QJsonObject whatsAppStickerRow(const QString& fileName, const QString& stickerName, const QString& draftName)
{
    // Every sticker gets its one emoji in a list, and its accessibility text joins the pack name
    // and the sticker name, such as "Tuvo: Curious Lean".
    return { { QStringLiteral("image_file"), fileName },
        { QStringLiteral("emojis"), QJsonArray { stickerEmoji(stickerName) } },
        { QStringLiteral("accessibility_text"), draftName + QStringLiteral(": ") + stickerName } };
}

std::expected<void, StickerPackError> writeStickerPackFiles(const QString& folder,
    const QStringList& fileNames, const QList<RenderedSticker>& stickers, StickerPackDestination destination,
    const QString& draftName, const StickerPackEntry* first, const StickerPNGRenderer& render)
{
    // `fileNames` must run parallel to `stickers`; `first` and `render` are used only for the
    // whatsApp tray icon, and the general destination writes no metadata at all.
    switch (destination) {
    case StickerPackDestination::general:
        return {};
    case StickerPackDestination::messages:
        return writeMessagesPack(folder, fileNames, stickers);
    case StickerPackDestination::telegram: {
        // The telegram map lists every file with its suggested emoji in sticker order, under the
        // pack name.
        QJsonArray rows;
        for (qsizetype i = 0; i < stickers.size(); ++i)
            rows.append(telegramStickerRow(fileNames[i], stickers[i].name));
        return writeJson(QDir(folder).filePath(QStringLiteral("emoji-map.json")),
            { { QStringLiteral("name"), draftName }, { QStringLiteral("stickers"), rows } });
    }
    case StickerPackDestination::whatsApp:
        return writeWhatsAppPack(folder, fileNames, stickers, draftName, first, render);
    }
    return {};
}

std::expected<QString, StickerPackError> exportInto(const QString& chosenFolder, const QString& draftName,
    const QList<StickerPackEntry>& entries, StickerPackDestination destination,
    const StickerPNGRenderer& render, const QString& telegramStickersAddress)
{
    // The folder name ends with six characters of a fresh uuid; makeFolder still fails with code 0
    // when that folder already exists.
    const QString folder
        = QDir(chosenFolder).filePath(folderName(draftName, destination, QUuid::createUuid()));
    const std::expected<QList<RenderedSticker>, StickerPackError> stickers
        = renderStickerPack(entries, destination, render);
    if (!stickers)
        return std::unexpected(stickers.error());
    // The folder is made only after every sticker has rendered, so render and size errors leave
    // nothing on disk.
    if (auto made = makeFolder(folder); !made)
        return std::unexpected(made.error());
    QStringList fileNames;
    for (qsizetype i = 0; i < stickers->size(); ++i) {
        // Files are numbered from 01 in entry order, matching the metadata rows written after
        // them.
        fileNames.append(stickerFileName(int(i + 1), (*stickers)[i].name));
        if (auto written = writeNewFile(QDir(folder).filePath(fileNames.last()), (*stickers)[i].png);
            !written)
            return std::unexpected(written.error());
    }
    // The first entry, or null for an empty pack, is passed for the whatsApp tray; the other
    // destinations ignore it.
    const StickerPackEntry* first = entries.isEmpty() ? nullptr : &entries.first();
    if (auto written
        = writeStickerPackFiles(folder, fileNames, *stickers, destination, draftName, first, render);
        !written)
        return std::unexpected(written.error());
    const QByteArray readMe
        = StickerPackDestinations::importText(destination, telegramStickersAddress).toUtf8();
    // The read-me is written last, so its presence means every earlier file was written.
    if (auto written
        = writeNewFile(QDir(folder).filePath(QStringLiteral("READ ME - Importing stickers.txt")), readMe);
        !written)
        return std::unexpected(written.error());
    return folder;
}

QString successMessage(qsizetype stickerCount)
{
    return QStringLiteral("Saved %1 stickers and import instructions.").arg(stickerCount);
}

} // namespace glimplet::StickerPackExport
