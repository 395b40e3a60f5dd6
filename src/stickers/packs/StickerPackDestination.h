#pragma once

#include "platform/json/RawEnum.h"

#include <QString>
#include <optional>

namespace glimplet {

// The application a pack's files are prepared for, in the order the studio's picker lists them.
enum class StickerPackDestination { general, messages, telegram, whatsApp };

template <> struct RawValues<StickerPackDestination> {
    static constexpr RawCase<StickerPackDestination> table[] = {
        { StickerPackDestination::general, "general" },
        { StickerPackDestination::messages, "messages" },
        { StickerPackDestination::telegram, "telegram" },
        { StickerPackDestination::whatsApp, "whatsApp" },
    };
};

namespace StickerPackDestinations {

QString title(StickerPackDestination destination);
// The line under the picker that says what the saved files are good for.
QString helpText(StickerPackDestination destination);
// Side of each exported sticker in pixels.
int stickerPixels(StickerPackDestination destination);
// Most bytes one sticker's PNG may have; nothing when any size goes.
std::optional<qint64> byteLimit(StickerPackDestination destination);
// The whole text of the import instructions written beside the stickers.
QString importText(StickerPackDestination destination, const QString& telegramStickersAddress);

} // namespace StickerPackDestinations

} // namespace glimplet
