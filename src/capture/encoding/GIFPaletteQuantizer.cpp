/*
 * Reduces 32-bit pixels to a palette of at most 256 entries and one index per pixel. A first pass
 * over runs of equal pixels builds a histogram of 15-bit colours and collects the exact colours
 * while there are at most 256 of them. If the exact colours fit, they become the palette in sorted
 * order. Otherwise median cut over the histogram bins builds the palette from box means, and each
 * bin maps to its nearest entry. Transparency, when present, takes one extra entry after the
 * colours, and a second pass over runs writes the indices.
 */
#include "capture/encoding/GIFPaletteQuantizer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace glimplet {

namespace {

// 32768 bins, one for each triple of 5-bit red, green and blue values.
constexpr int binCount = 1 << 15;

inline std::uint32_t binOf(std::uint32_t pixel)
{
    // Keeps the top 5 bits of each channel: 0xFF8040 gives red 31, green 16 and blue 8, so bin
    // 31·1024 + 16·32 + 8 = 32264.
    return ((pixel >> 9) & 0x7C00) | ((pixel >> 6) & 0x03E0) | ((pixel >> 3) & 0x001F);
}

inline int channelOfBin(std::uint32_t bin, int axis)
{
    // Axis 0 is red, 1 green and 2 blue, read from bits 10–14, 5–9 and 0–4 of the bin.
    return static_cast<int>((bin >> (10 - 5 * axis)) & 31);
}

inline bool isTransparent(std::uint32_t pixel, bool opaque)
{
    // With `opaque` nothing is transparent; otherwise only alpha exactly 0 is, and any other alpha
    // keeps its colour.
    return !opaque && (pixel >> 24) == 0;
}

struct Histogram {
    // Per bin, the pixel count and the sums of the full 8-bit channels, so bin and box means keep
    // precision beyond 5 bits.
    std::vector<std::uint64_t> count = std::vector<std::uint64_t>(binCount);
    std::vector<std::uint64_t> red = std::vector<std::uint64_t>(binCount);
    std::vector<std::uint64_t> green = std::vector<std::uint64_t>(binCount);
    std::vector<std::uint64_t> blue = std::vector<std::uint64_t>(binCount);

    // `times` is a run length, so one call accounts for a whole run.
    void add(std::uint32_t pixel, std::uint64_t times)
    {
        const std::uint32_t bin = binOf(pixel);
        count[bin] += times;
        red[bin] += ((pixel >> 16) & 0xFF) * times;
        green[bin] += ((pixel >> 8) & 0xFF) * times;
        blue[bin] += (pixel & 0xFF) * times;
    }
};

// The distinct colours of an image, as long as there are at most 256 of them.
class ExactColours {
public:
    bool overflowed() const { return m_overflowed; }
    size_t size() const { return m_colours.size(); }
    const std::vector<std::uint32_t>& colours() const { return m_colours; }

    void add(std::uint32_t colour)
    {
        if (m_overflowed)
            return;
        size_t slot = hash(colour);
        while (m_slots[slot] != empty) {
            if (m_slots[slot] == colour)
                return;
            slot = (slot + 1) & (slotCount - 1);
        }
        // Checked only after the probe misses, so colours already present never trigger overflow
        // even when 256 are stored.
        if (m_colours.size() == 256) {
            m_overflowed = true;
            return;
        }
        m_slots[slot] = colour;
        m_colours.push_back(colour);
    }

    // Sorted colours make equal colour sets give equal tables, frame after frame.
    void sort()
    {
        // Sorting reorders only m_colours; the slots keep their colours, and each slot's m_indices
        // entry gets that colour's position in the sorted list.
        std::sort(m_colours.begin(), m_colours.end());
        for (size_t i = 0; i < m_colours.size(); ++i) {
            size_t slot = hash(m_colours[i]);
            while (m_slots[slot] != m_colours[i])
                slot = (slot + 1) & (slotCount - 1);
            m_indices[slot] = static_cast<std::uint8_t>(i);
        }
    }

