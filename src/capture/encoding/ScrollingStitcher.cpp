/*
 * Turns screenshots into gray copies, measures how far the content scrolled between two of them,
 * and draws the preview of the growing image. `prepare` averages each screenshot into two copies:
 * a small one of at most 180 columns whose height keeps the aspect ratio, and a full-height one
 * with the same columns. `verticalOffset` searches shifts on the small copies using sparse
 * sampling. `fullResolutionShift` then either gives that estimate to `refinedShift` for a
 * row-exact search over the full rows, or scales it to screenshot rows. The full-row path applies
 * only when both frames came from `prepare` on screenshots of the same height.
 */
#include "capture/encoding/ScrollingStitcher.h"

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
    // Example: 1000 source pixels into 180 cells gives starts 0, 6, 12, 17 … (each ceil(i × 1000 /
    // 180)), ending at exactly 1000. `prepare` never asks for more cells than source pixels, so
    // consecutive starts differ by at least one, no cell is empty, and no divisor built from a
    // cell's size is zero.
    std::vector<int> starts(static_cast<size_t>(preparedLength) + 1);
    for (int i = 0; i <= preparedLength; ++i) {
        // The product is taken in 64 bits so that i × sourceLength cannot overflow int for tall
        // screenshots.
        const auto scaled = static_cast<std::int64_t>(i) * sourceLength;
        starts[static_cast<size_t>(i)] = static_cast<int>((scaled + preparedLength - 1) / preparedLength);
    }
    return starts;
}

// Gray of one 0xAARRGGBB word, times 32 (Qt's luma weights 11:16:5).
inline std::uint32_t weightedGray(QRgb pixel)
{
    // The weights sum to 32, so the result lies in 0..8160, and dividing a sum by 32 × its pixel
    // count gives a 0..255 gray; the alpha byte is ignored.
    return ((pixel >> 16) & 0xFF) * 11 + ((pixel >> 8) & 0xFF) * 16 + (pixel & 0xFF) * 5;
}

long roundedHalfAway(double value)
{
    // std::lround rounds halves away from zero, so 437.5 becomes 438.
    return std::lround(value);
}

struct Margins {
    int side = 0;
    int top = 0;
    int bottom = 0;
};

// Rows and columns left out at the frame's edges, in prepared pixels. A 180 × 225 frame gets side
// 15, top 32 and bottom 12. A frame narrower than 48 columns gets a side of 4; one at most 20 rows
// tall gets a top of 3; one at most 53 rows tall gets a bottom of 3.
Margins marginsOf(int w, int h)
{
    return { w < 48 ? 4 : w / 12, h > 20 ? h / 7 : 3, h > 53 ? h / 18 : 3 };
}

// The least number of rows that both frames must still share for a shift to count.
int minimumOverlap(int h)
{
    // For 225 rows this is 56; frames under 20 rows still need 5.
    return std::max(5, h / 4);
}

bool hasFullRows(const PreparedFrame& frame, int fullHeight)
{
    // Both the height and the byte count must match, so a hand-made frame with empty `fullRows`
    // fails and `fullResolutionShift` falls back to scaling.
    return frame.fullHeight == fullHeight
        && frame.fullRows.size() == static_cast<qsizetype>(frame.width) * fullHeight;
}

