/*
 * Moves each side of a selection onto a strong straight brightness edge nearby, in a greyscale
 * copy of a display's picture. Each side is judged on its own: every candidate line within the
 * radius is scored by the brightness steps across it at sampled places along the side.
 * makeSnapRaster builds the row-major grey buffer that the search reads.
 */
#include "capture/overlays/area/CaptureSnapRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace glimplet {

namespace {

// A step of 16 or more counts as crossing an edge, and each step adds at most 80 to a score, so a
// few extreme pixels cannot carry a line. Sides under 12 pixels are not judged.
constexpr int kMinimumStep = 16;
constexpr int kStepCap = 80;
constexpr int kSmallestSide = 12;

// The places along a side where the lines across it are read: its middle three quarters, every place when
// there are few, else about 37 of them evenly spread.
std::vector<int> samplePlaces(int from, int to, int limit)
{
    // An eighth is skipped at each end and the range is clamped to the raster. For example, from 0
    // to 40 with a larger limit: the inset is 5, and every place from 5 to 34 is used, since the
    // span is under 36.
    const int inset = (to - from) / 8;
    const int first = std::max(from + inset, 0);
    const int last = std::min(to - inset - 1, limit - 1);
    std::vector<int> places;
    if (first > last)
        return places;
    const int step = last - first < 36 ? 1 : (last - first) / 36;
    for (int place = first; place <= last; place += step)
        places.push_back(place);
    return places;
}

} // namespace

std::optional<QRect> CaptureSnapRaster::snappedRect(const QRectF& rect, int radius) const
{
    // The edges are rounded to whole raster pixels. Right and bottom are exclusive coordinates.
    const int left = int(std::lround(rect.left()));
    const int right = int(std::lround(rect.left() + rect.width()));
    const int top = int(std::lround(rect.top()));
    const int bottom = int(std::lround(rect.top() + rect.height()));
    if (radius <= 0 || right - left < kSmallestSide || bottom - top < kSmallestSide)
        return std::nullopt;
    // A buffer shorter than width × height is refused, because at() indexes the vector without
    // bounds checks.
    if (width <= 0 || height <= 0 || luminance.size() < std::size_t(width) * std::size_t(height))
        return std::nullopt;

    // Left and right edges are read along sampled rows; top and bottom edges along sampled
    // columns.
    const std::vector<int> rows = samplePlaces(top, bottom, height);
    const std::vector<int> columns = samplePlaces(left, right, width);

    // An edge at coordinate c lies between lines c − 1 and c, so the step across it compares those two.
    const auto bestEdge = [&](int edge, bool acrossColumns) {
        const std::vector<int>& samples = acrossColumns ? rows : columns;
        if (samples.empty())
            return edge;
        const int n = int(samples.size());
        const int limit = acrossColumns ? width : height;
        // Candidate lines start at 1, so that line − 1 stays inside the raster, and they end at
        // limit − 1.
        const int from = std::max(1, edge - radius);
        const int to = std::min(edge + radius, limit - 1);
        int best = edge;
        double bestScore = 0;
        for (int line = from; line <= to; ++line) {
            int rising = 0;
            int falling = 0;
            double sum = 0;
            for (int sample : samples) {
                const int step = acrossColumns ? at(line, sample) - at(line - 1, sample)
                                               : at(sample, line) - at(sample, line - 1);
                if (step >= kMinimumStep)
                    ++rising;
                else if (step <= -kMinimumStep)
                    ++falling;
                sum += std::min(std::abs(step), kStepCap);
            }
            // A line qualifies only when at least three fifths of the samples step the same way by
            // 16 or more. For example, with 30 samples, 18 must rise or 18 must fall.
            if (5 * std::max(rising, falling) < 3 * n)
                continue;
            // The score is the mean capped step minus 1.25 for each pixel of distance, so a near
            // edge can beat a slightly stronger far one. A score has to exceed 0, so the edge
            // stays where it was when no line qualifies.
            const double score = sum / n - 1.25 * std::abs(line - edge);
            if (score > bestScore) {
                bestScore = score;
                best = line;
            }
        }
        return best;
    };

    const int newLeft = bestEdge(left, true);
    const int newRight = bestEdge(right, true);
    const int newTop = bestEdge(top, false);
    const int newBottom = bestEdge(bottom, false);
    // Snapped edges may cross; the width and height then come out negative, and the size check
    // below rejects them.
    const QRect snapped(newLeft, newTop, newRight - newLeft, newBottom - newTop);
    if (snapped.width() < kSmallestSide || snapped.height() < kSmallestSide)
        return std::nullopt;
    // A rectangle that did not move gives no suggestion.
    if (snapped.x() == rect.x() && snapped.y() == rect.y() && snapped.width() == rect.width()
        && snapped.height() == rect.height())
        return std::nullopt;
    return snapped;
}

std::optional<CaptureSnapRaster> makeSnapRaster(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    if (gray.isNull())
        return std::nullopt;
    CaptureSnapRaster raster;
    raster.width = gray.width();
    raster.height = gray.height();
    raster.luminance.resize(std::size_t(raster.width) * std::size_t(raster.height));
    // Grayscale8 scan lines are padded to 32-bit boundaries, so the rows are copied one at a time,
    // width bytes each.
    for (int y = 0; y < raster.height; ++y)
        std::memcpy(raster.luminance.data() + std::size_t(y) * std::size_t(raster.width),
            gray.constScanLine(y), std::size_t(raster.width));
    return raster;
}

} // namespace glimplet
