/*
 * Drives the sticker tray widget through its public surface, with network, time and file dialogs
 * replaced by test doubles. Each fixture test calls make(), which hands the fixture's shared
 * downloads, fake file panels, fake timer and a HeldTransport to a new StickerBrowser, sizes and
 * shows it, and puts spies on its pick and close signals. The test then changes tabs, types,
 * clicks and answers held requests, and reads back grid models, labels and spy counts. The last
 * test builds a large StickerGrid on its own and times each scroll step in main-thread CPU time to
 * check lazy decoding and frame cost.
 */
#include "stickers/tray/StickerBrowser.h"

#include "stickers/tray/FluentDownloads.h"
#include "stickers/tray/GiphySearch.h"
#include "stickers/tray/HeldTransport.h"
#include "stickers/tray/PngBytes.h"
#include "stickers/tray/StickerGrid.h"
#include "support/FakeFilePanels.h"
#include "support/FakeTimer.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

// The members are initialised in declaration order, so cache and held must come before library and
// downloads, which use them. Every browser built by one test shares the same held request list.
class StickerBrowserTest : public ::testing::Test {
protected:
    // Each call replaces picks and closes, so in a test that builds two browsers the spies watch
    // only the latest one. The two-entry emoji list gives the emoji grid exactly 2 rows before any
    // search.
    std::unique_ptr<StickerBrowser> make(
        MacStickerTab tab, std::function<QWidget*(QWidget*)> character = {}, QString giphyKey = {})
    {
        auto browser = std::make_unique<StickerBrowser>(
            StickerBrowserServices { .downloads = downloads,
                .filePanels = panels,
                .timer = timer,
                .transport = held.transport(),
                .giphyKeySetting = giphyKey,
                .giphyHost = "api.test",
                .emoji = { { "🚀", "rocket" }, { "🙂", "slightly smiling face" } } },
            true, tab, std::move(character));
        // The browser is given a size and shown before any test measures it, so tile geometry and
        // isVisible reflect a real layout.
        browser->resize(272, 640);
        browser->show();
        // The spies are attached after construction, so a signal sent from the constructor would
        // not be counted.
        picks = std::make_unique<QSignalSpy>(browser.get(), &StickerBrowser::stickerPicked);
        closes = std::make_unique<QSignalSpy>(browser.get(), &StickerBrowser::closeRequested);
        return browser;
    }

    QTemporaryDir cache;
    // The real resource root with no manifest yields the 66 starters, and downloads are kept under
    // the temporary cache.
    FluentLibrary library { FluentLibrary::standardResourceRoot(), cache.filePath("downloads") };
    HeldTransport held;
    FluentDownloads downloads { library, held.transport(), "raw.test" };
    FakeFilePanels panels;
    FakeTimer timer;
    std::unique_ptr<QSignalSpy> picks;
    std::unique_ptr<QSignalSpy> closes;
};

