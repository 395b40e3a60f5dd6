/*
 * Tests the Fluent sticker downloader, which fetches the stickers that a resource manifest lists
 * but the resources lack. A fixture writes that manifest to a temporary folder. A held transport
 * lets tests answer or fail each request by hand, to check the four-at-a-time queue, cancellation
 * on failure, pause and retry. A local HTTP server checks the per-sticker download's validation
 * and address rules through the real client.
 */
#include "stickers/tray/FluentDownloads.h"

#include "stickers/tray/HeldTransport.h"
#include "stickers/tray/PngBytes.h"
#include "support/LocalHttpServer.h"
#include "support/RunTask.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

const QString kHost = QStringLiteral("raw.fluent.test");

// The colours differ for the seeds used here, so each sticker body, and with it its digest, is
// distinct.
QByteArray stickerPNG(int seed)
{
    return filledPNG(QSize(8, 8), QColor(seed * 20 % 256, 40, 200));
}

// Describes a sticker whose digest and byte count match the body exactly, at an address under the
// repository path on the test host; tests then spoil one field at a time.
MacFluentSticker downloadable(int i, const QByteArray& body)
{
    return { .name = QStringLiteral("Sticker %1").arg(i),
        .file = QStringLiteral("s%1.png").arg(i),
        .downloadURL
        = QUrl(QStringLiteral("https://%1/microsoft/fluentui-emoji/main/s%2.png").arg(kHost).arg(i)),
        .blobSHA = FluentDownloads::gitBlobSHA1Hex(body),
        .downloadBytes = body.size() };
}

// A resource folder whose manifest lists `count` downloadable stickers, none of them in the resources.
struct Library {
    explicit Library(int count)
    {
        QJsonArray items;
        for (int i = 0; i < count; ++i) {
            bodies.append(stickerPNG(i));
            const MacFluentSticker s = downloadable(i, bodies.last());
            items.append(QJsonObject { { "name", s.name }, { "file", *s.file },
                { "downloadURL", s.downloadURL->toString() }, { "blobSHA", *s.blobSHA },
                { "downloadBytes", *s.downloadBytes } });
        }
        // The manifest lives in FluentStarter under the root, and downloads go to a separate
        // downloads folder.
        QDir(root.path()).mkpath("FluentStarter");
        QFile manifest(root.filePath("FluentStarter/manifest.json"));
        manifest.open(QIODevice::WriteOnly);
        manifest.write(QJsonDocument(QJsonObject { { "items", items } }).toJson());
        manifest.close();
        library.emplace(root.path(), root.filePath("downloads"));
    }
    QTemporaryDir root;
    QList<QByteArray> bodies;
    std::optional<FluentLibrary> library;
};

// Polls while processing events for up to five seconds, for work that finishes asynchronously.
bool waitUntil(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, 5000);
}

TEST(FluentDownloads, GitBlobIdentifiersMatchGit)
{
    EXPECT_EQ(
        FluentDownloads::gitBlobSHA1Hex({}), QStringLiteral("e69de29bb2d1d6434b8b29ae775ad8c2e48c5391"));
    EXPECT_EQ(FluentDownloads::gitBlobSHA1Hex("hello\n"),
        QStringLiteral("ce013625030ba8dba906f756967f9e9ca394464a"));
}

