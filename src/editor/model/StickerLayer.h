#pragma once

#include "platform/json/Json.h"

#include <QByteArray>
#include <QJsonObject>
#include <QPointF>
#include <QUuid>
#include <optional>

namespace glimplet {

// An image or emoji placed on the canvas: an emoji sticker has `text` and no image bytes.
struct StickerLayer {
    QUuid id = QUuid::createUuid();
    QString name;
    QString text; // the emoji; empty for an image sticker
    std::optional<QByteArray> imageData; // encoded image of an image sticker
    std::optional<QString> sourceCharacterID; // the saved character whose pose this image is
    QPointF position; // centre, fraction of the canvas
    double size = 0; // side of its square, fraction of the canvas's shorter side
    double rotation = 0; // degrees

    friend bool operator==(const StickerLayer&, const StickerLayer&) = default;

    QJsonObject toJson() const;
    static JsonResult<StickerLayer> fromJson(const QJsonObject& object, const QString& path = {});
};

} // namespace glimplet