// The exact number of screenshot rows the content moved. Every shift that leaves enough shared rows is
// compared over all of them and all inner columns of the full rows: lines of look-alike text make many
// shifts of the small copies score almost as well as the true one, and a scroll by no whole number of
// prepared rows blurs the true one's score, so the small copies' answer only gives the first bound. A
// shift whose sum already exceeds the best mean is dropped at once, which keeps the search short.
std::optional<int> refinedShift(
    const PreparedFrame& previous, const PreparedFrame& current, int estimate, int fullHeight)
{
    const int w = current.width;
    const double scale = static_cast<double>(fullHeight) / static_cast<double>(current.height);
    // Margins and overlap are counted in prepared rows and scaled up, rounding outward. A 720 ×
    // 900 screenshot prepares to 180 × 225, giving scale 4, top 128, bottom 48, overlap 224,
    // largest 900 − 48 − 128 − 224 = 500, and compared columns 15..164.
    const Margins margins = marginsOf(w, current.height);
    const int top = static_cast<int>(std::ceil(margins.top * scale));
    const int bottom = static_cast<int>(std::ceil(margins.bottom * scale));
    const int overlap = static_cast<int>(std::ceil(minimumOverlap(current.height) * scale));
    const int largest = fullHeight - bottom - top - overlap;
    const int left = w - 2 * margins.side > 0 ? margins.side : 0;
    const int right = w - left;
    // Too short or too narrow to keep both margins and the overlap, so no row-exact answer is
    // possible.
    if (largest < 1 || right <= left)
        return std::nullopt;
    const auto* a = reinterpret_cast<const std::uint8_t*>(previous.fullRows.constData());
    const auto* b = reinterpret_cast<const std::uint8_t*>(current.fullRows.constData());

    constexpr double unbounded = std::numeric_limits<double>::max();
    // The mean difference with the content moved up by `rows`, or `unbounded` once it must exceed `bound`.
    const auto meanDifference = [&](int rows, double bound) {
        // Row y of `current` is compared with row y + rows of `previous`, from `top` down to where
        // the shifted rows reach the bottom margin. At rows = 500 in the example that is rows
        // 128..351, exactly the 224-row overlap.
        const int endRow = fullHeight - rows - bottom;
        const double samples = static_cast<double>(endRow - top) * static_cast<double>(right - left);
        // Turning the mean bound into a sum bound lets the check after each row stop a hopeless
        // shift without dividing.
        const double limit = bound == unbounded ? unbounded : bound * samples;
        std::uint64_t sum = 0;
        for (int y = top; y < endRow; ++y) {
            const std::uint8_t* previousRow = a + static_cast<size_t>(y + rows) * static_cast<size_t>(w);
            const std::uint8_t* currentRow = b + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (int x = left; x < right; ++x)
                sum += static_cast<std::uint64_t>(std::abs(int(previousRow[x]) - int(currentRow[x])));
            if (static_cast<double>(sum) > limit)
                return unbounded;
        }
        return static_cast<double>(sum) / samples;
    };

    // The scaled estimate is scored first so that its mean bounds every other shift from the
    // start; in the example, a small-copy estimate of 30 rows starts at 120.
    const int first = std::clamp(static_cast<int>(std::lround(estimate * scale)), 1, largest);
    double bestScore = meanDifference(first, unbounded);
    int best = first;
    // Every shift from 1 to `largest` is tried; no motion (rows = 0) is judged separately below.
    for (int rows = 1; rows <= largest; ++rows) {
        if (rows == first)
            continue;
        const double score = meanDifference(rows, bestScore);
        // Equal means go to the shift nearer the estimate, so a tie between identical-looking
        // positions resolves toward what the small copies found.
        if (score < bestScore || (score == bestScore && std::abs(rows - first) < std::abs(best - first))) {
            bestScore = score;
            best = rows;
        }
    }
    // Content that moved out of reach, or changed, still has a least-bad shift; only one that explains the
    // new frame far better than no movement at all is believed.
    if (bestScore < 0.5 * meanDifference(0, unbounded))
        return best;
    // Also reached when nothing moved: identical frames give a no-motion mean of 0, which no shift
    // can beat by half.
    return std::nullopt;
}

} // namespace