TEST_F(StickerBrowserTest, TheStartersShowAtOnceAndAPickIsAPNGDraftThatClosesTheTray)
{
    auto browser = make(MacStickerTab::fluent);
    EXPECT_EQ(browser->tabBar().count(), 3) << "no Character segment without character content";
    EXPECT_EQ(browser->tabBar().tabText(0), QStringLiteral("Fluent"));
    EXPECT_EQ(browser->searchField().placeholderText(), QStringLiteral("Search stickers"));
    // All 66 starters are shown at once and nothing is left to download, so the download button
    // stays hidden.
    EXPECT_EQ(browser->fluentGrid().model()->rowCount(), 66);
    EXPECT_EQ(browser->downloadRowTexts(), QStringList { "All stickers available offline" });
    EXPECT_FALSE(browser->downloadButton().isVisibleTo(browser.get()));
    EXPECT_TRUE(browser->fluentEmptyNotice().isHidden());

    // keyClicks appends, so the query is first "  HEART" (surrounding space and letter case
    // ignored, 6 matches), then "  HEARTzzz", which matches nothing and shows the empty notice.
    QTest::keyClicks(&browser->searchField(), "  HEART");
    EXPECT_EQ(
        browser->fluentGrid().model()->rowCount(), 6); // broken, on fire, red, eyes, with hearts, sparkling
    QTest::keyClicks(&browser->searchField(), "zzz");
    EXPECT_EQ(browser->fluentGrid().model()->rowCount(), 0);
    EXPECT_FALSE(browser->fluentEmptyNotice().isHidden());
    browser->searchField().clear();

    // Three tiles fill a row of the compact grid, each its column's width less the spacing.
    const StickerGrid& grid = browser->fluentGrid();
    // The tile is its grid cell less 6 pixels of spacing. Tiles 0 and 2 share a top edge and tile
    // 3 starts below them, so a row holds exactly three tiles.
    EXPECT_EQ(grid.tileRect(0).width(), grid.gridSize().width() - 6);
    EXPECT_EQ(grid.tileRect(2).top(), grid.tileRect(0).top());
    EXPECT_LE(grid.tileRect(2).right(), grid.viewport()->width());
    EXPECT_GT(grid.tileRect(3).top(), grid.tileRect(0).bottom());
    const QRect first = grid.tileRect(0);
    // Clicking the centre of the first tile picks the first starter. Its draft carries a 96 × 96
    // PNG and no text, and the pick also asks the tray to close.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_EQ(picks->size(), 1);
    const auto draft = picks->at(0).at(0).value<MacStickerDraft>();
    EXPECT_EQ(draft.name, QStringLiteral("1st Place Medal"));
    EXPECT_TRUE(draft.text.isEmpty());
    ASSERT_TRUE(draft.imageData);
    EXPECT_TRUE(draft.imageData->startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(*draft.imageData).size(), QSize(96, 96));
    EXPECT_EQ(closes->size(), 1);
}

TEST_F(StickerBrowserTest, EmojiTabSearchesNamesAndSymbolsAndAPickCarriesTheSymbol)
{
    auto browser = make(MacStickerTab::emoji);
    EXPECT_EQ(browser->searchField().placeholderText(), QStringLiteral("Search emoji"));
    EXPECT_EQ(browser->emojiGrid().model()->rowCount(), 2);
    // Padding and capitals in " Smiling " are ignored when matching names. A pick from this grid
    // carries the symbol as text and no image.
    browser->searchField().setText(" Smiling ");
    ASSERT_EQ(browser->emojiGrid().model()->rowCount(), 1);
    QTest::mouseClick(
        browser->emojiGrid().viewport(), Qt::LeftButton, {}, browser->emojiGrid().tileRect(0).center());
    ASSERT_EQ(picks->size(), 1);
    EXPECT_EQ(picks->at(0).at(0).value<MacStickerDraft>(),
        (MacStickerDraft { .name = "slightly smiling face", .text = "🙂", .imageData = std::nullopt }));
    EXPECT_EQ(closes->size(), 1);
    // A symbol typed into the search finds its own emoji, as a name does.
    browser->searchField().setText("🚀");
    EXPECT_EQ(browser->emojiGrid().model()->rowCount(), 1);
}

TEST_F(StickerBrowserTest, ImportTakesTheFileAsItIsAndACancelledPanelLeavesTheTrayOpen)
{
    auto browser = make(MacStickerTab::fluent);
    QTemporaryDir dir;
    const QString gif = dir.filePath("party.gif");
    QFile file(gif);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("GIF89a not decoded");
    file.close();
    // The panel answers are used in order: a cancelled panel, a path to a file that was never
    // written, then the real file.
    panels.openAnswers = { std::nullopt, QStringList { dir.filePath("missing.png") }, QStringList { gif } };
    // Neither of the first two answers produces a pick or closes the tray.
    for (int i = 0; i < 2; ++i)
        browser->importButton().click();
    EXPECT_EQ(picks->size(), 0);
    EXPECT_EQ(closes->size(), 0);
    // The file's bytes are taken unchanged even though they are not a decodable GIF, and the name
    // is the file name without its extension.
    browser->importButton().click();
    ASSERT_EQ(picks->size(), 1);
    EXPECT_EQ(picks->at(0).at(0).value<MacStickerDraft>(),
        (MacStickerDraft { .name = "party", .text = {}, .imageData = QByteArray("GIF89a not decoded") }));
    EXPECT_EQ(closes->size(), 1);
    // One open request is recorded per click; the first shows the allowed image types and single
    // selection.
    ASSERT_EQ(panels.openRequests.size(), 3);
    EXPECT_EQ(panels.openRequests[0].allowedTypes,
        (QStringList { "image/*", "image/gif", "image/png", "image/jpeg" }));
    EXPECT_FALSE(panels.openRequests[0].allowsMultipleSelection);
}