    std::uint8_t indexOf(std::uint32_t colour) const
    {
        size_t slot = hash(colour);
        while (m_slots[slot] != colour)
            slot = (slot + 1) & (slotCount - 1);
        return m_indices[slot];
    }

private:
    // 1024 slots for at most 256 colours keep the table no more than a quarter full, so a probe
    // always reaches an empty slot.
    static constexpr size_t slotCount = 1024;
    static constexpr std::uint32_t empty = 0xFFFFFFFF; // never a 24-bit colour
    // Multiplies with 32-bit wraparound and keeps the top 10 bits of the product, giving an index
    // from 0 to 1023 to match slotCount.
    static size_t hash(std::uint32_t colour) { return (colour * 2654435761u) >> 22; }

    std::vector<std::uint32_t> m_slots = std::vector<std::uint32_t>(slotCount, empty);
    std::vector<std::uint8_t> m_indices = std::vector<std::uint8_t>(slotCount);
    std::vector<std::uint32_t> m_colours;
    bool m_overflowed = false;
};

// Finds the nearest palette entry quickly: entries sorted by green, searched outward from the closest
// green until the green distance alone rules out the rest.
class NearestEntry {
public:
    // Holds `palette` by reference, so the palette must outlive this object; m_order lists entry
    // numbers sorted by green.
    explicit NearestEntry(const std::vector<std::array<std::uint8_t, 3>>& palette)
        : m_palette(palette)
    {
        m_order.resize(palette.size());
        for (size_t i = 0; i < palette.size(); ++i)
            m_order[i] = static_cast<std::uint8_t>(i);
        std::sort(m_order.begin(), m_order.end(),
            [&](std::uint8_t a, std::uint8_t b) { return palette[a][1] < palette[b][1]; });
    }

    std::uint8_t find(int red, int green, int blue) const
    {
        // `start` is the first entry whose green is not below the target; the search walks up from
        // it and down from the entry before it.
        const auto start = std::lower_bound(m_order.begin(), m_order.end(), green,
            [&](std::uint8_t entry, int value) { return m_palette[entry][1] < value; });
        int best = INT32_MAX;
        // The default is returned only when the palette is empty.
        std::uint8_t bestEntry = m_order.empty() ? 0 : m_order.front();
        const auto consider = [&](std::uint8_t entry) {
            const auto& colour = m_palette[entry];
            const int dr = colour[0] - red, dg = colour[1] - green, db = colour[2] - blue;
            // Squared distance weighted ×2 red, ×4 green and ×1 blue: entry (10,20,30) against
            // colour (12,20,27) scores 2·4 + 0 + 9 = 17.
            const int distance = 2 * dr * dr + 4 * dg * dg + db * db;
            if (distance < best) {
                best = distance;
                bestEntry = entry;
            }
        };
        auto up = start;
        auto down = start;
        bool more = true;
        // Alternates one step up and one step down until both directions have stopped.
        while (more) {
            more = false;
            if (up != m_order.end()) {
                const int dg = m_palette[*up][1] - green;
                // 4·dg² alone is a lower bound on the distance, and dg only grows going further in
                // the order. Once it reaches `best`, nothing further in that direction can win, so
                // that direction stops.
                if (4 * dg * dg < best) {
                    consider(*up);
                    ++up;
                    more = true;
                } else {
                    up = m_order.end();
                }
            }
            if (down != m_order.begin()) {
                const int dg = green - m_palette[*(down - 1)][1];
                if (4 * dg * dg < best) {
                    --down;
                    consider(*down);
                    more = true;
                } else {
                    down = m_order.begin();
                }
            }
        }
        return bestEntry;
    }

private:
    const std::vector<std::array<std::uint8_t, 3>>& m_palette;
    std::vector<std::uint8_t> m_order;
};

struct Box {
    // [begin, end) is a range of `bins`; `pixels` is the box's pixel total, and `axis` is its
    // widest channel with `range` that channel's extent in 5-bit units.
    size_t begin = 0;
    size_t end = 0;
    std::uint64_t pixels = 0;
    int axis = 0;
    int range = 0;
};

// Totals the box's pixels and finds the minimum and maximum 5-bit value of each channel over its
// bins; the widest channel becomes the split axis.
void measure(Box& box, const std::vector<std::uint32_t>& bins, const Histogram& histogram)
{
    std::array<int, 3> low { 31, 31, 31 };
    std::array<int, 3> high { 0, 0, 0 };
    box.pixels = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
        box.pixels += histogram.count[bins[i]];
        for (int axis = 0; axis < 3; ++axis) {
            const int value = channelOfBin(bins[i], axis);
            low[static_cast<size_t>(axis)] = std::min(low[static_cast<size_t>(axis)], value);
            high[static_cast<size_t>(axis)] = std::max(high[static_cast<size_t>(axis)], value);
        }
    }
    // Starting at −1 means axis 0 is always taken first. A later axis replaces it only when wider,
    // or for green when equal, so red beats blue on ties.
    box.range = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const int range = high[static_cast<size_t>(axis)] - low[static_cast<size_t>(axis)];
        // Green first on ties: the eye tells green steps apart best.
        if (range > box.range || (range == box.range && axis == 1)) {
            box.range = range;
            box.axis = axis;
        }
    }
}