std::optional<PreparedFrame> prepare(const QImage& image)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return std::nullopt;

    // Screenshots arrive as opaque 32-bit pixels; anything else is brought to premultiplied form, which is
    // the image drawn over black, as a bitmap without alpha would show it.
    QImage source = image;
    // Both accepted formats store one QRgb per pixel, which the scan-line reads below rely on.
    if (source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32_Premultiplied) {
        source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (source.isNull())
            return std::nullopt;
    }

    const int sourceWidth = source.width();
    const int sourceHeight = source.height();
    PreparedFrame frame;
    // Width is capped at 180 and the height follows the aspect ratio, truncated, so 720 × 900
    // gives 180 × 225. A screenshot narrower than 180 keeps its width, and a very wide, short one
    // that truncates to 0 rows is raised to 1.
    frame.width = std::min(sourceWidth, maximumPreparedWidth);
    frame.height = static_cast<int>(static_cast<double>(sourceHeight) / static_cast<double>(sourceWidth)
        * static_cast<double>(frame.width));
    if (frame.height <= 0)
        frame.height = 1;

    const qsizetype byteCount = static_cast<qsizetype>(frame.width) * frame.height;
    // Both buffers are left uninitialized because the loop below writes every byte; a buffer whose
    // size is not the one asked for ends the call with nothing.
    frame.pixels = QByteArray(byteCount, Qt::Uninitialized);
    if (frame.pixels.size() != byteCount)
        return std::nullopt;
    const qsizetype fullByteCount = static_cast<qsizetype>(frame.width) * sourceHeight;
    frame.fullRows = QByteArray(fullByteCount, Qt::Uninitialized);
    if (frame.fullRows.size() != fullByteCount)
        return std::nullopt;
    frame.fullHeight = sourceHeight;

    // Column bins are shared by both copies, so column c of a full row and column c of the small
    // copy cover the same source pixels.
    const std::vector<int> columns = binStarts(sourceWidth, frame.width);
    const std::vector<int> rows = binStarts(sourceHeight, frame.height);
    std::vector<std::uint64_t> sums(static_cast<size_t>(frame.width));
    auto* out = reinterpret_cast<std::uint8_t*>(frame.pixels.data());
    auto* fullOut = reinterpret_cast<std::uint8_t*>(frame.fullRows.data());

    // Each prepared row walks the source lines of its bin. Every line yields one full-resolution
    // row directly, and its per-column sums also accumulate into the prepared row, so the
    // screenshot is read only once.
    for (int row = 0; row < frame.height; ++row) {
        std::fill(sums.begin(), sums.end(), 0);
        const int firstLine = rows[static_cast<size_t>(row)];
        const int endLine = rows[static_cast<size_t>(row) + 1];
        for (int line = firstLine; line < endLine; ++line) {
            const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(line));
            std::uint8_t* fullRow = fullOut + static_cast<size_t>(line) * static_cast<size_t>(frame.width);
            for (int column = 0; column < frame.width; ++column) {
                std::uint32_t sum = 0;
                const int start = columns[static_cast<size_t>(column)];
                const int end = columns[static_cast<size_t>(column) + 1];
                for (int x = start; x < end; ++x)
                    sum += weightedGray(pixels[x]);
                sums[static_cast<size_t>(column)] += sum;
                const std::uint32_t divisor = static_cast<std::uint32_t>(end - start) * 32;
                // Rounded to nearest: with a 4-pixel column bin the divisor is 128, and a sum of
                // 25664 gives (25664 + 64) / 128 = 201.
                fullRow[column] = static_cast<std::uint8_t>((sum + divisor / 2) / divisor);
            }
        }
        const std::uint64_t lineCount = static_cast<std::uint64_t>(endLine - firstLine);
        for (int column = 0; column < frame.width; ++column) {
            // The prepared cell averages every source pixel of its lines × columns box, so a 4 × 4
            // box divides by 16 × 32 = 512.
            const std::uint64_t count = lineCount
                * static_cast<std::uint64_t>(
                    columns[static_cast<size_t>(column) + 1] - columns[static_cast<size_t>(column)]);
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

    // Shifts up to 82 % of the height are offered, but the overlap test cuts this further: for 225
    // rows (top 32, bottom 12, overlap 56) only shifts 0..125 keep 56 compared rows.
    int largestShift = static_cast<int>(static_cast<double>(h) * 0.82);
    if (largestShift <= 0)
        largestShift = 1;
    const Margins margins = marginsOf(w, h);
    const int overlap = minimumOverlap(h);

    // Every third column inside the side margins and every third row are sampled. A frame too
    // narrow to leave any column makes every count 0, so every shift is skipped and the result is
    // nothing.
    std::vector<int> sampledColumns;
    for (int x = margins.side; x < w - margins.side; x += 3)
        sampledColumns.push_back(x);

    const auto* a = reinterpret_cast<const std::uint8_t*>(previous.pixels.constData());
    const auto* b = reinterpret_cast<const std::uint8_t*>(current.pixels.constData());

    double bestScore = std::numeric_limits<double>::max();
    int bestShift = 0;
    for (int shift = 0; shift <= largestShift; ++shift) {
        // Rows run from the top margin down to where the previous frame's shifted rows meet its
        // bottom margin; the min keeps the first row inside the frame at large shifts.
        const int firstRow = h - shift - 1 < 0 ? 0 : std::min(h - shift - 1, margins.top);
        const int endRow = h - shift - margins.bottom;
        if (endRow - firstRow < overlap)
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
        // The strict comparison keeps the smallest shift among equal scores, so a still frame
        // scores 0 at shift 0 and returns 0.
        if (score < bestScore) {
            bestScore = score;
            bestShift = shift;
        }
    }
    // A best mean difference of 58 gray levels or more counts as no shift fitting.
    if (bestScore < 58.0)
        return bestShift;
    return std::nullopt;
}