TEST_F(StickerBrowserTest, TheCharacterTabIsOfferedOnlyWithContentAndShowsNothingElse)
{
    // Asked for the character tab with no content, the browser offers only the other three tabs.
    auto without = make(MacStickerTab::character);
    EXPECT_EQ(without->offeredTabs(),
        (QList { MacStickerTab::fluent, MacStickerTab::emoji, MacStickerTab::giphy }));
    EXPECT_FALSE(without->searchField().isVisible());
    EXPECT_FALSE(without->importButton().isVisible());

    // With a content factory, Character becomes the first of four tabs, so index 2 is the emoji
    // tab and choosing it sends one tabChanged.
    auto with
        = make(MacStickerTab::character, [](QWidget* parent) { return new QLabel("Characters", parent); });
    EXPECT_EQ(with->tabBar().count(), 4);
    EXPECT_EQ(with->tabBar().tabText(0), QStringLiteral("Character"));
    EXPECT_TRUE(with->characterContent()->isVisible());
    EXPECT_FALSE(with->searchField().isVisible());
    QSignalSpy tabs(with.get(), &StickerBrowser::tabChanged);
    with->tabBar().setCurrentIndex(2);
    ASSERT_EQ(tabs.size(), 1);
    EXPECT_EQ(tabs.at(0).at(0).value<MacStickerTab>(), MacStickerTab::emoji);
    EXPECT_TRUE(with->searchField().isVisible());
}

TEST_F(StickerBrowserTest, GiphyWithoutAKeyAsksToConnectAndSendsNothing)
{
    // A key that is only spaces counts as no key: a connect widget appears, no search object
    // exists, and a full second of fake time sends no request.
    auto browser = make(MacStickerTab::giphy, {}, "  ");
    EXPECT_NE(browser->findChild<QWidget*>("connectGiphy"), nullptr);
    EXPECT_EQ(browser->giphySearch(), nullptr);
    timer.advance(1s);
    EXPECT_TRUE(held.requests.empty());
}

