#pragma once

#include "characters/service/CharacterPackState.h"

#include <QImage>
#include <QString>
#include <optional>

namespace glimplet {

class EditorDocument;

// The name of a pose sticker: the character's name ("My character" when it has none; an empty name stays
// empty), " · ", then the pose name as stored.
QString characterPoseStickerName(const std::optional<QString>& characterName, const QString& pose);

// Puts one pose of a saved character on the page as a sticker: PNG bytes of the image, the character's id
// as its source, placed by the tray's cascade (0.5 + 0.035 × (stickers mod 5) on both axes, 0.18 of the
// canvas), appended above every sticker and selected. An image that cannot be encoded adds nothing and
// leaves the selection as it was; returns whether a sticker was added.
bool addCharacterPoseSticker(EditorDocument& document, const QString& pose, const QImage& image,
    const CharacterPackVersion& character);

} // namespace glimplet
