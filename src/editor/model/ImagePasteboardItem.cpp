/*
 * Hands the shared still-image copy to PasteboardItem::image, passing the backing scale unchanged.
 */
#include "editor/model/ImagePasteboardItem.h"

namespace glimplet {

std::optional<PasteboardItem> makePasteboardItem(const QImage& image, qreal backingScale)
{
    return PasteboardItem::image(image, backingScale);
}

} // namespace glimplet
