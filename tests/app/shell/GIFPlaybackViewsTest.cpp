#include "ShellFixture.h"
#include "app/shell/AnimatedGIFPreview.h"
#include "app/shell/GIFPlaybackImageView.h"
#include "app/shell/GIFThumbnailContainer.h"
#include "app/shell/ShellViews.h"
#include "app/shell/StandardServices.h"
#include "support/ResidentMemory.h"

#include <QTemporaryDir>

using namespace glimplet;

namespace {

class GIFPlaybackTest : public ShellFixture {
protected:
    QTemporaryDir dir;
};

} // namespace

TEST_F(GIFPlaybackTest, aDecodedFilePlaysAndKeepsPlayingWhenLoadedAgainEvenAfterItsFileWentAway)
{
    const QUrl url = writeGIF(dir.filePath("clip.gif"), { 20, 10 }, 3);
    GIFPlaybackImageView view;
    view.load(url);
    EXPECT_TRUE(view.animates());
    EXPECT_EQ(view.imageSize(), QSize(20, 10));
    EXPECT_EQ(view.loadedURL(), url);
    EXPECT_EQ(view.accessibleName(), "Animated GIF preview");
    EXPECT_TRUE(view.accessibleDescription().isEmpty());
    view.show();
    const int first = view.currentFrameNumber();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view.currentFrameNumber() != first; }, 3000)); // it really advances

    // Loading the same file again does not read it again: with the file gone it still plays.
    ASSERT_TRUE(QFile::remove(url.toLocalFile()));
    view.load(url);
    EXPECT_TRUE(view.animates());

    // Once released, the same address is read afresh, and the missing file shows the placeholder.
    view.unload();
    EXPECT_FALSE(view.loadedURL().has_value());
    view.load(url);
    EXPECT_FALSE(view.animates());
    EXPECT_TRUE(view.imageSize().isEmpty());
    EXPECT_EQ(view.accessibleDescription(), "GIF preview unavailable");
    EXPECT_EQ(view.accessibleName(), "Animated GIF preview");
}

TEST_F(GIFPlaybackTest, filesThatDoNotDecodeDoNotAnimate)
{
    writeBytes(dir.filePath("garbage.gif"), "GIF89a this is not a GIF");
    writeBytes(dir.filePath("empty.gif"), {});
    for (const QUrl& url : { QUrl::fromLocalFile(dir.filePath("garbage.gif")),
             QUrl::fromLocalFile(dir.filePath("empty.gif")), QUrl::fromLocalFile(dir.filePath("missing.gif")),
             QUrl(QStringLiteral("https://example.com/a.gif")) }) {
        GIFPlaybackImageView view;
        view.load(url);
        EXPECT_FALSE(view.animates()) << url.toString().toStdString();
        EXPECT_EQ(view.accessibleDescription(), "GIF preview unavailable") << url.toString().toStdString();
    }

    // A good file loaded after a bad one plays.
    GIFPlaybackImageView view;
    view.load(QUrl::fromLocalFile(dir.filePath("garbage.gif")));
    view.load(writeGIF(dir.filePath("good.gif")));
    EXPECT_TRUE(view.animates());
    EXPECT_TRUE(view.accessibleDescription().isEmpty());
}

TEST_F(GIFPlaybackTest, aStillImageSavedUnderAGIFNameIsDecodedByItsContent)
{
    const QUrl still = writePNG(dir.filePath("still.gif"), { 40, 30 });
    GIFPlaybackImageView view;
    view.load(still);
    EXPECT_TRUE(view.animates());
    EXPECT_EQ(view.imageSize(), QSize(40, 30));
    EXPECT_TRUE(view.accessibleDescription().isEmpty());

    // What the GIF preview window opens with: the picture, not "Couldn't open this GIF."
    const GIFPreviewContent content = StandardServices::gifPreview(still);
    std::unique_ptr<QWidget> owned(content.view);
    EXPECT_TRUE(content.animates);
    EXPECT_EQ(content.imageSize, QSizeF(40, 30));
}

