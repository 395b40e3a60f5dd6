/*
 * Tests the Giphy sticker search: key cleanup, request address building and strict page decoding
 * as plain functions, then the search object driven by a fake timer. That object runs either
 * through the real client and a local server or through a held transport whose replies arrive when
 * the test says. The search waits for typing to pause, drops replies for older queries, and turns
 * only valid web images into thumbnails and drafts.
 */
#include "stickers/tray/GiphySearch.h"

#include "stickers/tray/HeldTransport.h"
#include "stickers/tray/PngBytes.h"
#include "support/FakeTimer.h"
#include "support/LocalHttpServer.h"

#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

QByteArray png()
{
    return filledPNG(QSize(4, 4), Qt::red);
}

// Builds a data array where each result has an id, a title of T plus the id, and a still thumbnail
// at media.test named after the id.
QByteArray page(const QStringList& ids)
{
    QByteArray items;
    for (const QString& id : ids) {
        if (!items.isEmpty())
            items += ',';
        items += R"({"id":")" + id.toUtf8() + R"(","title":"T )" + id.toUtf8()
            + R"(","images":{"fixed_height_small_still":{"url":"https://media.test/)" + id.toUtf8()
            + R"(.png"}}})";
    }
    return R"({"data":[)" + items + "]}";
}

TEST(Giphy, TheKeyIsTrimmedAndAnUnsetOneIsNone)
{
    EXPECT_EQ(Giphy::apiKey(" key\n"), QStringLiteral("key"));
    // Blank text and the values containing $( shown here count as no key.
    for (const char* unset : { "", "   \n", "$(GIPHY_SDK_KEY)", "ab$(cd" })
        EXPECT_FALSE(Giphy::apiKey(unset)) << unset;
}

TEST(Giphy, RequestsChooseTheEndpointOnTheTrimmedQueryAndSendItAsTyped)
{
    struct Case {
        QString query;
        const char* encoded;
    };
    // The endpoint depends on the trimmed query, but q, whenever the text is not empty, is sent
    // untrimmed and percent-encoded, with UTF-8 for non-ASCII; an empty query omits q, and limit
    // is 24 in every case.
    const Case cases[] = {
        { "", "https://api.test/v1/stickers/trending?api_key=K&limit=24" },
        { "cat", "https://api.test/v1/stickers/search?api_key=K&limit=24&q=cat" },
        { " cat ", "https://api.test/v1/stickers/search?api_key=K&limit=24&q=%20cat%20" },
        { "   ", "https://api.test/v1/stickers/trending?api_key=K&limit=24&q=%20%20%20" },
        { "c++ & #1=x", "https://api.test/v1/stickers/search?api_key=K&limit=24&q=c%2B%2B%20%26%20%231%3Dx" },
        { QString::fromUtf8("café"), "https://api.test/v1/stickers/search?api_key=K&limit=24&q=caf%C3%A9" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        const auto url = Giphy::requestURL("api.test", "K", c.query);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->toEncoded(), QByteArray(c.encoded));
    }
    // An empty host yields no address.
    EXPECT_FALSE(Giphy::requestURL({}, "K", "cat"));
}

TEST(Giphy, OneIncompleteResultRejectsThePage)
{
    EXPECT_EQ(Giphy::decodePage(page({ "a", "b" }))->size(), 2);
    // Extra keys beside data are ignored.
    EXPECT_EQ(Giphy::decodePage(R"({"data":[], "meta": {}})")->size(), 0);
    // A result missing its thumbnail, a null title, a numeric id, data that is not an array, or
    // text that is not JSON each rejects the page.
    for (const char* bad : { R"({"data":[{"id":"a","title":"t","images":{}}]})",
             R"({"data":[{"id":"a","title":null,"images":{"fixed_height_small_still":{"url":"u"}}}]})",
             R"({"data":[{"id":1,"title":"t","images":{"fixed_height_small_still":{"url":"u"}}}]})",
             R"({"data":{}})", "<html>" })
        EXPECT_FALSE(Giphy::decodePage(bad)) << bad;
}