TEST(FluentDownloads, AtMostFourRunAtOnceInCatalogueOrderAndEachFinishStartsOneMore)
{
    Library fixture(10);
    HeldTransport held;
    FluentDownloads downloads(*fixture.library, held.transport(), kHost);
    EXPECT_TRUE(downloads.available().isEmpty());
    downloads.downloadAll();
    EXPECT_TRUE(downloads.isDownloading());
    // Only the first four manifest entries are requested, in manifest order, each with a 45-second
    // timeout and no extra headers.
    EXPECT_EQ(held.paths(), (QStringList { "s0.png", "s1.png", "s2.png", "s3.png" }));
    EXPECT_EQ(held.requests[0]->request.timeout, std::chrono::milliseconds(45'000));
    EXPECT_TRUE(held.requests[0]->request.headers.isEmpty());

    downloads.downloadAll(); // a run is going: nothing more starts
    EXPECT_EQ(held.requests.size(), 4u);

    // Finishing the third request starts exactly one more, the fifth sticker, and makes the
    // finished one available by its name.
    held.answerOK(2, fixture.bodies[2]);
    EXPECT_EQ(held.requests.size(), 5u);
    EXPECT_EQ(held.paths().last(), QStringLiteral("s4.png"));
    EXPECT_EQ(downloads.available(), QSet<QString> { "Sticker 2" });
    // Each answer frees a slot that starts the next sticker, so answering in index order reaches
    // all ten requests.
    for (int i = 0; i < 10; ++i) {
        if (i != 2)
            held.answerOK(i, fixture.bodies[i]);
    }
    ASSERT_TRUE(waitUntil([&] { return !downloads.isDownloading(); }));
    EXPECT_EQ(held.requests.size(), 10u);
    EXPECT_EQ(downloads.available().size(), 10);
    EXPECT_FALSE(downloads.errorMessage());
    EXPECT_TRUE(downloads.missingStickers().isEmpty());
    // The files are where the library looks for them: a new process finds them available.
    FluentDownloads again(*fixture.library, held.transport(), kHost);
    EXPECT_EQ(again.available().size(), 10);
}

// Six stickers to download, of which the first two have arrived.
class TwoOfSixDone : public ::testing::Test {
protected:
    // Starts a run of six and finishes the first two, so four requests, for s2 to s5, are still
    // pending.
    TwoOfSixDone()
    {
        downloads.downloadAll();
        held.answerOK(0, fixture.bodies[0]);
        held.answerOK(1, fixture.bodies[1]);
    }
    Library fixture { 6 };
    HeldTransport held;
    FluentDownloads downloads { *fixture.library, held.transport(), kHost };
};

TEST_F(TwoOfSixDone, AFailureCancelsTheSiblingsKeepsWhatFinishedAndSaysSo)
{
    ASSERT_EQ(held.requests.size(), 6u);
    // A server error on one sticker ends the whole run.
    held.requests[2]->answer(HttpResponse { 500, {}, "oops" });
    // The siblings still in flight are stopped; one that finishes during the wind-down is dropped.
    EXPECT_TRUE(held.requests[3]->request.stopToken.stop_requested());
    held.answerOK(3, fixture.bodies[3]);
    ASSERT_TRUE(waitUntil([&] { return !downloads.isDownloading(); }));
    EXPECT_EQ(downloads.available(), (QSet<QString> { "Sticker 0", "Sticker 1" }));
    // The failure is reported with the interrupted message rather than a per-sticker error.
    EXPECT_EQ(downloads.errorMessage(), FluentDownloads::interruptedMessage());

    // The next run fetches only what is still missing, and starting it clears the message.
    downloads.downloadAll();
    EXPECT_FALSE(downloads.errorMessage());
    // The first six requests came from the earlier run; the new ones cover exactly the four
    // stickers that never arrived, including the one dropped during the wind-down.
    EXPECT_EQ(held.paths().mid(6), (QStringList { "s2.png", "s3.png", "s4.png", "s5.png" }));
}

TEST_F(TwoOfSixDone, APauseEndsTheRunQuietlyAndKeepsWhatFinished)
{
    // Pausing stops the four pending requests without setting an error.
    downloads.pause();
    ASSERT_TRUE(waitUntil([&] { return !downloads.isDownloading(); }));
    EXPECT_EQ(downloads.available(), (QSet<QString> { "Sticker 0", "Sticker 1" }));
    EXPECT_FALSE(downloads.errorMessage());
    EXPECT_EQ(held.requests.size(), 6u) << "nothing new starts after the pause";
}

// One download through the real client against a local server: every check before anything is written.
TEST(FluentDownloads, EachBodyIsCheckedForStatusLengthDigestAndImageBeforeItIsWritten)
{
    test::LocalHttpServer server;
    HttpClient client;
    QTemporaryDir dir;
    const QByteArray png = stickerPNG(1);
    const QByteArray text = "not a picture";
    // Each case names a body, a status and an optional change to the sticker's declared metadata,
    // plus the expected failure.
    struct Case {
        const char* what;
        QByteArray body;
        int status;
        std::function<void(MacFluentSticker&)> change;
        std::optional<FluentDownloadError> error; // none: downloaded
    };
    // Declaring one byte fewer makes the body too long, and an upper-case digest fails although
    // its hex digits match, so the digest comparison is case-sensitive.
    const Case cases[] = {
        { "good", png, 200, {}, std::nullopt },
        { "partial content", png, 206, {}, FluentDownloadError::badServerResponse },
        { "one byte too many", png, 200, [](MacFluentSticker& s) { *s.downloadBytes -= 1; },
            FluentDownloadError::badServerResponse },
        { "another digest", png, 200,
            [&](MacFluentSticker& s) { s.blobSHA = FluentDownloads::gitBlobSHA1Hex(text); },
            FluentDownloadError::cannotDecodeContentData },
        { "upper-case digest", png, 200, [](MacFluentSticker& s) { s.blobSHA = s.blobSHA->toUpper(); },
            FluentDownloadError::cannotDecodeContentData },
        { "no image", text, 200, {}, FluentDownloadError::cannotDecodeContentData },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MacFluentSticker sticker = downloadable(1, c.body);
        if (c.change)
            c.change(sticker);
        // The target is named after the expected digest and removed first, so an existing file can
        // only come from this case.
        const QString target = dir.filePath(QStringLiteral("cache/%1.png").arg(*sticker.blobSHA));
        QFile::remove(target);
        server.enqueue(test::ScriptedReply::withStatus(c.status, c.body));
        const auto result = runTask(
            FluentDownloads::downloadSticker(sticker, target, kHost, server.transportThrough(client), {}));
        ASSERT_TRUE(result);
        if (c.error) {
            EXPECT_EQ(*result, std::unexpected(*c.error));
            EXPECT_FALSE(QFile::exists(target));
        } else {
            // A good download returns the sticker's name and writes the body byte for byte.
            EXPECT_EQ(*result, sticker.name);
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.body);
        }
    }
    // Every case, the failing ones included, made exactly one request, so these checks run on the
    // received body.
    EXPECT_EQ(server.requestCount(), int(std::size(cases)));
    EXPECT_EQ(server.requests().first().path(), QByteArrayLiteral("/microsoft/fluentui-emoji/main/s1.png"));
}

TEST(FluentDownloads, AddressesOutsideTheRepositoryAreRefusedWithoutARequest)
{
    test::LocalHttpServer server;
    HttpClient client;
    const QByteArray png = stickerPNG(1);
    // The path check includes the slash after fluentui-emoji, so a longer repository name starting
    // the same way is refused.
    const std::pair<const char*, std::function<void(MacFluentSticker&)>> cases[] = {
        { "plain http", [](MacFluentSticker& s) { s.downloadURL->setScheme("http"); } },
        { "another host", [](MacFluentSticker& s) { s.downloadURL->setHost("raw.elsewhere.test"); } },
        { "no trailing slash",
            [](MacFluentSticker& s) { s.downloadURL->setPath("/microsoft/fluentui-emojis/main/s1.png"); } },
        { "no address", [](MacFluentSticker& s) { s.downloadURL.reset(); } },
        { "no size", [](MacFluentSticker& s) { s.downloadBytes.reset(); } },
        { "no digest", [](MacFluentSticker& s) { s.blobSHA.reset(); } },
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        MacFluentSticker sticker = downloadable(1, png);
        change(sticker);
        const auto result = runTask(FluentDownloads::downloadSticker(
            sticker, QStringLiteral("/nonexistent/x.png"), kHost, server.transportThrough(client), {}));
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, std::unexpected(FluentDownloadError::badURL));
    }
    // No cache place, and no configured host, refuse as well.
    const MacFluentSticker sticker = downloadable(1, png);
    EXPECT_EQ(*runTask(FluentDownloads::downloadSticker(
                  sticker, std::nullopt, kHost, server.transportThrough(client), {})),
        std::unexpected(FluentDownloadError::badURL));
    EXPECT_EQ(*runTask(FluentDownloads::downloadSticker(
                  sticker, "/tmp/x.png", {}, server.transportThrough(client), {})),
        std::unexpected(FluentDownloadError::badURL));
    // No case reached the server: these refusals happen before anything is sent.
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace
} // namespace glimplet
