#include "capture/overlays/scrolling/ScrollingCaptureAccumulator.h"

#include "capture/encoding/CaptureTestImages.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimplet;
using namespace glimplet::testing;
using AppendResult = ScrollingCaptureAccumulator::AppendResult;

namespace {

std::expected<AppendResult, CaptureError> append(
    ScrollingCaptureAccumulator& accumulator, const QImage& frame)
{
    return QCoro::waitFor(accumulator.append(frame));
}

// What the screen shows with the page scrolled to `offset`: a fixed header band over the page's rows.
QImage screenAt(const QImage& page, const QImage& header, int offset, int height)
{
    QImage frame(page.width(), height, QImage::Format_RGB32);
    QPainter painter(&frame);
    painter.drawImage(0, 0, header);
    painter.drawImage(
        QPoint(0, header.height()), page, QRect(0, offset, page.width(), height - header.height()));
    return frame;
}

// A long list as a settings page or a mail folder shows it: 200 rows of 24 pixels, each an icon, a
// numbered title and a grey detail, on white with a hairline between rows. Rows look alike, so a wrong
// match by whole rows of text is easy to make.
QImage renderedList(int width)
{
    QImage page(width, 200 * 24, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    for (int row = 0; row < 200; ++row) {
        const int top = row * 24;
        painter.fillRect(12, top + 5, 14, 14, QColor::fromHsv((row * 37) % 360, 120, 220));
        painter.setPen(Qt::black);
        painter.drawText(QRect(36, top, 300, 24), Qt::AlignVCenter, QStringLiteral("Entry %1").arg(row + 1));
        painter.setPen(QColor(120, 120, 120));
        painter.drawText(QRect(width - 220, top, 200, 24), Qt::AlignVCenter | Qt::AlignRight,
            QStringLiteral("%1 items · %2 KB").arg(row % 7 + 1).arg(row * 13 % 900 + 10));
        painter.fillRect(36, top + 23, width - 36, 1, QColor(230, 230, 230));
    }
    return page;
}

// Paragraphs of wrapped prose: lines of text 17 pixels apart with a blank line between paragraphs.
QImage renderedProse(int width, int height)
{
    static const char* const words[] = { "the", "capture", "scrolls", "slowly", "while", "a", "window",
        "keeps", "its", "header", "of", "lines", "and", "every", "page", "holds", "more", "text", "than",
        "fits", "on", "one", "screen", "so", "we", "stitch", "them", "together" };
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(QColor(250, 250, 247));
    QPainter painter(&page);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    QRandomGenerator random(5);
    int top = 10;
    while (top < height) {
        QString paragraph;
        const int count = 40 + int(random.bounded(80));
        for (int i = 0; i < count; ++i)
            paragraph += QString::fromLatin1(words[random.bounded(int(std::size(words)))]) + u' ';
        QRect bounds;
        painter.drawText(QRect(16, top, width - 32, height - top), Qt::TextWordWrap, paragraph, &bounds);
        top = bounds.bottom() + 17;
    }
    return page;
}

} // namespace

// Screenshots of real-looking pages taken while the page scrolls by amounts that are no whole number of
// prepared rows (a 610-pixel-wide screenshot is reduced about 3.39 times) come back as the page itself,
// pixel for pixel: no row repeated, none lost, no line torn at a join.
TEST(ScrollingCaptureAccumulator, StitchesRenderedTextScrolledByUnevenAmountsIntoThePage)
{
    struct Case {
        const char* name;
        QImage page;
        QImage header;
        int viewHeight;
        std::vector<int> moves;
    };
    const QImage toolbar = [] {
        QImage header(610, 44, QImage::Format_RGB32);
        header.fill(QColor(236, 236, 240));
        QPainter painter(&header);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, 610, 44), Qt::AlignCenter, QStringLiteral("Library"));
        return header;
    }();
    // Wheel notches, a drag, pauses (0) and a few long flicks.
    const std::vector<int> uneven { 0, 47, 113, 0, 29, 88, 150, 61, 203, 17, 95, 131, 0, 250, 73, 41, 187 };
    const std::vector<Case> cases {
        { "200-line list", renderedList(610), toolbar, 720, uneven },
        { "prose", renderedProse(610, 3000), QImage(), 640, uneven },
        { "random texture", randomTexture(720, 2400, 41), randomTexture(720, 40, 42), 360,
            { 37, 101, 5, 66, 0, 131, 77, 19, 150 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString destination = folder.filePath("Scrolling.png");
        ScrollingCaptureAccumulator::Stitch stitch(destination);
        const int pageView = c.viewHeight - c.header.height();
        const int bottom = c.page.height() - pageView;
        int offset = 0;
        ASSERT_TRUE(stitch.append(screenAt(c.page, c.header, 0, c.viewHeight)));
        for (std::size_t i = 0; offset < bottom; i = (i + 1) % c.moves.size()) {
            offset = std::min(offset + c.moves[i], bottom);
            ASSERT_TRUE(stitch.append(screenAt(c.page, c.header, offset, c.viewHeight)));
        }
        auto finished = stitch.finish();
        ASSERT_TRUE(finished) << finished.error().message().toStdString();

        QImage expected(c.page.width(), c.header.height() + c.page.height(), QImage::Format_RGB32);
        QPainter painter(&expected);
        painter.drawImage(0, 0, c.header);
        painter.drawImage(0, c.header.height(), c.page);
        painter.end();
        const QImage stitched(*finished);
        EXPECT_EQ(stitched.height(), expected.height());
        EXPECT_TRUE(samePixels(stitched, expected));
    }
}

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
    const std::vector<Step> steps {
        { screenAt(page, header, 0, 360), 1, 360 },
        { screenAt(page, header, 0, 360), 1, 360 }, // nothing moved
        { screenAt(page, header, 100, 360), 2, 460 },
        { screenAt(page, header, 104, 360), 2, 460 }, // one prepared row is no movement
        { black, 2, 460 }, // nothing matches
        { randomTexture(720, 320, 23), 2, 460 }, // another size
        { screenAt(page, header, 300, 360), 3, 660 }, // 200 rows since the last accepted one
        { screenAt(page, header, 380, 360), 4, 740 },
        // 220 rows: the two screenshots would share only 18 of their 90 prepared rows, too few to trust.
        { screenAt(page, header, 600, 360), 4, 740 },
        { screenAt(page, header, 580, 360), 5, 940 },
        { screenAt(page, header, 780, 360), 6, 1140 },
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        auto result = append(accumulator, steps[i].frame);
        ASSERT_TRUE(result) << i << ": " << result.error().message().toStdString();
        EXPECT_EQ(result->accepted, steps[i].accepted) << i;
        EXPECT_EQ(result->height, steps[i].height) << i;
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
    EXPECT_EQ(filesIn(folder.path()), QStringList { "Scrolling.png" });

    QImage expected(720, 1140, QImage::Format_RGB32);
    QPainter painter(&expected);
    painter.drawImage(0, 0, header);
    painter.drawImage(QPoint(0, 40), page, QRect(0, 0, 720, 1100));
    painter.end();
    EXPECT_TRUE(samePixels(QImage(destination), expected));

    // Closed: a late frame changes nothing and a second finish fails.
    auto late = append(accumulator, screenAt(page, header, 900, 360));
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
        EXPECT_EQ(filesIn(folder.path()).size(), 1u); // the hidden staging file
        QCoro::waitFor(accumulator.discard());
        EXPECT_EQ(filesIn(folder.path()), QStringList());
        EXPECT_FALSE(QCoro::waitFor(accumulator.finish()));
    }
    {
        // Dropped mid-capture, as when the capture fails: the partial file goes with it.
        auto accumulator = std::make_unique<ScrollingCaptureAccumulator>(folder.filePath("c.png"));
        ASSERT_TRUE(append(*accumulator, randomTexture(300, 200, 1)));
        accumulator.reset();
        EXPECT_EQ(filesIn(folder.path()), QStringList());
    }
}

TEST(ScrollingCaptureAccumulator, WriterFailuresReachTheCallerAndATakenNameIsNotLost)
{
    QTemporaryDir folder;
    ScrollingCaptureAccumulator unwritable(folder.filePath("missing/a.png"));
    auto failed = append(unwritable, randomTexture(300, 200, 1));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), QStringLiteral("The capture folder isn’t writable."));

    QFile taken(folder.filePath("a.png"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    ScrollingCaptureAccumulator accumulator(folder.filePath("a.png"));
    ASSERT_TRUE(append(accumulator, randomTexture(300, 200, 1)));
    auto finished = QCoro::waitFor(accumulator.finish());
    ASSERT_TRUE(finished);
    EXPECT_EQ(*finished, folder.filePath("a 2.png"));
    EXPECT_EQ(QImage(*finished).size(), QSize(300, 200));
    EXPECT_EQ(QFileInfo(folder.filePath("a.png")).size(), 0);
}