// A burst of typing sends one request, for the last text, through the real client to a local server.
TEST(GiphySearch, TypingWithinTheDebounceSendsOneRequestForTheFinalText)
{
    test::LocalHttpServer server;
    HttpClient client;
    server.setHandler([](const test::RecordedRequest& request) {
        if (request.path().startsWith("/v1/"))
            return test::ScriptedReply::json(page({ "a" }));
        return test::ScriptedReply::withStatus(200, png());
    });
    FakeTimer timer;
    // The fake timer drives the debounce, so the test decides exactly when 350 ms have passed.
    GiphySearch search("K", "api.test", server.transportThrough(client), timer);
    search.setQuery("c");
    timer.advance(200ms);
    search.setQuery("ca");
    timer.advance(200ms);
    search.setQuery("cat");
    // Each new query restarts the 350 ms wait; 349 ms after the last one nothing has been sent,
    // and the next millisecond sends it.
    timer.advance(349ms);
    EXPECT_EQ(server.requestCount(), 0);
    timer.advance(1ms);
    EXPECT_TRUE(search.isLoading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !search.isLoading(); }, 5000));
    ASSERT_GE(server.requestCount(), 1);
    EXPECT_EQ(
        server.requests().first().target, QByteArrayLiteral("/v1/stickers/search?api_key=K&limit=24&q=cat"));
    EXPECT_EQ(server.requestCount(), 2) << "the page and its one thumbnail";
    ASSERT_EQ(search.results().size(), 1);
    const auto draft = search.draftFor(search.results().first());
    ASSERT_TRUE(draft);
    // The draft takes the result's title and the downloaded thumbnail bytes, with no text.
    EXPECT_EQ(*draft, (MacStickerDraft { .name = "T a", .text = {}, .imageData = png() }));
}

TEST(GiphySearch, AReplyForAnOlderQueryIsDropped)
{
    HeldTransport held;
    held.honoursStop = false; // the old reply really arrives, late
    FakeTimer timer;
    GiphySearch search("K", "api.test", held.transport(), timer);
    search.setQuery("old");
    timer.advance(350ms);
    ASSERT_EQ(held.requests.size(), 1u);
    search.setQuery("new");
    timer.advance(350ms);
    ASSERT_EQ(held.requests.size(), 2u);
    // The new reply arrives first, so the late old reply must not overwrite its results.
    held.requests[1]->answer(HttpResponse { 200, {}, page({ "new" }) });
    held.requests[0]->answer(HttpResponse { 200, {}, page({ "old" }) });
    ASSERT_EQ(search.results().size(), 1);
    EXPECT_EQ(search.results().first().id, QStringLiteral("new"));
    EXPECT_TRUE(search.isLoading()) << "the new page's thumbnail is still on its way";
    // Request 2 is the thumbnail of the new page; loading ends only once it is answered.
    held.requests[2]->answer(HttpResponse { 200, {}, png() });
    EXPECT_FALSE(search.isLoading());
}

// Error pages, local files and failures never become thumbnails; a bad page changes nothing.
TEST(GiphySearch, OnlyImagesFromWebAddressesBecomeStickers)
{
    HeldTransport held;
    FakeTimer timer;
    GiphySearch search("K", "api.test", held.transport(), timer);
    search.setQuery("x");
    timer.advance(350ms);
    QByteArray body = page({ "good", "error", "text", "failed" });
    body.replace("https://media.test/failed.png", "file:///etc/passwd");
    held.requests[0]->answer(HttpResponse { 200, {}, body });
    ASSERT_EQ(held.requests.size(), 4u) << "the local file is never asked for";
    held.requests[1]->answer(HttpResponse { 200, {}, png() });
    // A 404 leaves no thumbnail; an HTML body is kept as a thumbnail yet yields no draft.
    held.requests[2]->answer(HttpResponse { 404, {}, png() });
    held.requests[3]->answer(HttpResponse { 200, {}, "<html>" });
    EXPECT_FALSE(search.isLoading());
    const QList<GiphyResult> results = search.results();
    // All four results are listed, even though only one of them can become a sticker.
    ASSERT_EQ(results.size(), 4);
    EXPECT_TRUE(search.draftFor(results[0]));
    EXPECT_FALSE(search.thumbnails().contains("error"));
    EXPECT_FALSE(search.draftFor(results[1]));
    EXPECT_TRUE(search.thumbnails().contains("text"));
    EXPECT_FALSE(search.draftFor(results[2])) << "bytes that are no picture are not added";
    EXPECT_FALSE(search.draftFor(results[3]));

    search.setQuery("y");
    timer.advance(350ms);
    // This incomplete result rejects the whole page, as decodePage does above.
    held.requests[4]->answer(HttpResponse { 200, {}, R"({"data":[{"id":"z","title":"t","images":{}}]})" });
    EXPECT_EQ(search.results(), results);
    EXPECT_FALSE(search.isLoading());
}

} // namespace
} // namespace glimplet
