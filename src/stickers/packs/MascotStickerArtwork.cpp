/*
 * Paints the mascot sticker by filling a FigureView pose around the fixed body point and passing
 * it, with the style and a happy emotion, to FigureView::paintFigure. render wraps that painting
 * in a transparent square image. shoulders mirrors its horizontal offset for a flipped figure.
 */
#include "stickers/packs/MascotStickerArtwork.h"

#include "editor/canvas/layers/FigureView.h"
#include "mascot/MascotPainting.h"
#include "mascot/TuvoArmRig.h"
#include "mascot/TuvoMascotBody.h"
#include "stickers/packs/StickerArtworkSquare.h"

#include <QPainter>
#include <cmath>
#include <tuple>

namespace glimplet {

std::pair<QPointF, QPointF> MascotStickerArtwork::shoulders() const
{
    const QPointF offsets = FigureView::shoulderOffsets(style.outfit);
    // Flipping negates the side offset, so the left and right shoulders swap. The x offset grows
    // with bodyScale and the y offset with stature.
    const double side = offsets.x() * style.bodyScale() * (style.flipped.value_or(false) ? -1 : 1);
    const double down = offsets.y() * statureFactor(style.stature);
    return { bodyPoint + QPointF(-side, down), bodyPoint + QPointF(side, down) };
}

void MascotStickerArtwork::paint(QPainter& painter) const
{
    FigureView::Pose pose;
    pose.scale = 1;
    pose.body = bodyPoint;
    // The rig is computed at scale 1 in square points, so paint works unscaled and render supplies
    // any pixel scaling.
    const TuvoArmRig rig
        = applyPoseRig(style, bodyPoint, 1, { 72, 174 }, { 112, 180 }, { 248, 174 }, { 208, 180 });
    pose.leftHand = rig.leftHand;
    pose.leftControl = rig.leftControl;
    pose.rightHand = rig.rightHand;
    pose.rightControl = rig.rightControl;
    std::tie(pose.leftShoulder, pose.rightShoulder) = shoulders();
    std::tie(pose.leftGesture, pose.rightGesture) = FigureView::handGestures(style);
    const QSizeF box = TuvoMascotBody::boxSize;
    // The body frame is the box centred on bodyPoint: with the 160 × 240 box it spans (80, 50) to
    // (240, 290).
    pose.bodyFrame = QRectF(bodyPoint - QPointF(box.width() / 2, box.height() / 2), box);
    FigureView::Figure figure;
    figure.style = style;
    figure.emotion = PuppetEmotion::happy;
    FigureView::paintFigure(painter, figure, pose);
}

QImage MascotStickerArtwork::render(double scale) const
{
    // At scale 2 the image is 640 pixels square. lround keeps a fractional product from being
    // truncated down a pixel.
    const int pixels = int(std::lround(StickerArtworkSquare::side * scale));
    return MascotPainting::renderTransparent(
        QSize(pixels, pixels), scale, [this](QPainter& painter) { paint(painter); });
}

} // namespace glimplet