TEST(GIFThumbnailContainer, fitsThePlayerInsideTheInsetAreaOrGivesItNothing)
{
    struct Case {
        QSize image;
        QSize container;
        QRect expected;
    };
    const Case cases[] = {
        { { 200, 100 }, { 100, 100 }, { 3, 27, 94, 47 } }, // wide GIF, tall container: full inset width
        { { 100, 200 }, { 100, 100 }, { 27, 3, 47, 94 } }, // tall GIF: full inset height
        { { 50, 50 }, { 206, 106 }, { 53, 3, 100, 100 } }, { { 50, 50 }, { 6, 100 }, {} }, // 6 wide or less
        { { 50, 50 }, { 100, 6 }, {} }, // 6 high or less
        { { 50, 50 }, { 7, 7 }, { 3, 3, 1, 1 } }, { {}, { 100, 100 }, {} }, // no image
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GIFThumbnailContainer::playerRect(c.image, c.container), c.expected)
            << c.image.width() << "x" << c.image.height() << " in " << c.container.width() << "x"
            << c.container.height();
    }
}

TEST_F(GIFPlaybackTest, thePreviewPlaysItsFileFittedAndFollowsANewFile)
{
    const QUrl url = writeGIF(dir.filePath("wide.gif"), { 40, 10 });
    {
        AnimatedGIFPreview preview(url);
        preview.resize(100, 60);
        preview.show(); // a hidden widget gets its resize event only when shown
        GIFPlaybackImageView* player = preview.container()->player();
        EXPECT_TRUE(player->animates());
        EXPECT_EQ(player->geometry(), QRect(3, 18, 94, 24)); // 94 wide at 4:1, centred in 54 high
        EXPECT_EQ(preview.sizeHint(), QSize(10, 10));

        const QUrl other = writeGIF(dir.filePath("square.gif"), { 10, 10 });
        preview.setUrl(other);
        EXPECT_EQ(player->loadedURL(), other);
        EXPECT_EQ(player->geometry(), QRect(23, 3, 54, 54));
    }
}

// A popover row or shelf made while its window is closed, and a window closed while it plays: nothing
// advances (and nothing wakes the program) until the preview is on screen again.
TEST_F(GIFPlaybackTest, aPreviewPlaysOnlyWhileItsWindowIsShown)
{
    const QUrl url = writeGIF(dir.filePath("clip.gif"), { 20, 10 }, 3);
    QWidget window;
    window.resize(120, 80);
    auto* preview = new AnimatedGIFPreview(url, &window);
    preview->resize(100, 60);
    GIFPlaybackImageView* player = preview->container()->player();
    // A paused QMovie runs no timer; a playing one really advances.
    const auto advances = [&] {
        const int frame = player->currentFrameNumber();
        return QTest::qWaitFor([&] { return player->currentFrameNumber() != frame; }, 3000);
    };
    EXPECT_TRUE(player->animates());
    EXPECT_FALSE(player->isPlaying());

    window.show();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(advances());

    window.hide();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->animates());

    window.show();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(advances());
}

TEST_F(GIFPlaybackTest, aLongGIFPlaysWithoutKeepingItsFrames)
{
    // 240 frames of 480 × 360: every frame kept would be 240 × 675 KB, about 160 MB.
    const QSize size(480, 360);
    const int frames = 240;
    auto encoder = QuickGIFEncoder::create(size.width(), size.height());
    ASSERT_TRUE(encoder.has_value());
    for (int frame = 0; frame < frames; ++frame) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor::fromHsv(frame * 7 % 360, 255, 255));
        const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        ASSERT_TRUE((*encoder)->append(pixels, frame * 0.02).has_value());
    }
    const auto finished = (*encoder)->finish(frames * 0.02, dir.filePath("long.gif"));
    ASSERT_TRUE(finished.has_value());

    GIFPlaybackImageView view;
    view.load(QUrl::fromLocalFile(finished->path));
    view.show();
    ASSERT_TRUE(view.animates());
    EXPECT_EQ(view.frameCount(), frames);
    const qint64 before = residentBytes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.currentFrameNumber() >= frames - 10; }, 30000));
    const qint64 grown = residentBytes() - before;
    EXPECT_LT(grown, 40 * 1024 * 1024) << "grew by " << grown / 1024 << " KB while playing";
    // And it goes round again from the start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.currentFrameNumber() < 10; }, 10000));
}