TEST_F(StickerBrowserTest, GiphyTilesAddTheirThumbnailAndLeavingTheTabDropsTheSearch)
{
    // With a key, the Giphy grid uses 2 columns of 86-pixel tiles, and the first request waits for
    // 350 ms of fake time.
    auto browser = make(MacStickerTab::giphy, {}, "key");
    ASSERT_NE(browser->giphySearch(), nullptr);
    EXPECT_EQ(browser->giphyGrid()->style().columns, 2);
    EXPECT_EQ(browser->giphyGrid()->style().tileHeight, 86);
    timer.advance(350ms);
    ASSERT_EQ(held.requests.size(), 1u);
    EXPECT_EQ(held.requests[0]->request.url.path(), QStringLiteral("/v1/stickers/trending"));
    // Answering the trending request with one item whose still image has a URL makes the browser
    // fetch that thumbnail as held request 1.
    held.requests[0]->answer(HttpResponse { 200, {},
        R"({"data":[{"id":"a","title":"Wave","images":{"fixed_height_small_still":{"url":"https://m.test/a.png"}}}]})" });
    const QByteArray bytes = filledPNG(QSize(20, 10), Qt::blue);
    // A click before the thumbnail has arrived does nothing.
    const QPoint tile = browser->giphyGrid()->tileRect(0).center();
    QTest::mouseClick(browser->giphyGrid()->viewport(), Qt::LeftButton, {}, tile);
    EXPECT_EQ(picks->size(), 0);
    // Once the 20 × 10 PNG arrives, a click picks a draft named after the item's title that
    // carries those exact bytes.
    held.requests[1]->answer(HttpResponse { 200, {}, bytes });
    QTest::mouseClick(browser->giphyGrid()->viewport(), Qt::LeftButton, {}, tile);
    ASSERT_EQ(picks->size(), 1);
    EXPECT_EQ(picks->at(0).at(0).value<MacStickerDraft>(),
        (MacStickerDraft { .name = "Wave", .text = {}, .imageData = bytes }));

    // Leaving the tab drops the search object. Text typed on another tab is used when Giphy comes
    // back, so the third request asks for "cat" with a limit of 24.
    browser->setTab(MacStickerTab::emoji);
    EXPECT_EQ(browser->giphySearch(), nullptr);
    browser->searchField().setText("cat");
    browser->setTab(MacStickerTab::giphy);
    timer.advance(350ms);
    ASSERT_EQ(held.requests.size(), 3u);
    EXPECT_EQ(held.requests[2]->request.url.query(QUrl::FullyEncoded),
        QStringLiteral("api_key=key&limit=24&q=cat"));
}

TEST_F(StickerBrowserTest, DownloadRowsFollowTheSharedState)
{
    // A library whose manifest lists one bundled sticker and two to download (1,500,001 bytes together).
    QTemporaryDir root;
    // Only here.png exists, as an empty file created by opening it for writing, so one sticker is
    // ready and two still need downloading.
    QDir(root.path()).mkpath("FluentStarter/images");
    QFile(root.filePath("FluentStarter/images/here.png")).open(QIODevice::WriteOnly);
    QFile manifest(root.filePath("FluentStarter/manifest.json"));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    // Forty hex characters is the form that cachePath accepts, so both items can be cached once
    // downloaded.
    const QByteArray sha(40, 'a');
    manifest.write(R"({"items":[{"name":"Here","file":"here.png"},
        {"name":"Far","file":"far.png","downloadURL":"https://raw.test/microsoft/fluentui-emoji/far.png","blobSHA":")"
        + sha + R"(","downloadBytes":1000000},
        {"name":"Farther","file":"farther.png","downloadURL":"https://raw.test/microsoft/fluentui-emoji/b.png","blobSHA":")"
        + sha + R"(","downloadBytes":500001}]})");
    manifest.close();
    // This library and its FluentDownloads stand apart from the fixture's, so the row texts
    // reflect only this three-item manifest.
    FluentLibrary partial(root.path(), cache.filePath("other"));
    FluentDownloads shared(partial, held.transport(), "raw.test");
    StickerBrowser browser(StickerBrowserServices { .downloads = shared,
                               .filePanels = panels,
                               .timer = timer,
                               .transport = held.transport(),
                               .giphyKeySetting = {},
                               .giphyHost = {} },
        true, MacStickerTab::fluent);
    // 1,500,001 bytes round up to 2 MB.
    EXPECT_EQ(browser.downloadRowTexts(),
        (QStringList { "1 stickers ready · more to discover", "2 MB download · saved for offline use" }));
    EXPECT_TRUE(browser.downloadButton().isVisibleTo(&browser));
    // Starting the download swaps the download button for pause, and progress counts the item
    // already present: 1 of 3.
    browser.downloadButton().click();
    EXPECT_FALSE(browser.downloadButton().isVisibleTo(&browser));
    EXPECT_TRUE(browser.pauseButton().isVisibleTo(&browser));
    EXPECT_EQ(browser.downloadProgress().maximum(), 3);
    EXPECT_EQ(browser.downloadProgress().value(), 1);
    browser.pauseButton().click();
    // The held request ends as cancelled only on a later turn of the event loop, so the test spins
    // the loop until the download stops.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shared.isDownloading(); }, 5000));
    EXPECT_EQ(browser.downloadRowTexts().size(), 2) << "a pause says nothing";
    // The download is restarted on the shared object itself, not through the tray, and the tray's
    // rows still follow it. A 404 for the newest request ends it with the interrupted message.
    shared.downloadAll();
    held.requests.back()->answer(HttpResponse { 404, {}, {} });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shared.isDownloading(); }, 5000));
    EXPECT_EQ(browser.downloadRowTexts().last(), FluentDownloads::interruptedMessage());
}

