#include "platform/vision/TextBands.h"

#include <algorithm>
#include <cmath>

namespace glimplet {

TextBands TextBands::forImage(QSize size)
{
    TextBands result;
    if (size.isEmpty())
        return result;
    const int bandHeight = std::max(minimumBandHeight, int(std::lround(size.width() * 9.0 / 16.0)));
    const int overlap = bandHeight / overlapDivisor;
    if (size.height() <= bandHeight + overlap) {
        result.bands = { Band { 0, size.height() } };
        result.referenceHeight = size.height();
        return result;
    }
    // As few bands as keep the overlap, spread evenly from the top edge to the bottom edge.
    const int step = bandHeight - overlap;
    const int count = (size.height() - overlap + step - 1) / step;
    const double spacing = double(size.height() - bandHeight) / (count - 1);
    for (int i = 0; i < count; ++i)
        result.bands.append(Band { int(std::lround(i * spacing)), bandHeight });
    result.referenceHeight = bandHeight;
    return result;
}

} // namespace glimplet
