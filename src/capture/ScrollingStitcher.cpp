/*
 * Finds how far content scrolled between two screenshots and previews the stitched result. prepare
 * shrinks a screenshot to a small grayscale frame by box averaging, at most maximumPreparedWidth
 * wide and keeping the source's proportions. verticalOffset slides one prepared frame against the
 * next and picks the shift with the least mean difference, and fullResolutionShift scales that
 * shift back to source rows. Only frames prepared to the same size can be compared. thumbnail
 * redraws the preview with the newest strip at its bottom.
 */
#include "capture/ScrollingStitcher.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace glimplet::ScrollingStitcher {

namespace {

// Source pixels [start(i), start(i + 1)) fall into prepared cell i, so every source pixel counts exactly
// once and a whole-number ratio gives aligned, equal boxes.
std::vector<int> binStarts(int sourceLength, int preparedLength)
{
    // Each start is the ceiling of i × sourceLength / preparedLength, worked in 64 bits so the
    // product cannot overflow int. Ten source pixels split into four cells give starts 0, 3, 5, 8
    // and 10, so the cells hold 3, 2, 3 and 2 pixels.
    std::vector<int> starts(static_cast<size_t>(preparedLength) + 1);
    for (int i = 0; i <= preparedLength; ++i) {
        const auto scaled = static_cast<std::int64_t>(i) * sourceLength;
        starts[static_cast<size_t>(i)] = static_cast<int>((scaled + preparedLength - 1) / preparedLength);
    }
    return starts;
}

// Gray of one 0xAARRGGBB word, times 32 (Qt's luma weights 11:16:5).
inline std::uint32_t weightedGray(QRgb pixel)
{
    // The alpha byte is left out; premultiplied pixels already count as drawn over black. White
    // gives 255 × 32 = 8160.
    return ((pixel >> 16) & 0xFF) * 11 + ((pixel >> 8) & 0xFF) * 16 + (pixel & 0xFF) * 5;
}

long roundedHalfAway(double value)
{
    // lround rounds halves away from zero, so 2.5 becomes 3 and −2.5 becomes −3.
    return std::lround(value);
}

} // namespace

std::optional<PreparedFrame> prepare(const QImage& image)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return std::nullopt;

    // Screenshots arrive as opaque 32-bit pixels; anything else is brought to premultiplied form, which is
    // the image drawn over black, as a bitmap without alpha would show it.
    QImage source = image;
    if (source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32_Premultiplied) {
        source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (source.isNull())
            return std::nullopt;
    }

    const int sourceWidth = source.width();
    const int sourceHeight = source.height();
    PreparedFrame frame;
    frame.width = std::min(sourceWidth, maximumPreparedWidth);
    // Height follows the source's proportions and is truncated: a 1200 by 1800 source prepared 400
    // wide gets 600 rows.
    frame.height = static_cast<int>(static_cast<double>(sourceHeight) / static_cast<double>(sourceWidth)
        * static_cast<double>(frame.width));
    // A very wide, short source can truncate to zero rows, so one row is kept.
    if (frame.height <= 0)
        frame.height = 1;

    const qsizetype byteCount = static_cast<qsizetype>(frame.width) * frame.height;
    frame.pixels = QByteArray(byteCount, Qt::Uninitialized);
    // If the buffer did not get the requested size, no frame is returned.
    if (frame.pixels.size() != byteCount)
        return std::nullopt;

    const std::vector<int> columns = binStarts(sourceWidth, frame.width);
    const std::vector<int> rows = binStarts(sourceHeight, frame.height);
    std::vector<std::uint64_t> sums(static_cast<size_t>(frame.width));
    auto* out = reinterpret_cast<std::uint8_t*>(frame.pixels.data());

    for (int row = 0; row < frame.height; ++row) {
        // sums collects, per cell, the weighted gray of every source line that falls in this
        // prepared row.
        std::fill(sums.begin(), sums.end(), 0);
        const int firstLine = rows[static_cast<size_t>(row)];
        const int endLine = rows[static_cast<size_t>(row) + 1];
        for (int line = firstLine; line < endLine; ++line) {
            const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(line));
            for (int column = 0; column < frame.width; ++column) {
                std::uint32_t sum = 0;
                const int end = columns[static_cast<size_t>(column) + 1];
                for (int x = columns[static_cast<size_t>(column)]; x < end; ++x)
                    sum += weightedGray(pixels[x]);
                sums[static_cast<size_t>(column)] += sum;
            }
        }
        const std::uint64_t lineCount = static_cast<std::uint64_t>(endLine - firstLine);
        for (int column = 0; column < frame.width; ++column) {
            const std::uint64_t count = lineCount
                * static_cast<std::uint64_t>(
                    columns[static_cast<size_t>(column) + 1] - columns[static_cast<size_t>(column)]);
            // The divisor removes both the pixel count and the ×32 weight, and adding half of it
            // rounds to the nearest value. A 3 by 2 white cell sums 48960, and (48960 + 96) / 192
            // = 255.
            const std::uint64_t divisor = count * 32;
            out[static_cast<size_t>(row) * static_cast<size_t>(frame.width) + static_cast<size_t>(column)]
                = static_cast<std::uint8_t>((sums[static_cast<size_t>(column)] + divisor / 2) / divisor);
        }
    }
    return frame;
}