// Builds a 256 × 256 PNG of a gradient circle whose hues vary with seed. For seed 2 the hues are
// 74 and 106 degrees.
QByteArray stickerPicture(int seed)
{
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 256, 256);
    gradient.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 200, 250));
    gradient.setColorAt(1, QColor::fromHsv(seed * 53 % 360, 220, 180));
    painter.setBrush(gradient);
    painter.drawEllipse(QRectF(16, 16, 224, 224));
    painter.end();
    return pngBytes(image);
}

// The whole Fluent set in the compact grid: scrolling from top to bottom decodes only the tiles that come
// into view, and a frame (one scroll step and its repaint) stays within 16 ms.
TEST(StickerGridScale, AFullGridScrollsLazilyWithinAFrame)
{
    constexpr int stickers = 1500;
    QList<QByteArray> pictures;
    for (int i = 0; i < 24; ++i)
        pictures.append(stickerPicture(i));
    int fetched = 0;
    // The loader counts its calls and reuses the 24 pictures by key. Key "30" gets picture 6.
    StickerGridModel model([&](const QString& key) -> std::optional<QByteArray> {
        ++fetched;
        return pictures[key.toInt() % pictures.size()];
    });
    QList<StickerTile> tiles;
    for (int i = 0; i < stickers; ++i)
        tiles.append({ .key = QString::number(i), .tooltip = QString::number(i), .text = {} });
    model.setTiles(tiles);
    StickerGrid grid(model, StickerGridStyle {});
    grid.resize(272, 520);
    grid.show();
    QCoreApplication::processEvents();
    grid.viewport()->repaint();
    // The count is taken after the first synchronous paint, so it covers only the tiles on the
    // first screen. The bound allows three columns by nine rows, 27 tiles.
    const int perScreen = model.decodeCount();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isDecoding(); }, 10000));
    EXPECT_TRUE(model.data(model.index(0), StickerGridModel::ImageRole).isValid());
    EXPECT_GT(perScreen, 0);
    EXPECT_LE(perScreen, 3 * 9) << "only what is on screen is decoded";

    QScrollBar* bar = grid.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // A frame's cost is the main thread's own time for one scroll step and its repaint: what the other
    // programs on a busy machine take of the processor is no cost of the grid's.
    auto threadMilliseconds = [] {
        // CLOCK_THREAD_CPUTIME_ID measures CPU time used by this thread alone; seconds and
        // nanoseconds are turned into milliseconds.
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    };
    std::vector<double> frames;
    // Each frame moves the bar 24 pixels and forces a synchronous repaint, and only those two
    // steps are timed.
    for (int y = 0; y <= bar->maximum(); y += 24) {
        const double start = threadMilliseconds();
        bar->setValue(y);
        grid.viewport()->repaint();
        frames.push_back(threadMilliseconds() - start);
        // Between frames the event loop takes in the pictures decoded so far (not timed: it is idle time).
        QCoreApplication::processEvents();
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    // Percentiles are read by index from the sorted copy. With 200 frames the 95th is element 190.
    const double median = sorted[sorted.size() / 2];
    const double p95 = sorted[sorted.size() * 95 / 100];
    double mean = 0;
    for (const double f : frames)
        mean += f;
    mean /= double(frames.size());
    std::printf("[ figures  ] %zu frames over %d stickers, main-thread time: mean %.2f ms, median %.2f ms, "
                "95th %.2f ms, worst %.2f ms; %d images decoded\n",
        frames.size(), stickers, mean, median, p95, sorted.back(), model.decodeCount());
    // Every tile came into view once, so each was decoded about once; none twice over. The decodes run
    // beside the frames; once they are done the tiles in view have their pictures.
    EXPECT_LE(model.decodeCount(), stickers + perScreen);
    // The last tile's picture, once decoded, is no wider than a grid cell, so decoding scales the
    // 256-pixel source down. fetched ≤ decodeCount means no decode calls the loader more than
    // once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isDecoding(); }, 10000));
    const QVariant last = model.data(model.index(stickers - 1), StickerGridModel::ImageRole);
    ASSERT_TRUE(last.isValid());
    EXPECT_LE(last.value<QImage>().width(), grid.gridSize().width());
    EXPECT_LE(fetched, model.decodeCount());
    EXPECT_LE(p95, 16.0);
}

} // namespace
} // namespace glimplet