// Median cut: split the box whose pixels spread widest until the palette is full or nothing splits.
std::vector<Box> medianCut(std::vector<std::uint32_t>& bins, const Histogram& histogram, size_t maximum)
{
    // Starts with a single box holding every bin.
    std::vector<Box> boxes { Box { 0, bins.size() } };
    measure(boxes.front(), bins, histogram);
    while (boxes.size() < maximum) {
        size_t chosen = boxes.size();
        double bestPriority = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& box = boxes[i];
            // Priority is range × pixels, so a box that is both wide in colour and heavily used
            // splits first; a box with one bin or zero range never splits.
            const double priority = static_cast<double>(box.range) * static_cast<double>(box.pixels);
            if (box.range > 0 && box.end - box.begin > 1 && priority > bestPriority) {
                bestPriority = priority;
                chosen = i;
            }
        }
        // No box can split, so the palette ends up smaller than `maximum`.
        if (chosen == boxes.size())
            break;
        Box box = boxes[chosen];
        const auto first = bins.begin() + static_cast<std::ptrdiff_t>(box.begin);
        const auto last = bins.begin() + static_cast<std::ptrdiff_t>(box.end);
        // Channel values have 5 bits: a counting sort orders the bins in two passes.
        std::array<size_t, 33> starts {};
        for (auto bin = first; bin != last; ++bin)
            ++starts[static_cast<size_t>(channelOfBin(*bin, box.axis)) + 1];
        for (size_t i = 1; i < starts.size(); ++i)
            starts[i] += starts[i - 1];
        std::vector<std::uint32_t> sorted(box.end - box.begin);
        for (auto bin = first; bin != last; ++bin)
            sorted[starts[static_cast<size_t>(channelOfBin(*bin, box.axis))]++] = *bin;
        std::copy(sorted.begin(), sorted.end(), first);
        std::uint64_t running = 0;
        size_t split = box.begin + 1;
        // Splits after the bin where the running count first reaches half the box's pixels, but
        // never after the last bin, so both halves keep at least one bin: counts 10, 1, 1 (total
        // 12) split after the first bin.
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            running += histogram.count[bins[i]];
            split = i + 1;
            if (running * 2 >= box.pixels)
                break;
        }
        Box lower { box.begin, split };
        Box upper { split, box.end };
        measure(lower, bins, histogram);
        measure(upper, bins, histogram);
        // The lower half replaces the chosen box and the upper half is appended.
        boxes[chosen] = lower;
        boxes.push_back(upper);
    }
    return boxes;
}

std::uint8_t mean(std::uint64_t sum, std::uint64_t count)
{
    // A rounded mean; count is never zero here, because only bins with pixels are used and every
    // box holds at least one of them.
    return static_cast<std::uint8_t>((sum + count / 2) / count);
}

} // namespace

