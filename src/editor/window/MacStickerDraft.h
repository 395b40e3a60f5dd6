#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace glimplet {

// What the sticker tray hands to the editor for one pick: the sticker's name, an emoji's symbol (empty for
// an image sticker) and the bytes of an image file in that file's own format (none for an emoji).
struct MacStickerDraft {
    QString name;
    QString text;
    std::optional<QByteArray> imageData;
    friend bool operator==(const MacStickerDraft&, const MacStickerDraft&) = default;
};

} // namespace glimplet
