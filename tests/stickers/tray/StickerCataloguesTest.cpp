/*
 * Checks the layer beneath the tray: reading the Unicode emoji catalogue and its built-in
 * fallback, strict decoding of the Fluent manifest, which manifest a FluentLibrary reads, cutting
 * starter pictures from an atlas and caching them, matching cached downloads by exact size,
 * resolving resource paths, and the pure search, size and naming rules. Each test writes the file
 * layout it needs into a temporary folder through writeFile and then builds a library or calls a
 * rule on it.
 */
#include "stickers/tray/FluentLibrary.h"
#include "stickers/tray/PngBytes.h"
#include "stickers/tray/StickerTrayRules.h"
#include "stickers/tray/UnicodeEmoji.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// Creates parent folders first. The ASSERT returns only from this helper, not from the calling
// test. The file is truncated on opening and closed when it goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(UnicodeEmojiCatalog, BadFilesFallBackToTheBuiltInListAndGoodOnesAreTakenAsTheyAre)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("UnicodeEmojiCatalog.json"));
    EXPECT_EQ(UnicodeEmoji::loadCatalog(path), UnicodeEmoji::fallback()) << "no file";

    struct Case {
        const char* json;
        std::optional<QList<MacUnicodeEmoji>> expected; // none: the fallback
    };
    // An empty items list yields an empty catalogue rather than the fallback. Extra keys are
    // ignored and duplicates kept. One bad item, a wrongly cased key, a top-level array or text
    // that is not JSON makes the whole file fall back.
    const Case cases[] = {
        { R"({"items": []})", QList<MacUnicodeEmoji> {} },
        { R"({"items": [{"symbol": "🙂", "name": "slightly smiling face", "group": "Smileys"}], "v": 15})",
            QList<MacUnicodeEmoji> { { QStringLiteral("🙂"), QStringLiteral("slightly smiling face") } } },
        { R"({"items": [{"symbol": "🙂", "name": "a"}, {"symbol": "🙂", "name": "a"}]})",
            QList<MacUnicodeEmoji> { { "🙂", "a" }, { "🙂", "a" } } },
        { R"({"items": [{"symbol": "🙂", "name": "a"}, {"symbol": "🙃"}]})", std::nullopt },
        { R"({"items": [{"symbol": "🙂", "name": null}]})", std::nullopt },
        { R"({"items": [{"symbol": 1, "name": "one"}]})", std::nullopt },
        { R"({"Items": []})", std::nullopt },
        { R"([])", std::nullopt },
        { "not json", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Each case overwrites the same file, because WriteOnly truncates it.
        writeFile(path, c.json);
        EXPECT_EQ(UnicodeEmoji::loadCatalog(path), c.expected.value_or(UnicodeEmoji::fallback()));
    }

    const QList<MacUnicodeEmoji>& fallback = UnicodeEmoji::fallback();
    ASSERT_EQ(fallback.size(), 36);
    EXPECT_EQ(fallback[0].symbol, QString::fromUcs4(U"\U0001F600"));
    EXPECT_EQ(fallback[18].symbol, QString::fromUcs4(U"\u2764\uFE0F"));
    EXPECT_EQ(fallback[26].symbol, QString::fromUcs4(U"\u26A0\uFE0F"));
    EXPECT_EQ(fallback[35].symbol, QString::fromUcs4(U"\U0001F4F8"));
    // The fallback's names are its own symbols, so a search by word such as "heart" finds none of
    // them.
    for (const MacUnicodeEmoji& emoji : fallback)
        EXPECT_EQ(emoji.name, emoji.symbol);
}

TEST(UnicodeEmojiCatalog, TheShippedCatalogueIsReadNotTheFallback)
{
    const QList<MacUnicodeEmoji>& catalog = UnicodeEmoji::catalog();
    // More than a thousand entries shows that the shipped file was read, since the fallback holds
    // only 36.
    EXPECT_GT(catalog.size(), 1000);
    ASSERT_FALSE(catalog.isEmpty());
    EXPECT_EQ(catalog.first(), (MacUnicodeEmoji { QString::fromUcs4(U"\U0001F600"), "grinning face" }));
}

