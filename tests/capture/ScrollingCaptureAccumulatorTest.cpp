/*
 * Drives ScrollingCaptureAccumulator through scripted sequences of screenshots and checks what
 * each append reports and what finish leaves on disk. Frames come from screenAt, which shows a
 * random page under a fixed header, so every expected height is simple arithmetic on scroll
 * offsets. randomTexture noise makes any misplaced row show up in the pixel comparison. The
 * accumulator is used as a run of appends followed by finish or discard. The tests also cover
 * calls made after that closes it, and destruction while frames are still held.
 */
#include "capture/ScrollingCaptureAccumulator.h"

#include "capture/CaptureTestImages.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimplet;
using namespace glimplet::testing;
using AppendResult = ScrollingCaptureAccumulator::AppendResult;

namespace {

QStringList entries(const QString& folder)
{
    // Hidden entries are listed too, so the accumulator's hidden staging file is counted while a
    // capture is open.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

std::expected<AppendResult, CaptureError> append(
    ScrollingCaptureAccumulator& accumulator, const QImage& frame)
{
    // Blocks on the coroutine so each test reads the append result synchronously.
    return QCoro::waitFor(accumulator.append(frame));
}

// What the screen shows with the page scrolled to `offset`: a fixed header band over the page's rows.
QImage screenAt(const QImage& page, const QImage& header, int offset, int height)
{
    // The header covers the top rows, and the remaining height - header.height() rows come from
    // the page starting at offset: with height 360 and a 40-row header, that is page rows offset
    // to offset + 319.
    QImage frame(page.width(), height, QImage::Format_RGB32);
    QPainter painter(&frame);
    painter.drawImage(0, 0, header);
    painter.drawImage(
        QPoint(0, header.height()), page, QRect(0, offset, page.width(), height - header.height()));
    return frame;
}

} // namespace

TEST(ScrollingCaptureAccumulator, StitchesScrolledScreenshotsBackIntoThePageExactly)
{
    // 720 × 360 screenshots prepare to 180 × 90: one prepared row is four screenshot rows, so scrolls by
    // multiples of four rows are measured exactly.
    const QImage page = randomTexture(720, 2400, 21);
    const QImage header = randomTexture(720, 40, 22);
    QTemporaryDir folder;
    const QString destination = folder.filePath("Scrolling.png");
    ScrollingCaptureAccumulator accumulator(destination);

    QImage black(720, 360, QImage::Format_RGB32);
    black.fill(Qt::black);
    struct Step {
        QImage frame;
        int accepted;
        int height;
    };
    // Each expected height is the previous one plus the scroll since the last accepted frame: 360,
    // then 360 + 100 = 460 at offset 100, 460 + 272 = 732 at offset 372, then +8 to 740, +220 to
    // 960 and +200 to 1160. Frames that do not move, do not match or differ in size leave both
    // counts unchanged.
    const std::vector<Step> steps {
        { screenAt(page, header, 0, 360), 1, 360 },
        { screenAt(page, header, 0, 360), 1, 360 }, // nothing moved
        { screenAt(page, header, 100, 360), 2, 460 },
        { screenAt(page, header, 104, 360), 2, 460 }, // one prepared row is no movement
        { black, 2, 460 }, // nothing matches
        { randomTexture(720, 320, 23), 2, 460 }, // another size
        { screenAt(page, header, 372, 360), 3, 732 }, // 268 rows since the last accepted one
        { screenAt(page, header, 380, 360), 4, 740 },
        { screenAt(page, header, 600, 360), 5, 960 },
        { screenAt(page, header, 800, 360), 6, 1160 },
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        auto result = append(accumulator, steps[i].frame);
        ASSERT_TRUE(result) << i << ": " << result.error().message().toStdString();
        EXPECT_EQ(result->accepted, steps[i].accepted) << i;
        EXPECT_EQ(result->height, steps[i].height) << i;
        // A thumbnail comes back only with a frame that raised the accepted count, and it is held
        // within 210 × 1024.
        const bool added = i == 0 || steps[i].accepted != steps[i - 1].accepted;
        EXPECT_EQ(!result->thumbnail.isNull(), added) << i;
        if (added) {
            EXPECT_LE(result->thumbnail.width(), 210);
            EXPECT_LE(result->thumbnail.height(), 1024);
        }
    }
    auto finished = QCoro::waitFor(accumulator.finish());
    ASSERT_TRUE(finished) << finished.error().message().toStdString();
    EXPECT_EQ(*finished, destination);
    EXPECT_EQ(entries(folder.path()), QStringList { "Scrolling.png" });

    // The stitched page keeps the header once and then page rows 0 to 1120, since the last frame
    // at offset 800 shows page rows up to 800 + 320; 40 + 1120 = 1160 rows.
    QImage expected(720, 1160, QImage::Format_RGB32);
    QPainter painter(&expected);
    painter.drawImage(0, 0, header);
    painter.drawImage(QPoint(0, 40), page, QRect(0, 0, 720, 1120));
    painter.end();
    EXPECT_TRUE(samePixels(QImage(destination), expected));

    // Closed: a late frame changes nothing and a second finish fails.
    auto late = append(accumulator, screenAt(page, header, 900, 360));
    // After finish, append still succeeds but reports a height of 0, and the accepted count stays
    // frozen at 6.
    ASSERT_TRUE(late);
    EXPECT_EQ(late->accepted, 6);
    EXPECT_EQ(late->height, 0);
    auto again = QCoro::waitFor(accumulator.finish());
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message(), QStringLiteral("No scrolling frames were captured."));
}

