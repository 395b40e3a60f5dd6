#pragma once

#include "platform/pasteboard/PasteboardItem.h"

#include <QImage>
#include <optional>

namespace glimplet {

// The one shared way to copy a still image: a single item carrying PNG, then TIFF, both of the same
// bitmap. Nothing when the image cannot be encoded; callers then leave the pasteboard untouched.
std::optional<PasteboardItem> makePasteboardItem(const QImage& image, qreal backingScale = 1);

} // namespace glimplet
