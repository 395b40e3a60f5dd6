/*
 * Turns one pose image into a sticker layer: encodes it as PNG, names it after the character and
 * the pose, and hands it to the document to place.
 */
#include "stickers/characters/CharacterPoseSticker.h"

#include "editor/model/EditorDocument.h"

#include <QBuffer>
#include <QImageWriter>

namespace glimplet {

QString characterPoseStickerName(const std::optional<QString>& characterName, const QString& pose)
{
    // Only a missing name gets the fallback: nullopt and "Wave" give "My character · Wave", while
    // "" gives " · Wave".
    return characterName.value_or(QStringLiteral("My character")) + QStringLiteral(" · ") + pose;
}

bool addCharacterPoseSticker(
    EditorDocument& document, const QString& pose, const QImage& image, const CharacterPackVersion& character)
{
    if (image.isNull())
        return false;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Returns before touching the document when encoding fails or writes no bytes.
    if (!writer.write(image) || png.isEmpty())
        return false;
    StickerLayer sticker;
    sticker.id = QUuid::createUuid();
    sticker.name = characterPoseStickerName(character.name, pose);
    sticker.text = QString();
    sticker.imageData = png;
    sticker.sourceCharacterID = character.id;
    document.placeSticker(sticker);
    return true;
}

} // namespace glimplet
