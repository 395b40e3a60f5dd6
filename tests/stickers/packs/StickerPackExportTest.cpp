/*
 * Tests the sticker-pack export: how entry names become emoji tags and folder and file names, how
 * rendered PNGs are held to each destination's byte limit, and which folder trees are written for
 * the general, messages, telegram and whatsApp destinations. The helpers build entries and fake
 * renderers. tinyPNG encodes a real PNG that can be traced back to its call, and bytesOfSize
 * returns filler of exact sizes so limits can be hit to the byte. Each test runs exportInto
 * against a temporary chosen folder and reads back what landed on disk. Failures are compared as
 * StickerPackError values, each a numeric code plus a message.
 */
#include "stickers/packs/StickerPackExport.h"

#include "ScriptedFaceDetector.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimplet;
using namespace glimplet::StickerPackExport;

namespace {

QList<StickerPackEntry> entriesNamed(const QStringList& names)
{
    // Every entry gets the same solid red image, so entries differ only by name. The written PNG
    // content comes from the renderer passed to the export, not from this image.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    QList<StickerPackEntry> entries;
    for (const QString& name : names)
        entries.append(StickerPackEntry::make(name, image, ScriptedFaceDetector {}));
    return entries;
}

QList<StickerPackEntry> entriesCounted(int count)
{
    QStringList names;
    // Names are one-based, "Pose 1" up to "Pose count", so the files come out as 01-Pose-1.png and
    // onward, as the tray-limit test expects.
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("Pose %1").arg(i + 1));
    return entriesNamed(names);
}