TEST(FluentLibrary, ManifestDecodingIsStrictAboutEveryItem)
{
    struct Case {
        const char* json;
        bool decodes;
    };
    // Unlike the emoji catalogue, an empty items list is rejected here. A null downloadURL and
    // extra keys pass, while a missing file, a numeric field given as a string, an unparsable URL
    // or any one bad item reject the whole manifest.
    const Case cases[] = {
        { R"({"items": [{"name": "A", "file": "a.png", "downloadURL": null, "downloadBytes": 5}]})", true },
        { R"({"items": [{"name": "A", "file": "a.png", "extra": 1}]})", true },
        { R"({"items": []})", false },
        { R"({"items": [{"name": "A"}]})", false },
        { R"({"items": [{"name": "A", "file": "a.png", "downloadBytes": "5"}]})", false },
        { R"({"items": [{"name": "A", "file": "a.png", "downloadURL": "not a url"}]})", false },
        { R"({"items": [{"name": "A", "file": "a.png"}, {"name": null, "file": "b.png"}]})", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(FluentLibrary::decodeManifest(c.json).has_value(), c.decodes);
    }
    const auto decoded = FluentLibrary::decodeManifest(
        R"({"items": [{"name": "A", "file": "a.png", "downloadURL": "https://h/x.png", "blobSHA": "ab"}]})");
    ASSERT_TRUE(decoded && decoded->size() == 1);
    EXPECT_EQ(decoded->first().downloadURL, QUrl(QStringLiteral("https://h/x.png")));
    EXPECT_EQ(decoded->first().blobSHA, QStringLiteral("ab"));
    // Fields that the JSON leaves out decode as empty optionals.
    EXPECT_FALSE(decoded->first().index);
    EXPECT_FALSE(decoded->first().downloadBytes);
}

TEST(FluentLibrary, OnlyTheFirstManifestFoundIsReadAndABadOneGivesTheStarterSet)
{
    QTemporaryDir root;
    const QString good = R"({"items": [{"name": "Only", "file": "only.png"}]})";
    writeFile(root.filePath("FluentStickers/manifest.json"), good.toUtf8());
    // Alone, FluentStickers/manifest.json is read and gives one sticker.
    EXPECT_EQ(FluentLibrary(root.path(), {}).catalog().size(), 1);

    // A FluentStarter manifest is found ahead of the FluentStickers one. Since it fails to decode,
    // the library gives the 66 built-in starters and does not fall back to FluentStickers.
    writeFile(root.filePath("FluentStarter/manifest.json"), R"({"items": [{"name": "No file"}]})");
    const QList<MacFluentSticker> catalog = FluentLibrary(root.path(), {}).catalog();
    ASSERT_EQ(catalog.size(), 66);
    EXPECT_EQ(catalog[9], (MacFluentSticker { .name = "Laughing Cat", .index = 9 }));
    EXPECT_EQ(catalog[65].name, QStringLiteral("Zany Face"));
    EXPECT_EQ(catalog[20].name, QStringLiteral("Blowing a Kiss"));
}

// An atlas of 905 × 803 pixels: 100-pixel cells, each filled with a colour made from its index, and the
// unused remainder in black.
TEST(FluentLibrary, StarterStickersAreCutFromTheirAtlasCellAndCached)
{
    QTemporaryDir root;
    QImage atlas(905, 803, QImage::Format_ARGB32);
    atlas.fill(Qt::black);
    QPainter painter(&atlas);
    // 72 cells in 9 columns by 8 rows. Index 65 is column 2, row 7, so its cell starts at (200,
    // 700) with colour (195, 60, 128). The 5-pixel and 3-pixel remainders stay black.
    for (int i = 0; i < 72; ++i)
        painter.fillRect((i % 9) * 100, (i / 9) * 100, 100, 100, QColor(i * 3, 255 - i * 3, 128));
    painter.end();
    writeFile(root.filePath("FluentStickerAtlas.png"), pngBytes(atlas));

    FluentLibrary library(root.path(), root.filePath("cache"));
    for (const int index : { 0, 9, 65 }) {
        SCOPED_TRACE(index);
        const MacFluentSticker sticker = library.catalog()[index];
        EXPECT_TRUE(library.isAvailable(sticker));
        const auto bytes = library.imageData(sticker);
        ASSERT_TRUE(bytes);
        const QImage cell = QImage::fromData(*bytes);
        EXPECT_EQ(cell.size(), QSize(100, 100));
        // Matching colour at both corners shows the cut lies exactly on the 100-pixel cell
        // boundary.
        EXPECT_EQ(cell.pixelColor(0, 0), QColor(index * 3, 255 - index * 3, 128));
        EXPECT_EQ(cell.pixelColor(99, 99), QColor(index * 3, 255 - index * 3, 128));
    }
    // Cut once: with the atlas gone the cached cell is still given, an uncut one no longer.
    QFile::remove(root.filePath("FluentStickerAtlas.png"));
    // fresh has no cache folder, so after the atlas is removed it cannot cut the picture at all.
    FluentLibrary fresh(root.path(), {});
    EXPECT_TRUE(library.imageData(library.catalog()[65]));
    EXPECT_FALSE(fresh.imageData(fresh.catalog()[65]));
    EXPECT_TRUE(fresh.isAvailable(fresh.catalog()[65])) << "a starter is available without its picture";
}

TEST(FluentLibrary, CachedDownloadsCountOnlyWithTheirExactSize)
{
    QTemporaryDir root;
    const QString cache = root.filePath("cache");
    FluentLibrary library(root.path(), cache);
    const QString sha = QStringLiteral("0123456789abcdef0123456789ABCDEF01234567");
    MacFluentSticker sticker { .name = "Far", .file = "far.png", .blobSHA = sha, .downloadBytes = 1001 };
    // The path is the cache folder plus the blob hash as given, letter case kept.
    EXPECT_EQ(library.cachePath(sticker), cache + "/" + sha + ".png") << "the case is kept";
    // The hash is rejected at 39 characters, with a non-hex 'g', and at 41 characters.
    for (const QString& bad : { sha.left(39), sha.left(39) + "g", sha + "0" }) {
        MacFluentSticker malformed = sticker;
        malformed.blobSHA = bad;
        EXPECT_FALSE(library.cachePath(malformed)) << bad.toStdString();
    }
    EXPECT_FALSE(library.isAvailable(sticker));
    writeFile(*library.cachePath(sticker), QByteArray(1000, 'x'));
    // Availability needs the cached file to have exactly downloadBytes bytes, yet imageData still
    // returns whatever bytes are there.
    EXPECT_FALSE(library.isAvailable(sticker)) << "1,000 bytes where 1,001 are expected";
    EXPECT_EQ(library.imageData(sticker), QByteArray(1000, 'x')) << "the bytes are given all the same";
    sticker.downloadBytes = 1000;
    EXPECT_TRUE(library.isAvailable(sticker));

    // A resource file makes a manifest sticker available; a name reaching outside the images folder does not.
    writeFile(root.filePath("FluentStickers/images/far.png"), "png");
    // A file under FluentStickers/images is found by its name, while a name that climbs out with
    // ".." gives no path.
    EXPECT_EQ(library.resourcePath(sticker), root.filePath("FluentStickers/images/far.png"));
    sticker.file = "../images/far.png";
    EXPECT_FALSE(library.resourcePath(sticker));
}

// The atlas the program ships holds a picture in every starter cell.
TEST(FluentLibrary, TheShippedAtlasHasAPictureForEveryStarter)
{
    FluentLibrary library(FluentLibrary::standardResourceRoot(), {});
    ASSERT_EQ(library.catalog().size(), 66) << "no manifest is shipped: the starters are the catalogue";
    for (const MacFluentSticker& sticker : library.catalog()) {
        const auto bytes = library.imageData(sticker);
        ASSERT_TRUE(bytes) << sticker.name.toStdString();
        const QImage cell = QImage::fromData(*bytes);
        ASSERT_FALSE(cell.isNull());
        int painted = 0;
        // Samples every fourth pixel in each direction and requires more than 50 samples that are
        // not fully transparent, so no cell is blank.
        for (int y = 0; y < cell.height(); y += 4) {
            for (int x = 0; x < cell.width(); x += 4)
                painted += cell.pixelColor(x, y).alpha() > 0;
        }
        EXPECT_GT(painted, 50) << sticker.name.toStdString();
    }
}

TEST(StickerTrayRules, SearchFiltersKeepCatalogueOrderAndHideWhatIsNotAvailable)
{
    const QList<MacFluentSticker> catalog { { .name = "Red Heart" }, { .name = "Heart Eyes" },
        { .name = "Broken Heart" }, { .name = "Rocket" } };
    const QSet<QString> available { "Red Heart", "Broken Heart", "Rocket" };
    auto names = [](const QList<MacFluentSticker>& list) {
        QStringList out;
        for (const auto& s : list)
            out.append(s.name);
        return out;
    };
    // Whitespace, a newline included, is trimmed and letter case ignored. Heart Eyes matches but
    // is left out because it is not available, and the rest keep catalogue order.
    EXPECT_EQ(names(StickerTrayRules::filterFluent(catalog, available, "  Heart\n")),
        (QStringList { "Red Heart", "Broken Heart" }));
    EXPECT_EQ(names(StickerTrayRules::filterFluent(catalog, available, " \t ")),
        (QStringList { "Red Heart", "Broken Heart", "Rocket" }));
    // With nothing available the result is empty even for an empty query.
    EXPECT_TRUE(StickerTrayRules::filterFluent(catalog, {}, "").isEmpty());

    const QString smile = QString::fromUcs4(U"\U0001F642");
    const QList<MacUnicodeEmoji> emoji { { smile, "slightly smiling face" }, { "🚀", "rocket" } };
    // Emoji match by name regardless of letter case, or by symbol, and a blank query returns the
    // whole list.
    EXPECT_EQ(StickerTrayRules::filterEmoji(emoji, " SMILING"), QList<MacUnicodeEmoji> { emoji[0] });
    EXPECT_EQ(StickerTrayRules::filterEmoji(emoji, smile + " "), QList<MacUnicodeEmoji> { emoji[0] });
    EXPECT_EQ(StickerTrayRules::filterEmoji(emoji, "  "), emoji);
    EXPECT_TRUE(StickerTrayRules::filterEmoji(UnicodeEmoji::fallback(), "heart").isEmpty())
        << "the fallback's names are its symbols";
}

TEST(StickerTrayRules, DownloadSizeRoundsUpToWholeMegabytesAndImportNamesDropOneExtension)
{
    struct Case {
        QList<std::optional<qint64>> sizes;
        qint64 megabytes;
    };
    // Unknown sizes count as zero. Known sizes are summed and rounded up to whole millions of
    // bytes: 1,000,000 + 500,001 gives 2, and a single byte gives 1.
    const Case cases[] = { { { std::nullopt, std::nullopt }, 0 }, { { 1'000'000 }, 1 },
        { { 1'000'000, 500'001 }, 2 }, { { 1 }, 1 }, { {}, 0 } };
    for (const Case& c : cases) {
        QList<MacFluentSticker> missing;
        for (const auto& size : c.sizes)
            missing.append({ .name = "x", .downloadBytes = size });
        EXPECT_EQ(StickerTrayRules::downloadMegabytes(missing), c.megabytes);
    }
    EXPECT_EQ(StickerTrayRules::importedName("/tmp/party.gif"), QStringLiteral("party"));
    // Only the last extension is dropped, and a name without one is kept whole.
    EXPECT_EQ(StickerTrayRules::importedName("/tmp/a.b.png"), QStringLiteral("a.b"));
    EXPECT_EQ(StickerTrayRules::importedName("/tmp/plain"), QStringLiteral("plain"));
}

} // namespace
} // namespace glimplet
