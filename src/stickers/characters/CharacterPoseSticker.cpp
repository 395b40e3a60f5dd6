#include "stickers/characters/CharacterPoseSticker.h"

#include "editor/model/EditorDocument.h"

#include <QBuffer>
#include <QImageWriter>

namespace glimplet {

QString characterPoseStickerName(const std::optional<QString>& characterName, const QString& pose)
{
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
    if (!writer.write(image) || png.isEmpty())
        return false;
    QList<StickerLayer> stickers = document.stickers();
    const double p = 0.5 + 0.035 * double(stickers.size() % 5);
    StickerLayer sticker;
    sticker.id = QUuid::createUuid();
    sticker.name = characterPoseStickerName(character.name, pose);
    sticker.text = QString();
    sticker.imageData = png;
    sticker.sourceCharacterID = character.id;
    sticker.position = QPointF(p, p);
    sticker.size = 0.18;
    sticker.rotation = 0;
    stickers.append(sticker);
    document.setStickers(stickers);
    document.setSelection(EditorSelection::sticker(sticker.id));
    return true;
}

} // namespace glimplet