// Real PNGs of the requested side, whose first pixel says which entry and size they are.
std::optional<QByteArray> tinyPNG(const StickerPackEntry& entry, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Red is the name length and green is the side modulo 256. For "Thumbs up" at 640 px that is
    // (9, 128, 7). Different names or sizes therefore give different bytes, and a file on disk can
    // be matched to the render that made it.
    image.setPixelColor(0, 0, QColor(entry.name.size(), pixels % 256, 7));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

StickerPNGRenderer bytesOfSize(qint64 stickerBytes, qint64 trayBytes = 100)
{
    // The tray icon is told apart only by the size asked. A request for trayPixels gets trayBytes
    // bytes of 'x', any other gets stickerBytes. Limits can then be tested without encoding
    // images, and the default of 100 keeps the tray well under its limit.
    return [=](const StickerPackEntry&, int pixels) {
        return std::optional(QByteArray(pixels == trayPixels ? trayBytes : stickerBytes, 'x'));
    };
}

QStringList treeOf(const QString& folder)
{
    QStringList files;
    // Hidden entries and folders are listed too, and subfolders are walked, so folder names such
    // as "Stickers.stickerpack" appear beside their files. Relative paths are sorted, so
    // comparisons do not depend on the iteration order.
    QDirIterator it(
        folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty bytes, so comparing it with the expected content
    // fails instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject jsonAt(const QString& path)
{
    const QByteArray bytes = contents(path);
    // Pretty-printed, with keys in order.
    EXPECT_TRUE(bytes.contains("\n    ")) << path.toStdString();
    // Bytes that do not parse give an empty object, which then fails the caller's equality check.
    return QJsonDocument::fromJson(bytes).object();
}

QString onlyFolderIn(const QString& parent)
{
    const QStringList folders = QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Exactly one export folder is expected. With none, an empty QString is returned after the
    // failed expectation.
    EXPECT_EQ(folders.size(), 1) << folders.join(',').toStdString();
    return folders.isEmpty() ? QString() : QDir(parent).filePath(folders.first());
}

// Passed to every export as the address argument; the telegram read-me text shows it in
// parentheses.
const QString kTelegramAddress = QStringLiteral("https://t.me/stickers");

} // namespace

TEST(StickerPackExport, EmojiTagsByName)
{
    // Matching goes by the words of the name and ignores case. "Happy thinker" shares the tag of
    // "Thinking", and "HEARTS" shares that of "Love it". "Waving" matches nothing and gets the
    // same default tag as "Point right".
    const std::pair<const char*, const char*> cases[] = { { "Thinking", "\U0001F4A1" },
        { "Happy thinker", "\U0001F4A1" }, { "Love it", "\u2764\uFE0F" }, { "Thumbs up", "\U0001F44D" },
        { "Surprised", "\U0001F62E" }, { "Celebrate", "\U0001F389" }, { "Wave hello", "\U0001F44B" },
        { "Waving", "\U0001F642" }, { "Point right", "\U0001F642" }, { "HEARTS", "\u2764\uFE0F" } };
    for (const auto& [name, emoji] : cases)
        EXPECT_EQ(stickerEmoji(QString::fromUtf8(name)), QString::fromUtf8(emoji)) << name;
}

TEST(StickerPackExport, NamesAreCleanedForFoldersAndFiles)
{
    // Only the first six hex digits of the UUID, uppercased, become the folder suffix:
    // {0a1b2c3d-…} gives "-0A1B2C".
    const QUuid uuid = QUuid::fromString(QStringLiteral("{0a1b2c3d-0000-0000-0000-000000000000}"));
    // A folder name is the cleaned name, " - ", the destination's label and "Stickers-" with the
    // suffix. Slashes and punctuation become hyphens, a blank name becomes "Character", and
    // non-Latin letters stay while an emoji becomes a hyphen. The name is cut to 40 characters
    // before trimming, so 45 letters and two spaces keep 40 letters.
    const std::pair<QString, QString> folders[] = {
        { "Tuvo / Friends!", "Tuvo - Friends- - Telegram Stickers-0A1B2C" },
        { "   ", "Character - Telegram Stickers-0A1B2C" },
        { "***", "--- - Telegram Stickers-0A1B2C" },
        { QString::fromUtf8("Пип и 猫 \xf0\x9f\x98\xba"),
            QString::fromUtf8("Пип и 猫 - - Telegram Stickers-0A1B2C") },
        { QString(45, QLatin1Char('a')) + "  ",
            QString(40, QLatin1Char('a')) + " - Telegram Stickers-0A1B2C" },
        // The cut comes before the trim: 38 letters and two spaces, then more.
        { QString(38, QLatin1Char('b')) + "  cc",
            QString(38, QLatin1Char('b')) + " - Telegram Stickers-0A1B2C" },
    };
    for (const auto& [name, expected] : folders)
        EXPECT_EQ(folderName(name, StickerPackDestination::telegram, uuid), expected) << name.toStdString();
    EXPECT_EQ(
        folderName("Tuvo", StickerPackDestination::messages, uuid), "Tuvo - Apple Messages Stickers-0A1B2C");

    // A file name is the two-digit position, a hyphen, then the name with spaces and other
    // non-letters turned into hyphens, cut to 35 characters: 50 x's keep 35. "../etc" gives three
    // hyphens, one each for '.', '.' and '/'.
    const std::tuple<int, QString, QString> files[] = {
        { 1, "Point right", "01-Point-right.png" },
        { 7, "Thumbs up", "07-Thumbs-up.png" },
        { 12, QString(50, QLatin1Char('x')), "12-" + QString(35, QLatin1Char('x')) + ".png" },
        // A family emoji of several code points is one character, so one hyphen; an accent stays with its
        // letter.
        { 3,
            QString::fromUtf8("e\xcc\x81t\xc3\xa9 "
                              "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7"),
            QString::fromUtf8("03-e\xcc\x81t\xc3\xa9--.png") },
        { 4, "../etc", "04----etc.png" },
    };
    for (const auto& [position, name, expected] : files)
        EXPECT_EQ(stickerFileName(position, name), expected) << name.toStdString();
}

TEST(StickerPackExport, ByteLimitsPerDestination)
{
    const QList<StickerPackEntry> thinking = entriesNamed({ "Thinking" });
    const QList<StickerPackEntry> shrug = entriesNamed({ "Shrug" });
    struct Case {
        StickerPackDestination destination;
        qint64 bytes;
        const QList<StickerPackEntry>* entries;
        std::optional<QString> error;
    };
    // Each limit is checked at its edge. Telegram accepts 512'000 bytes and refuses one more. The
    // size in the message drops the remainder below a thousand, so 500'999 bytes reads as "500
    // KB". The general destination takes 5'000'000 bytes, and every size failure has code 3.
    const Case cases[] = {
        { StickerPackDestination::telegram, 512'000, &thinking, std::nullopt },
        { StickerPackDestination::telegram, 512'001, &thinking,
            "Thinking is 512 KB; Telegram allows at most 512 KB. Try fewer extras or export for another "
            "app." },
        { StickerPackDestination::messages, 500'000, &shrug, std::nullopt },
        { StickerPackDestination::messages, 500'999, &shrug,
            "Shrug is 500 KB; Apple Messages allows at most 500 KB. Try fewer extras or export for another "
            "app." },
        { StickerPackDestination::general, 5'000'000, &shrug, std::nullopt },
    };
    for (const Case& c : cases) {
        const auto rendered = renderStickerPack(*c.entries, c.destination, bytesOfSize(c.bytes));
        if (c.error) {
            ASSERT_FALSE(rendered);
            EXPECT_EQ(rendered.error(), (StickerPackError { 3, *c.error }));
        } else {
            ASSERT_TRUE(rendered) << rendered.error().message.toStdString();
            // The renderer's bytes pass through unchanged, so the first sticker's PNG is exactly
            // the asked byte count.
            EXPECT_EQ(rendered->first().png.size(), c.bytes);
        }
    }
    // The size asked of the renderer is the destination's.
    std::vector<int> asked;
    for (const StickerPackDestination destination : { StickerPackDestination::general,
             StickerPackDestination::messages, StickerPackDestination::telegram }) {
        ASSERT_TRUE(renderStickerPack(shrug, destination, [&](const StickerPackEntry&, int pixels) {
            asked.push_back(pixels);
            return std::optional(QByteArray("png"));
        }));
    }
    // Each destination asks the renderer for its own side: general 640, messages 408 and telegram
    // 512, in the order of the loop above.
    EXPECT_EQ(asked, (std::vector<int> { 640, 408, 512 }));
    const auto unrendered = renderStickerPack(shrug, StickerPackDestination::general,
        [](const StickerPackEntry&, int) { return std::optional<QByteArray>(); });
    // A renderer that returns no value stops the render with code 1, and the message names the
    // entry.
    EXPECT_EQ(unrendered.error(), (StickerPackError { 1, QStringLiteral("Couldn\u2019t render Shrug.") }));
}

TEST(StickerPackExport, WhatsAppNeedsThreeToThirtyStickersBeforeAnythingIsWritten)
{
    // Both edges of the whatsApp range are tried: 2 and 31 are refused, 3 and 30 accepted.
    for (const auto& [count, accepted] :
        { std::pair { 2, false }, { 3, true }, { 30, true }, { 31, false } }) {
        QTemporaryDir chosen;
        int renders = 0;
        const auto folder = exportInto(
            chosen.path(), "Tuvo", entriesCounted(count), StickerPackDestination::whatsApp,
            [&](const StickerPackEntry& entry, int pixels) {
                ++renders;
                return tinyPNG(entry, pixels);
            },
            kTelegramAddress);
        EXPECT_EQ(folder.has_value(), accepted) << count;
        if (!accepted) {
            EXPECT_EQ(
                folder.error(), (StickerPackError { 2, "WhatsApp packs need between 3 and 30 stickers." }));
            // The count is checked before any render or folder creation, so a refused pack calls
            // the renderer zero times and leaves the chosen folder empty.
            EXPECT_EQ(renders, 0);
            EXPECT_TRUE(QDir(chosen.path()).isEmpty());
        } else {
            EXPECT_EQ(renders, count + 1); // and the tray icon
        }
    }
}

TEST(StickerPackExport, WritesTheAnyAppTree)
{
    QTemporaryDir chosen;
    const auto folder = exportInto(chosen.path(), "Tuvo", entriesNamed({ "Point right", "Thumbs up" }),
        StickerPackDestination::general, tinyPNG, kTelegramAddress);
    ASSERT_TRUE(folder) << folder.error().message.toStdString();
    // The export folder is made directly inside the chosen folder, not deeper.
    EXPECT_EQ(QFileInfo(*folder).dir().path(), chosen.path());
    // The six hex digits come from a UUID made for this export, so only their shape is checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Tuvo - Any app Stickers-[0-9A-F]{6}$"))
                    .match(QFileInfo(*folder).fileName())
                    .hasMatch());
    EXPECT_EQ(treeOf(*folder),
        QStringList({ "01-Point-right.png", "02-Thumbs-up.png", "READ ME - Importing stickers.txt" }));
    EXPECT_EQ(QImage(*folder + "/01-Point-right.png").size(), QSize(640, 640));
    // The bytes on disk equal a fresh render with the same name and size. This holds because
    // tinyPNG depends only on the name length and the side.
    EXPECT_EQ(contents(*folder + "/02-Thumbs-up.png"), *tinyPNG(entriesNamed({ "Thumbs up" }).first(), 640));
    EXPECT_EQ(contents(*folder + "/READ ME - Importing stickers.txt"),
        "Glimplet saved transparent PNG stickers. Drag an individual PNG into a chat or document, or use "
        "Share this "
        "sticker in the app. Saving a folder does not install a sticker pack into another app.\n");
}

TEST(StickerPackExport, WritesTheMessagesTree)
{
    QTemporaryDir chosen;
    const auto folder = exportInto(chosen.path(), "Tuvo", entriesNamed({ "Point right", "Shrug" }),
        StickerPackDestination::messages, tinyPNG, kTelegramAddress);
    ASSERT_TRUE(folder) << folder.error().message.toStdString();
    // The messages destination writes the flat PNGs and also a .stickerpack bundle. The bundle
    // holds one numbered .sticker folder per entry, each with its PNG and a Contents.json, plus a
    // Contents.json at the top.
    EXPECT_EQ(treeOf(*folder),
        QStringList({ "01-Point-right.png", "02-Shrug.png", "READ ME - Importing stickers.txt",
            "Stickers.stickerpack", "Stickers.stickerpack/01.sticker",
            "Stickers.stickerpack/01.sticker/01-Point-right.png",
            "Stickers.stickerpack/01.sticker/Contents.json", "Stickers.stickerpack/02.sticker",
            "Stickers.stickerpack/02.sticker/02-Shrug.png", "Stickers.stickerpack/02.sticker/Contents.json",
            "Stickers.stickerpack/Contents.json" }));
    EXPECT_EQ(QImage(*folder + "/02-Shrug.png").size(), QSize(408, 408));
    // The bundle's copy has the same bytes as the flat PNG, so a single render serves both.
    EXPECT_EQ(contents(*folder + "/Stickers.stickerpack/02.sticker/02-Shrug.png"),
        contents(*folder + "/02-Shrug.png"));
    // The same info block is expected in the bundle's Contents.json and in each sticker's.
    const QJsonObject info { { "author", "norvane.glimplet" }, { "version", 1 } };
    EXPECT_EQ(jsonAt(*folder + "/Stickers.stickerpack/Contents.json"),
        QJsonObject({ { "info", info }, { "properties", QJsonObject { { "grid-size", "regular" } } },
            { "stickers",
                QJsonArray { QJsonObject { { "filename", "01.sticker" } },
                    QJsonObject { { "filename", "02.sticker" } } } } }));
    EXPECT_EQ(jsonAt(*folder + "/Stickers.stickerpack/01.sticker/Contents.json"),
        QJsonObject({ { "info", info },
            { "properties",
                QJsonObject {
                    { "accessibility-label", "Point right" }, { "filename", "01-Point-right.png" } } } }));
    EXPECT_TRUE(
        contents(*folder + "/READ ME - Importing stickers.txt").startsWith("These 408 px PNGs are assets"));
}

TEST(StickerPackExport, WritesTheTelegramTree)
{
    QTemporaryDir chosen;
    // The folder name is cleaned, but emoji-map.json keeps the name as given, slash and all.
    const auto folder
        = exportInto(chosen.path(), "Tuvo / Friends!", entriesNamed({ "Thinking", "Wave hello" }),
            StickerPackDestination::telegram, tinyPNG, kTelegramAddress);
    ASSERT_TRUE(folder) << folder.error().message.toStdString();
    EXPECT_TRUE(QFileInfo(*folder).fileName().startsWith("Tuvo - Friends- - Telegram Stickers-"));
    EXPECT_EQ(treeOf(*folder),
        QStringList({ "01-Thinking.png", "02-Wave-hello.png", "READ ME - Importing stickers.txt",
            "emoji-map.json" }));
    EXPECT_EQ(QImage(*folder + "/01-Thinking.png").size(), QSize(512, 512));
    EXPECT_EQ(jsonAt(*folder + "/emoji-map.json"),
        QJsonObject({ { "name", "Tuvo / Friends!" },
            { "stickers",
                QJsonArray { QJsonObject { { "emoji", QString::fromUtf8("\U0001F4A1") },
                                 { "file", "01-Thinking.png" } },
                    QJsonObject { { "emoji", QString::fromUtf8("\U0001F44B") },
                        { "file", "02-Wave-hello.png" } } } } }));
    EXPECT_EQ(contents(*folder + "/READ ME - Importing stickers.txt"),
        "Open Telegram's @Stickers mini app (https://t.me/stickers), create or choose a set, then upload "
        "these "
        "transparent PNGs in order. emoji-map.json suggests emoji tags.\n");
}

TEST(StickerPackExport, WritesTheWhatsAppTree)
{
    QTemporaryDir chosen;
    const auto folder
        = exportInto(chosen.path(), "Pip", entriesNamed({ "Love it", "Thumbs up", "Point right" }),
            StickerPackDestination::whatsApp, tinyPNG, kTelegramAddress);
    ASSERT_TRUE(folder) << folder.error().message.toStdString();
    EXPECT_EQ(treeOf(*folder),
        QStringList({ "01-Love-it.png", "02-Thumbs-up.png", "03-Point-right.png",
            "READ ME - Importing stickers.txt", "sticker_packs.wasticker", "tray.png" }));
    EXPECT_EQ(QImage(*folder + "/tray.png").size(), QSize(96, 96));
    EXPECT_EQ(QImage(*folder + "/03-Point-right.png").size(), QSize(512, 512));
    // The file holds exactly three keys: one pack in "sticker_packs" and two empty store links.
    QJsonObject file = jsonAt(*folder + "/sticker_packs.wasticker");
    QJsonObject pack = file.value("sticker_packs").toArray().at(0).toObject();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
            .match(pack.value("identifier").toString())
            .hasMatch());
    // The identifier is a fresh uppercase UUID on each export. Its shape is checked first and the
    // key is then removed, so the rest can be compared exactly.
    pack.remove("identifier");
    // Each sticker row carries one emoji and the accessibility text "<pack name>: <entry name>".
    const auto row = [](const char* image, const char* emoji, const char* text) {
        return QJsonObject { { "image_file", image }, { "emojis", QJsonArray { QString::fromUtf8(emoji) } },
            { "accessibility_text", text } };
    };
    EXPECT_EQ(pack,
        QJsonObject({ { "name", "Pip" }, { "publisher", "Glimplet" }, { "tray_image_file", "tray.png" },
            { "publisher_website", "" }, { "privacy_policy_website", "" },
            { "license_agreement_website", "" },
            { "stickers",
                QJsonArray { row("01-Love-it.png", "\u2764\uFE0F", "Pip: Love it"),
                    row("02-Thumbs-up.png", "\U0001F44D", "Pip: Thumbs up"),
                    row("03-Point-right.png", "\U0001F642", "Pip: Point right") } } }));
    EXPECT_EQ(file.value("sticker_packs").toArray().size(), 1);
    EXPECT_EQ(file.value("ios_app_store_link"), QJsonValue(""));
    EXPECT_EQ(file.value("android_play_store_link"), QJsonValue(""));
    EXPECT_EQ(file.size(), 3);
}

TEST(StickerPackExport, TrayIconLimitFailsAfterTheStickersWereWritten)
{
    // The tray limit includes its edge: 50'000 bytes are written and 50'001 are refused.
    for (const auto& [trayBytes, accepted] :
        { std::pair { qint64(50'000), true }, { qint64(50'001), false } }) {
        QTemporaryDir chosen;
        const auto folder = exportInto(chosen.path(), "Pip", entriesCounted(3),
            StickerPackDestination::whatsApp, bytesOfSize(1000, trayBytes), kTelegramAddress);
        EXPECT_EQ(folder.has_value(), accepted) << trayBytes;
        // The export folder is expected whether or not the export succeeds, because the stickers
        // are written before the tray is checked.
        const QString written = onlyFolderIn(chosen.path());
        if (accepted) {
            EXPECT_EQ(QFileInfo(written + "/tray.png").size(), 50'000);
        } else {
            EXPECT_EQ(folder.error(),
                (StickerPackError { 4, "Couldn\u2019t create a WhatsApp tray icon under 50 KB." }));
            // After a tray failure the three sticker PNGs stay in place, but neither the read-me
            // nor the .wasticker file is written. Tray failures have code 4.
            EXPECT_EQ(treeOf(written), QStringList({ "01-Pose-1.png", "02-Pose-2.png", "03-Pose-3.png" }));
        }
    }
}

TEST(StickerPackExport, EmptyDraftWritesOnlyTheInstructions)
{
    QTemporaryDir chosen;
    const auto general
        = exportInto(chosen.path(), "Tuvo", {}, StickerPackDestination::general, tinyPNG, kTelegramAddress);
    ASSERT_TRUE(general);
    EXPECT_EQ(treeOf(*general), QStringList({ "READ ME - Importing stickers.txt" }));
    const auto messages
        = exportInto(chosen.path(), "Tuvo", {}, StickerPackDestination::messages, tinyPNG, kTelegramAddress);
    ASSERT_TRUE(messages);
    // With no entries, the messages bundle still gets a Contents.json, holding an empty stickers
    // array.
    EXPECT_EQ(jsonAt(*messages + "/Stickers.stickerpack/Contents.json").value("stickers"),
        QJsonValue(QJsonArray()));
    // The count goes into the text as is, with the same "stickers" wording for zero.
    EXPECT_EQ(successMessage(0), "Saved 0 stickers and import instructions.");
}

TEST(StickerPackExport, NeverReplacesAFileAndReportsWhatFailed)
{
    // Package files land only under free names: a file already there stays as it was and the write fails.
    QTemporaryDir folder;
    writeTestFile(folder, "emoji-map.json", "mine");
    QList<RenderedSticker> stickers { { "Thinking", "png" } };
    // The package-file writer is called directly with one rendered sticker and a file name for it,
    // into a folder where emoji-map.json already exists.
    const auto written = writeStickerPackFiles(folder.path(), { "01-Thinking.png" }, stickers,
        StickerPackDestination::telegram, "Tuvo", nullptr, tinyPNG);
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().message.isEmpty());
    // The existing file keeps its bytes, and no sticker PNG is left beside it.
    EXPECT_EQ(contents(folder.filePath("emoji-map.json")), "mine");
    EXPECT_EQ(filesIn(folder.path()), QStringList({ "emoji-map.json" }));

    // A chosen place where no folder can be made (it is a file): the failure is reported, nothing is written.
    QTemporaryDir parent;
    // The chosen place is a file, so the export folder cannot be created under it.
    const QString chosen = writeTestFile(parent, "not a folder", "x");
    const auto refused = exportInto(
        chosen, "Tuvo", entriesCounted(2), StickerPackDestination::general, tinyPNG, kTelegramAddress);
    ASSERT_FALSE(refused);
    // The error message names the folder the export tried to make.
    EXPECT_TRUE(refused.error().message.contains("Tuvo - Any app Stickers-"));
    EXPECT_EQ(filesIn(parent.path()), QStringList({ "not a folder" }));
    // Both the parent's listing and the file's bytes are unchanged, so the failed export wrote
    // nothing and touched nothing.
    EXPECT_EQ(contents(chosen), "x");
}
