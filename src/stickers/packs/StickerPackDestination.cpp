/*
 * Answers, for each of the four destinations, the picker's title and help line, the exported
 * sticker's side in pixels, the per-PNG byte limit and the import instructions. Every function
 * switches over all four enumerators, so the value after a switch is returned only for a value
 * outside them; stickerPixels then falls back to the general size. The export code reads these
 * answers: the title goes into the export folder's name and into size errors, and the import text
 * becomes the read-me file.
 */
#include "stickers/packs/StickerPackDestination.h"

namespace glimplet::StickerPackDestinations {

QString title(StickerPackDestination destination)
{
    switch (destination) {
    case StickerPackDestination::general:
        return QStringLiteral("Any app");
    case StickerPackDestination::messages:
        return QStringLiteral("Apple Messages");
    case StickerPackDestination::telegram:
        return QStringLiteral("Telegram");
    case StickerPackDestination::whatsApp:
        return QStringLiteral("WhatsApp");
    }
    return {};
}

QString helpText(StickerPackDestination destination)
{
    switch (destination) {
    case StickerPackDestination::general:
        return QStringLiteral("Share one sticker now, or save transparent PNGs for other apps.");
    case StickerPackDestination::messages:
        return QStringLiteral(
            "Saves assets for an iPhone/iPad Messages sticker extension; this computer export "
            "does not install an extension.");
    case StickerPackDestination::telegram:
        return QStringLiteral(
            "Save 512 px PNGs, then add them to a set in Telegram\u2019s @Stickers importer.");
    case StickerPackDestination::whatsApp:
        return QStringLiteral(
            "Save 512 px assets for transfer to a phone. WhatsApp pack installation must happen "
            "from an iPhone or Android app.");
    }
    return {};
}

// The general 640 equals the 320-point square rendered at scale 2, the size mascot drafts are
// rendered at; the other destinations get renders of the same artwork at their own smaller sides.
int stickerPixels(StickerPackDestination destination)
{
    switch (destination) {
    case StickerPackDestination::general:
        return 640;
    case StickerPackDestination::messages:
        return 408;
    case StickerPackDestination::telegram:
    case StickerPackDestination::whatsApp:
        return 512;
    }
    return 640;
}

// Limits are decimal byte counts, and a PNG of exactly the limit passes because the export rejects
// only sizes above it; its error message divides by 1000, so 512,000 reads as 512 KB.
std::optional<qint64> byteLimit(StickerPackDestination destination)
{
    switch (destination) {
    case StickerPackDestination::messages:
        return 500'000;
    case StickerPackDestination::telegram:
        return 512'000;
    case StickerPackDestination::general:
    case StickerPackDestination::whatsApp:
        break;
    }
    return std::nullopt;
}

// Each text ends in a newline and is saved as UTF-8 beside the stickers; the telegram text puts
// the given address inside the parentheses, and the telegram and whatsApp texts name the metadata
// files the export writes for those destinations.
QString importText(StickerPackDestination destination, const QString& telegramStickersAddress)
{
    switch (destination) {
    case StickerPackDestination::general:
        return QStringLiteral(
            "Glimplet saved transparent PNG stickers. Drag an individual PNG into a chat or "
            "document, or use Share this sticker in the app. Saving a folder does not install a "
            "sticker pack into another app.\n");
    case StickerPackDestination::messages:
        return QStringLiteral("These 408 px PNGs are assets for an iPhone/iPad Messages sticker extension. A "
                              "computer folder cannot install that extension into Messages. You can share "
                              "individual stickers directly from Glimplet.\n");
    case StickerPackDestination::telegram:
        return QStringLiteral("Open Telegram's @Stickers mini app (") + telegramStickersAddress
            + QStringLiteral("), create or choose a set, then upload these transparent PNGs in order. "
                             "emoji-map.json suggests emoji tags.\n");
    case StickerPackDestination::whatsApp:
        return QStringLiteral(
            "WhatsApp does not install sticker packs from a computer folder. Transfer these "
            "512 px PNG assets to an iPhone or Android phone and import them with a compatible "
            "sticker-maker app. The phone app must convert them to WhatsApp's sticker format and "
            "ask you to add the pack. sticker_packs.wasticker is source metadata, not an "
            "installer.\n");
    }
    return {};
}

} // namespace glimplet::StickerPackDestinations