std::optional<int> fullResolutionShift(
    const PreparedFrame& previous, const PreparedFrame& current, int fullHeight)
{
    const std::optional<int> shift = verticalOffset(previous, current);
    // The small-copy estimate gates everything: without it no full-row search runs, even when both
    // frames carry full rows.
    if (!shift || *shift < 2 || fullHeight < 1)
        return std::nullopt;
    if (hasFullRows(previous, fullHeight) && hasFullRows(current, fullHeight))
        return refinedShift(previous, current, *shift, fullHeight);

    // Without full rows, the prepared shift is scaled to screenshot rows, so 30 of 225 prepared
    // rows in a 900-row screenshot gives 120.
    const long rows = roundedHalfAway(static_cast<double>(fullHeight)
        * (static_cast<double>(*shift) / static_cast<double>(previous.height)));
    // The result must leave at least one old row and add at least one new one.
    if (rows > 0 && rows < fullHeight)
        return static_cast<int>(rows);
    return std::nullopt;
}

QImage thumbnail(const QImage& existing, const QImage& strip, int totalHeight)
{
    if (strip.isNull() || strip.width() < 1 || totalHeight < 1)
        return existing;
    // The preview is at most 1024 rows tall and 210 columns wide, and is never enlarged. A
    // 1050-wide strip with totalHeight 6000 gets scale 1024 / 6000, which gives a 179 × 1024
    // preview.
    const double scale = std::min({ 1024.0 / totalHeight, 210.0 / strip.width(), 1.0 });
    const int previewWidth = std::max<long>(1, roundedHalfAway(strip.width() * scale));
    const int previewHeight = std::max<long>(1, roundedHalfAway(scale * totalHeight));

    QImage preview(previewWidth, previewHeight, QImage::Format_RGB32);
    if (preview.isNull())
        return existing;
    preview.fill(Qt::black);

    // The strip takes its proportional, fractional share at the bottom: 600 of 6000 rows becomes
    // 102.4 preview rows, and the old preview is squeezed into the remaining 921.6.
    const double stripHeight = static_cast<double>(strip.height()) * previewHeight / totalHeight;
    QPainter painter(&preview);
    // The previous preview is rescaled on every call, here by nearest pixel rather than filtered.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (!existing.isNull())
        painter.drawImage(QRectF(0, 0, previewWidth, previewHeight - stripHeight), existing);
    painter.drawImage(QRectF(0, previewHeight - stripHeight, previewWidth, stripHeight), strip);
    painter.end();
    return preview;
}

} // namespace glimplet::ScrollingStitcher