TEST(ScrollingCaptureAccumulator, AddsTheRowsOfThePreparedShiftScaledToTheScreenshot)
{
    // 1440 × 1000 prepares to 180 × 125; 25 prepared rows are 200 screenshot rows.
    const QImage page = randomTexture(1440, 1400, 31);
    QTemporaryDir folder;
    ScrollingCaptureAccumulator accumulator(folder.filePath("a.png"));
    // First the page at offset 0, then at offset 200: the shift measured as 25 prepared rows
    // scales back by 8 to 200 screenshot rows, so the result is 1000 + 200 = 1200 rows high.
    auto first = append(accumulator, page.copy(0, 0, 1440, 1000));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->height, 1000);
    EXPECT_EQ(first->accepted, 1);
    auto second = append(accumulator, page.copy(0, 200, 1440, 1000));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->height, 1200);
    ASSERT_TRUE(QCoro::waitFor(accumulator.finish()));
    EXPECT_TRUE(samePixels(QImage(folder.filePath("a.png")), page.copy(0, 0, 1440, 1200)));
}

TEST(ScrollingCaptureAccumulator, FinishWithoutFramesFailsAndDiscardLeavesNothing)
{
    QTemporaryDir folder;
    {
        ScrollingCaptureAccumulator accumulator(folder.filePath("a.png"));
        auto finished = QCoro::waitFor(accumulator.finish());
        ASSERT_FALSE(finished);
        EXPECT_EQ(
            finished.error(), CaptureError::failed(QStringLiteral("No scrolling frames were captured.")));
    }
    {
        ScrollingCaptureAccumulator accumulator(folder.filePath("b.png"));
        ASSERT_TRUE(append(accumulator, randomTexture(300, 200, 1)));
        EXPECT_EQ(entries(folder.path()).size(), 1u); // the hidden staging file
        // discard removes the staging file and closes the accumulator, so a later finish has
        // nothing to write.
        QCoro::waitFor(accumulator.discard());
        EXPECT_EQ(entries(folder.path()), QStringList());
        EXPECT_FALSE(QCoro::waitFor(accumulator.finish()));
    }
    {
        // Dropped mid-capture, as when the capture fails: the partial file goes with it.
        auto accumulator = std::make_unique<ScrollingCaptureAccumulator>(folder.filePath("c.png"));
        ASSERT_TRUE(append(*accumulator, randomTexture(300, 200, 1)));
        // Destruction alone removes the staging file; neither discard nor finish is called.
        accumulator.reset();
        EXPECT_EQ(entries(folder.path()), QStringList());
    }
}

TEST(ScrollingCaptureAccumulator, WriterFailuresReachTheCallerAndATakenNameIsNotLost)
{
    QTemporaryDir folder;
    // The destination's folder does not exist, so the first append, which already writes to disk,
    // fails and reports the folder error.
    ScrollingCaptureAccumulator unwritable(folder.filePath("missing/a.png"));
    auto failed = append(unwritable, randomTexture(300, 200, 1));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), QStringLiteral("The capture folder isn’t writable."));

    // An empty file already holds the destination name.
    QFile taken(folder.filePath("a.png"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    ScrollingCaptureAccumulator accumulator(folder.filePath("a.png"));
    ASSERT_TRUE(append(accumulator, randomTexture(300, 200, 1)));
    auto finished = QCoro::waitFor(accumulator.finish());
    ASSERT_TRUE(finished);
    // finish takes the next free name by adding " 2" before the extension, and the zero-byte file
    // under the original name is left as it was.
    EXPECT_EQ(*finished, folder.filePath("a 2.png"));
    EXPECT_EQ(QImage(*finished).size(), QSize(300, 200));
    EXPECT_EQ(QFileInfo(folder.filePath("a.png")).size(), 0);
}