std::optional<int> verticalOffset(const PreparedFrame& previous, const PreparedFrame& current)
{
    if (previous.width != current.width || previous.height != current.height)
        return std::nullopt;
    const int w = current.width;
    const int h = current.height;
    const qsizetype expectedSize = static_cast<qsizetype>(w) * h;
    if (w < 1 || h < 1 || previous.pixels.size() != expectedSize || current.pixels.size() != expectedSize)
        return std::nullopt;

    // Shifts up to 82% of the height are tried, so 600 rows allow shifts from 0 to 492.
    int largestShift = static_cast<int>(static_cast<double>(h) * 0.82);
    if (largestShift <= 0)
        largestShift = 1;
    // Only every third column between the side margins and every third row inside the top and
    // bottom margins are compared. At 400 by 600 the side, top and bottom margins are 33, 85 and
    // 33 pixels.
    const int sideMargin = w < 48 ? 4 : w / 12;
    const int topMargin = h > 20 ? h / 7 : 3;
    const int bottomMargin = h > 53 ? h / 18 : 3;

    std::vector<int> sampledColumns;
    for (int x = sideMargin; x < w - sideMargin; x += 3)
        sampledColumns.push_back(x);

    const auto* a = reinterpret_cast<const std::uint8_t*>(previous.pixels.constData());
    const auto* b = reinterpret_cast<const std::uint8_t*>(current.pixels.constData());

    double bestScore = std::numeric_limits<double>::max();
    int bestShift = 0;
    for (int shift = 0; shift <= largestShift; ++shift) {
        // Row y of the current frame is compared with row y + shift of the previous one, so the
        // shift is how far the content moved up. endRow keeps y + shift inside the previous frame.
        const int firstRow = h - shift - 1 < 0 ? 0 : std::min(h - shift - 1, topMargin);
        const int endRow = h - shift - bottomMargin;
        // Shifts that leave too few rows to compare are skipped.
        if (!(firstRow + 4 < endRow))
            continue;
        std::uint64_t sum = 0;
        std::uint64_t count = 0;
        for (int y = firstRow; y < endRow; y += 3) {
            const std::uint8_t* previousRow = a + static_cast<size_t>(y + shift) * static_cast<size_t>(w);
            const std::uint8_t* currentRow = b + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (const int x : sampledColumns)
                sum += static_cast<std::uint64_t>(std::abs(int(previousRow[x]) - int(currentRow[x])));
            count += sampledColumns.size();
        }
        if (count == 0)
            continue;
        const double score = static_cast<double>(sum) / static_cast<double>(count);
        // Strict less-than keeps the smaller shift on a tie, so identical frames give 0 whenever
        // shift 0 has rows to compare.
        if (score < bestScore) {
            bestScore = score;
            bestShift = shift;
        }
    }
    // A mean gray difference of 58 or more, out of 255, counts as no match.
    if (bestScore < 58.0)
        return bestShift;
    return std::nullopt;
}

std::optional<int> fullResolutionShift(
    const PreparedFrame& previous, const PreparedFrame& current, int fullHeight)
{
    const std::optional<int> shift = verticalOffset(previous, current);
    // Shifts under 2 prepared rows are treated as no scroll.
    if (!shift || *shift < 2 || fullHeight < 1)
        return std::nullopt;
    // A shift of 30 in 600 prepared rows, over a source 1800 rows tall, becomes 90 rows.
    const long rows = roundedHalfAway(static_cast<double>(fullHeight)
        * (static_cast<double>(*shift) / static_cast<double>(previous.height)));
    // The result has to move by at least one row and by less than the whole frame.
    if (rows > 0 && rows < fullHeight)
        return static_cast<int>(rows);
    return std::nullopt;
}

QImage thumbnail(const QImage& existing, const QImage& strip, int totalHeight)
{
    if (strip.isNull() || strip.width() < 1 || totalHeight < 1)
        return existing;
    // The preview fits within 210 by 1024 and is never enlarged. A 1400-wide strip with 4000 rows
    // in all gets scale 0.15, so the preview is 210 by 600.
    const double scale = std::min({ 1024.0 / totalHeight, 210.0 / strip.width(), 1.0 });
    const int previewWidth = std::max<long>(1, roundedHalfAway(strip.width() * scale));
    const int previewHeight = std::max<long>(1, roundedHalfAway(scale * totalHeight));

    QImage preview(previewWidth, previewHeight, QImage::Format_RGB32);
    if (preview.isNull())
        return existing;
    preview.fill(Qt::black);

    // The new strip takes its share of the preview's height at the bottom, and the earlier preview
    // is stretched into the space above it.
    const double stripHeight = static_cast<double>(strip.height()) * previewHeight / totalHeight;
    QPainter painter(&preview);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (!existing.isNull())
        painter.drawImage(QRectF(0, 0, previewWidth, previewHeight - stripHeight), existing);
    painter.drawImage(QRectF(0, previewHeight - stripHeight, previewWidth, stripHeight), strip);
    painter.end();
    return preview;
}

} // namespace glimplet::ScrollingStitcher