GIFPaletteQuantizer::Result GIFPaletteQuantizer::quantize(
    const std::uint32_t* pixels, size_t count, bool opaque)
{
    Histogram histogram;
    ExactColours exact;
    bool anyTransparent = false;
    // Screen content comes in runs of one colour; each run costs one histogram update.
    for (size_t i = 0; i < count;) {
        const std::uint32_t pixel = pixels[i];
        size_t end = i + 1;
        while (end < count && pixels[end] == pixel)
            ++end;
        if (isTransparent(pixel, opaque)) {
            anyTransparent = true;
        } else {
            histogram.add(pixel, end - i);
            // Exact colours ignore alpha, so pixels that differ only in a non-zero alpha share one
            // entry.
            exact.add(pixel & 0xFFFFFF);
        }
        i = end;
    }

    // One index is held back for transparency when any pixel is transparent.
    const size_t maximumColours = anyTransparent ? 255 : 256;
    // The exact colours must fit: 256 distinct colours plus a transparent pixel go to median cut.
    const bool keepExactColours = !exact.overflowed() && exact.size() <= maximumColours;
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::vector<std::uint8_t> lookup;
    if (keepExactColours) {
        // Sorting makes the palette order and the indices depend only on the set of colours.
        exact.sort();
        for (const std::uint32_t colour : exact.colours())
            palette.push_back({ static_cast<std::uint8_t>(colour >> 16),
                static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour) });
    } else {
        std::vector<std::uint32_t> bins;
        // Collects the bins that hold pixels, in ascending bin order.
        for (std::uint32_t bin = 0; bin < binCount; ++bin)
            if (histogram.count[bin] != 0)
                bins.push_back(bin);
        // Each box's entry is the pixel-weighted mean of its bins' full 8-bit colours.
        for (const Box& box : medianCut(bins, histogram, maximumColours)) {
            std::uint64_t red = 0, green = 0, blue = 0, pixelsInBox = 0;
            for (size_t i = box.begin; i < box.end; ++i) {
                red += histogram.red[bins[i]];
                green += histogram.green[bins[i]];
                blue += histogram.blue[bins[i]];
                pixelsInBox += histogram.count[bins[i]];
            }
            palette.push_back({ mean(red, pixelsInBox), mean(green, pixelsInBox), mean(blue, pixelsInBox) });
        }
        // Each bin takes the entry nearest to its own mean colour, which may lie in a neighbouring box.
        lookup.resize(binCount);
        const NearestEntry nearest(palette);
        for (const std::uint32_t bin : bins) {
            const std::uint64_t n = histogram.count[bin];
            lookup[bin] = nearest.find(
                mean(histogram.red[bin], n), mean(histogram.green[bin], n), mean(histogram.blue[bin], n));
        }
    }

    Result result;
    const size_t used = palette.size() + (anyTransparent ? 1 : 0);
    // entryCount is the smallest power of two, at least 2, that holds the colours plus
    // transparency: 5 colours and a transparent pixel need 6, giving 8, with unused entries left
    // as zeros.
    result.entryCount = 2;
    while (static_cast<size_t>(result.entryCount) < used)
        result.entryCount *= 2;
    result.colors.assign(static_cast<size_t>(result.entryCount) * 3, 0);
    for (size_t i = 0; i < palette.size(); ++i)
        std::copy(
            palette[i].begin(), palette[i].end(), result.colors.begin() + static_cast<std::ptrdiff_t>(i * 3));
    if (anyTransparent)
        result.transparentIndex = static_cast<std::uint8_t>(palette.size());

    result.indices.resize(count);
    std::uint8_t* out = result.indices.data();
    // Used only for transparent pixels, so the fallback 0 never reaches the output.
    const std::uint8_t transparent = result.transparentIndex.value_or(0);
    for (size_t i = 0; i < count;) {
        const std::uint32_t pixel = pixels[i];
        size_t end = i + 1;
        while (end < count && pixels[end] == pixel)
            ++end;
        std::uint8_t index = transparent;
        if (!isTransparent(pixel, opaque))
            index = keepExactColours ? exact.indexOf(pixel & 0xFFFFFF) : lookup[binOf(pixel)];
        // A whole run of equal pixels gets its index in one fill.
        std::fill(out + i, out + end, index);
        i = end;
    }
    return result;
}

} // namespace glimplet
