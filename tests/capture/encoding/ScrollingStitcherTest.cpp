#include "capture/encoding/ScrollingStitcher.h"

#include <QColor>
#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

using namespace glimplet;
using ScrollingStitcher::PreparedFrame;

namespace {

// Gray bytes of uniform noise: unrelated rows differ by about 85 on average, matching rows by 0.
QByteArray noiseRows(int width, int rows, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(qsizetype(width) * rows, Qt::Uninitialized);
    for (auto& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// A prepared frame of `height` rows of `tall` from `firstRow` on, without full rows.
PreparedFrame rowsOf(const QByteArray& tall, int width, int firstRow, int height)
{
    PreparedFrame frame;
    frame.pixels = tall.mid(qsizetype(firstRow) * width, qsizetype(height) * width);
    frame.width = width;
    frame.height = height;
    return frame;
}

} // namespace

TEST(ScrollingStitcher, PreparesAtMost180GrayColumnsKeepingTheAspect)
{
    struct Case {
        int width, height, preparedWidth, preparedHeight;
    };
    for (const Case c : { Case { 100, 2, 100, 2 }, Case { 2000, 10, 180, 1 }, Case { 1440, 1000, 180, 125 },
             Case { 1920, 1080, 180, 101 }, Case { 1, 1, 1, 1 } }) {
        QImage image(c.width, c.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        const auto frame = ScrollingStitcher::prepare(image);
        ASSERT_TRUE(frame) << c.width << "x" << c.height;
        EXPECT_EQ(frame->width, c.preparedWidth);
        EXPECT_EQ(frame->height, c.preparedHeight);
        EXPECT_EQ(frame->pixels, QByteArray(qsizetype(c.preparedWidth) * c.preparedHeight, char(255)));
    }
    EXPECT_FALSE(ScrollingStitcher::prepare(QImage()));
}

TEST(ScrollingStitcher, PreparedPixelsAverageWholeBoxesWithTheTopRowFirst)
{
    // 360 wide halves to 180: each prepared pixel is the mean of a 2x2 box.
    QImage image(360, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    for (int x = 0; x < 360; ++x) {
        image.setPixel(x, 2, qRgb(200, 200, 200));
        image.setPixel(x, 3, qRgb(100, 100, 100));
    }
    const auto frame = ScrollingStitcher::prepare(image);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->height, 2);
    EXPECT_EQ(quint8(frame->pixels[0]), 128);
    EXPECT_EQ(quint8(frame->pixels[1]), 0);
    EXPECT_EQ(quint8(frame->pixels[180]), 150);

    // Premultiplied alpha over black, as a bitmap without alpha shows it.
    QImage translucent(1, 1, QImage::Format_ARGB32);
    translucent.setPixel(0, 0, qRgba(255, 255, 255, 128));
    EXPECT_EQ(quint8(ScrollingStitcher::prepare(translucent)->pixels[0]), 128);
}

TEST(ScrollingStitcher, FindsTheUpwardMotionOfScrolledContent)
{
    const QByteArray tall = noiseRows(180, 400, 7);
    const PreparedFrame previous = rowsOf(tall, 180, 100, 125);
    for (const int moved : { 0, 2, 10, 25, 60, 71 }) {
        EXPECT_EQ(ScrollingStitcher::verticalOffset(previous, rowsOf(tall, 180, 100 + moved, 125)), moved)
            << moved;
    }
    // Shifts up to 102 are tried, but from 72 on the rows between the margins that both frames share are
    // fewer than a quarter of the frame, so such a jump finds nothing; neither does content that changed
    // completely.
    for (const int moved : { 72, 97, 98 }) {
        EXPECT_EQ(
            ScrollingStitcher::verticalOffset(previous, rowsOf(tall, 180, 100 + moved, 125)), std::nullopt)
            << moved;
    }
    EXPECT_EQ(ScrollingStitcher::verticalOffset(previous, rowsOf(noiseRows(180, 125, 8), 180, 0, 125)),
        std::nullopt);
}

TEST(ScrollingStitcher, AFewRowsThatMatchByChanceDoNotBeatTheTrueMotion)
{
    // The content moved 10 rows and the new frame differs a little everywhere (as a frame reduced from a
    // scroll by no whole number of rows does). Its rows 17-22 happen to equal rows 114-119 of the old
    // frame, as two blank gaps between lines of a list do: a shift of 97, whose window holds just those
    // rows, would score a perfect 0.
    const QByteArray tall = noiseRows(180, 400, 12);
    const PreparedFrame previous = rowsOf(tall, 180, 100, 125);
    PreparedFrame current = rowsOf(tall, 180, 110, 125);
    QRandomGenerator random(13);
    for (auto& byte : current.pixels)
        byte = char(std::clamp(int(quint8(byte)) + int(random.bounded(17)) - 8, 0, 255));
    current.pixels.replace(17 * 180, 6 * 180, previous.pixels.mid(114 * 180, 6 * 180));
    EXPECT_EQ(ScrollingStitcher::verticalOffset(previous, current), 10);
}

TEST(ScrollingStitcher, OffsetSearchIgnoresTheStaticHeaderFooterAndScrollBars)
{
    // Rows 0-16 (top margin 17) and the last 6 rows (bottom margin 6) of a 125-row frame, and the 15
    // columns at each side, are left out: a fixed header, footer and scroll bar do not pin the match at 0.
    const QByteArray tall = noiseRows(180, 400, 9);
    PreparedFrame previous = rowsOf(tall, 180, 50, 125);
    PreparedFrame current = rowsOf(tall, 180, 50 + 30, 125);
    const QByteArray header = noiseRows(180, 17, 10);
    const QByteArray footer = noiseRows(180, 6, 11);
    for (PreparedFrame* frame : { &previous, &current }) {
        frame->pixels.replace(0, header.size(), header);
        frame->pixels.replace(frame->pixels.size() - footer.size(), footer.size(), footer);
        for (int y = 0; y < 125; ++y)
            for (int x : { 0, 5, 14, 166, 179 })
                frame->pixels[y * 180 + x] = char(y * 2);
    }
    EXPECT_EQ(ScrollingStitcher::verticalOffset(previous, current), 30);
}

TEST(ScrollingStitcher, FlatIdenticalMismatchedAndNarrowFramesGiveNoMotion)
{
    const PreparedFrame flat = rowsOf(QByteArray(180 * 125, char(90)), 180, 0, 125);
    EXPECT_EQ(ScrollingStitcher::verticalOffset(flat, flat), 0);
    const QByteArray tall = noiseRows(180, 125, 3);
    const PreparedFrame noisy = rowsOf(tall, 180, 0, 125);
    EXPECT_EQ(ScrollingStitcher::verticalOffset(noisy, noisy), 0);
    EXPECT_EQ(ScrollingStitcher::fullResolutionShift(noisy, noisy, 1000), std::nullopt);

    EXPECT_EQ(ScrollingStitcher::verticalOffset(noisy, rowsOf(tall, 180, 0, 124)), std::nullopt);
    const PreparedFrame narrow = rowsOf(noiseRows(8, 125, 4), 8, 0, 125);
    EXPECT_EQ(ScrollingStitcher::verticalOffset(narrow, narrow), std::nullopt);
    // 9 columns with a 4-column margin sample column 4 only.
    const PreparedFrame nine = rowsOf(noiseRows(9, 125, 4), 9, 0, 125);
    EXPECT_EQ(ScrollingStitcher::verticalOffset(nine, nine), 0);
}

TEST(ScrollingStitcher, ScalesPreparedRowsToFullResolutionRows)
{
    const QByteArray tall = noiseRows(180, 400, 5);
    const PreparedFrame previous = rowsOf(tall, 180, 0, 125);
    EXPECT_EQ(ScrollingStitcher::fullResolutionShift(previous, rowsOf(tall, 180, 10, 125), 1000), 80);
    EXPECT_EQ(ScrollingStitcher::fullResolutionShift(previous, rowsOf(tall, 180, 25, 125), 1000), 200);
    EXPECT_EQ(
        ScrollingStitcher::fullResolutionShift(previous, rowsOf(tall, 180, 1, 125), 100000), std::nullopt);
    // 2 prepared rows of 125 in a 31-row screenshot: 0.496 rounds to 0, which is no movement.
    EXPECT_EQ(ScrollingStitcher::fullResolutionShift(previous, rowsOf(tall, 180, 2, 125), 31), std::nullopt);
    EXPECT_EQ(ScrollingStitcher::fullResolutionShift(previous, rowsOf(tall, 180, 2, 125), 32), 1);
}

TEST(ScrollingStitcher, ThumbnailStaysWithin210By1024AndKeepsOlderRowsAbove)
{
    struct Case {
        int stripWidth, totalHeight, width, height;
    };
    for (const Case c : { Case { 1440, 3000, 210, 438 }, Case { 1440, 10000, 147, 1024 },
             Case { 100, 300, 100, 300 }, Case { 5000, 1, 210, 1 } }) {
        QImage strip(c.stripWidth, std::min(c.totalHeight, 200), QImage::Format_RGB32);
        strip.fill(Qt::red);
        const QImage preview = ScrollingStitcher::thumbnail(QImage(), strip, c.totalHeight);
        EXPECT_EQ(preview.size(), QSize(c.width, c.height)) << c.stripWidth << " " << c.totalHeight;
    }

    QImage first(400, 300, QImage::Format_RGB32);
    first.fill(Qt::blue);
    QImage second(400, 100, QImage::Format_RGB32);
    second.fill(Qt::green);
    const QImage one = ScrollingStitcher::thumbnail(QImage(), first, 300);
    const QImage two = ScrollingStitcher::thumbnail(one, second, 400);
    ASSERT_EQ(two.size(), QSize(210, 210));
    EXPECT_EQ(two.pixel(100, 5), QColor(Qt::blue).rgb());
    EXPECT_EQ(two.pixel(100, 150), QColor(Qt::blue).rgb());
    EXPECT_EQ(two.pixel(100, 162), QColor(Qt::green).rgb());
    EXPECT_EQ(two.pixel(100, 209), QColor(Qt::green).rgb());
    EXPECT_EQ(ScrollingStitcher::thumbnail(one, QImage(), 400), one);
}
