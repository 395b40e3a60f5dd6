/*
 * Default text reading for any pasteboard: the first item holding plain text wins, decoded as
 * UTF-8.
 */
#include "platform/pasteboard/Pasteboard.h"

namespace glimplet {

std::optional<QString> Pasteboard::string() const
{
    for (const PasteboardItem& item : items()) {
        if (item.has(PasteboardType::plainText))
            return QString::fromUtf8(item.data(PasteboardType::plainText));
    }
    return std::nullopt;
}

} // namespace glimplet
