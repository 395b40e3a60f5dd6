#pragma once

#include "core/PuppetEmotion.h"
#include "core/PuppetFacing.h"
#include "mascot/TuvoMascotStyle.h"

#include <QPointF>
#include <QUuid>

namespace glimplet {

// A further mascot or character figure beside the document's main figure: a body and two arm curves
// ending in hands. Points are fractions of the canvas.
struct AdditionalPuppetLayer {
    QUuid id = QUuid::createUuid();
    TuvoMascotStyle style = newFigureStyle();
    PuppetEmotion emotion = PuppetEmotion::happy;
    PuppetFacing facing = PuppetFacing::front;
    bool showRig = true;
    QPointF bodyPoint { 0.42, 0.62 };
    QPointF leftHandPoint { 0.2, 0.43 };
    QPointF leftControlPoint { 0.3, 0.6 };
    QPointF rightHandPoint { 0.58, 0.4 };
    QPointF rightControlPoint { 0.54, 0.58 };

    friend bool operator==(const AdditionalPuppetLayer&, const AdditionalPuppetLayer&) = default;

    // The look of a new additional figure: the guide in the pink outfit.
    static TuvoMascotStyle newFigureStyle();

    QJsonObject toJson() const;
    static JsonResult<AdditionalPuppetLayer> fromJson(const QJsonObject& object, const QString& path = {});
};

} // namespace glimplet
