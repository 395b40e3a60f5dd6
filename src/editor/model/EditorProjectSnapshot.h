#pragma once

#include "core/CanvasBackground.h"
#include "core/PuppetEmotion.h"
#include "core/PuppetFacing.h"
#include "editor/model/AdditionalPuppetLayer.h"
#include "editor/model/ArrowLayer.h"
#include "editor/model/BackgroundMode.h"
#include "editor/model/ColorStop.h"
#include "editor/model/GradientKind.h"
#include "editor/model/ImageAdjustments.h"
#include "editor/model/LayerColor.h"
#include "editor/model/LoupeLayer.h"
#include "editor/model/RedactionSettings.h"
#include "editor/model/ScreenshotShadow.h"
#include "editor/model/ShapeLayer.h"
#include "editor/model/StickerLayer.h"
#include "editor/model/TextLayer.h"
#include "mascot/TuvoMascotStyle.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

namespace glimplet {

// The stored form of one editor document: the hidden project file beside a capture holds one, as a JSON
// object keyed by these field names. Optional fields are written only when present; the backdrop image's
// bytes never go into the file itself but into a sidecar named by `backgroundImageAssetName`.
struct EditorProjectSnapshot {
    qint64 version = 3; // read but never compared
    CanvasBackground background = CanvasBackground::sunrise;
    BackgroundMode backgroundMode = BackgroundMode::gradient;
    GradientKind gradientKind = GradientKind::linear;
    LayerColor backgroundStartColor;
    LayerColor backgroundEndColor;
    std::optional<QList<ColorStop>> backgroundGradientStops;
    double gradientAngle = 0;
    std::optional<QByteArray> backgroundImageData;
    std::optional<QString> backgroundImageAssetName;
    std::optional<QString> backgroundImageName;
    std::optional<double> backgroundBlur;
    double padding = 0;
    double cornerRadius = 0;
    std::optional<ScreenshotShadow> shadow;
    std::optional<TuvoMascotStyle> mascotStyle;
    PuppetEmotion emotion = PuppetEmotion::happy;
    PuppetFacing facing = PuppetFacing::front;
    bool puppetVisible = false;
    bool showRig = false;
    QPointF bodyPoint; // fractions of the canvas
    QPointF leftHandPoint;
    QPointF leftControlPoint;
    QPointF rightHandPoint;
    QPointF rightControlPoint;
    QRectF cropRect { 0, 0, 1, 1 }; // fractions of the screenshot
    QList<ArrowLayer> arrows;
    QList<TextLayer> textLayers;
    std::optional<QList<ShapeLayer>> shapes;
    std::optional<QList<LoupeLayer>> loupes;
    std::optional<QList<StickerLayer>> stickers;
    std::optional<QList<AdditionalPuppetLayer>> additionalPuppets;
    std::optional<ImageAdjustments> imageAdjustments;
    std::optional<RedactionSettings> redaction;

    friend bool operator==(const EditorProjectSnapshot&, const EditorProjectSnapshot&) = default;

    QJsonObject toJson() const;
    static JsonResult<EditorProjectSnapshot> fromJson(const QJsonObject& object, const QString& path = {});
};

} // namespace glimplet
