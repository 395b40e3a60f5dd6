/*
 * Paints the mascot figure into a 160 × 240 box. It draws either flat, from resource images and
 * painted parts, or through AvatarStudioRender when the style uses 3D. paint picks the path and
 * sets the transform. paintFlat then draws in a fixed order, so later parts cover earlier ones:
 * the pink neck patch, neck and head, torso, the imra head, shirt text, badges and the head
 * accent. The body transform stretches everything by the build and stature factors, and heads undo
 * it with the inverse scale so their proportions stay fixed. render wraps paint in a transparent
 * image.
 */
#include "mascot/TuvoMascotBody.h"

#include "mascot/AvatarStudioRender.h"
#include "mascot/DorunHead.h"
#include "mascot/MascotBadges.h"
#include "mascot/MascotCatalogue.h"
#include "mascot/MascotColours.h"
#include "mascot/MascotGarment.h"
#include "mascot/MascotHeadAccent.h"
#include "mascot/MascotImages.h"
#include "mascot/MascotPainting.h"
#include "mascot/ReferenceGarment.h"
#include "mascot/TuvoFigureShapes.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace glimplet {

namespace {

const QRectF kBox(0, 0, 160, 240);

// Scales by (sx, sy) about `centre`.
QTransform scaledAbout(QPointF centre, double sx, double sy)
{
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.scale(sx, sy);
    transform.translate(-centre.x(), -centre.y());
    return transform;
}

// The box with `shape` cut out of it.
QPainterPath boxWithout(const QPainterPath& shape)
{
    QPainterPath box;
    box.addRect(kBox);
    // An empty shape keeps the whole box, so the overshirt's empty collar opening cuts nothing
    // from the torso.
    return shape.isEmpty() ? box : box.subtracted(shape);
}

QImage decodeImage(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    // A failed decode yields a null image, which customHeadImage checks before using it.
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.read();
}

} // namespace

QString TuvoMascotBody::accessibleLabel() const
{
    if (style.uses3D.value_or(false))
        return {};
    return characterDisplayName(style.character.value_or(QStringLiteral("tuvo"))) + QStringLiteral(", ")
        + reaction + QStringLiteral(", ") + outfitDisplayName(style.outfit);
}

QTransform TuvoMascotBody::bodyTransform() const
{
    // A negative horizontal factor mirrors the figure about the box's centre x (80) in the same
    // step as the width scaling.
    const double horizontal = style.bodyScale() * (style.flipped.value_or(false) ? -1 : 1);
    return scaledAbout(kBox.center(), horizontal, style.statureScale());
}

// Confused uses the surprised photo, Concerned the concerned one, and every other reaction the
// smile.
QString TuvoMascotBody::avatarPoseFor(const QString& reaction)
{
    if (reaction == QLatin1String("Confused"))
        return QStringLiteral("surprised");
    if (reaction == QLatin1String("Concerned"))
        return QStringLiteral("concerned");
    return QStringLiteral("smile");
}

// The image is tried in order: the stored custom head data, then the posed photo from the caller's
// source (or the shared one), then the neutral photo. The result can still be null;
// paintNeckAndHead then draws the stock male head.
QImage TuvoMascotBody::customHeadImage() const
{
    if (style.customHeadData) {
        const QImage stored = decodeImage(*style.customHeadData);
        if (!stored.isNull())
            return stored;
    }
    const AvatarPhotoSource& photos = avatarPhotos ? avatarPhotos : sharedAvatarPhotoSource();
    const QImage posed = photos(avatarPoseFor(reaction));
    if (!posed.isNull())
        return posed;
    return photos(QStringLiteral("neutral"));
}

QImage TuvoMascotBody::render(double scale, double height) const
{
    // The width is 160 figure units times scale, and height comes in figure units. expandedTo
    // keeps the image at least 1 × 1 even for a zero scale.
    const QSize pixels(qRound(160 * scale), qRound(height * scale));
    return MascotPainting::renderTransparent(
        pixels.expandedTo(QSize(1, 1)), scale, [this](QPainter& painter) { paint(painter); });
}

void TuvoMascotBody::paint(QPainter& painter) const
{
    painter.save();
    if (style.uses3D.value_or(false)) {
        // The 3D path only mirrors; it applies no build or stature scaling.
        if (style.flipped.value_or(false))
            painter.setTransform(scaledAbout(kBox.center(), -1, 1), true);
        AvatarStudioRender { style, reaction }.paint(painter, kBox);
    } else {
        // Combining with true multiplies onto the caller's transform, so render's scale and any
        // outer placement still apply.
        painter.setTransform(bodyTransform(), true);
        paintFlat(painter);
    }
    painter.restore();
}

void TuvoMascotBody::paintFlat(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool flipped = style.flipped.value_or(false);

    // Pink outfits get a skin-coloured patch in the neck area before the head and torso are drawn
    // over it.
    if (isPinkOutfit(style.outfit)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.skinColor());
        painter.drawRoundedRect(QRectF(60, 93, 40, 24), 8, 8);
    }

    paintNeckAndHead(painter);
    paintTorso(painter);

    // The imra head is drawn after the torso, so it overlaps the collar. Its frame's height
    // depends on the outfit, and the inverse scale keeps its size.
    if (style.character.value_or(QStringLiteral("tuvo")) == QLatin1String("imra")) {
        const QString& outfit = style.outfit;
        const double y = outfit == QLatin1String("hoodie") ? 4
            : outfit == QLatin1String("overshirt")         ? -15
                                                           : -10;
        const QRectF frame(5, y, 150, 150);
        painter.save();
        painter.setTransform(
            scaledAbout(frame.center(), 1 / style.bodyScale(), 1 / style.statureScale()), true);
        MascotPainting::drawFitted(
            painter, mascotImage(headAssetName(QStringLiteral("imra"), reaction)), frame);
        painter.restore();
    }

    paintShirtText(painter);

    // Badges are shown by default only for pink outfits. When flipped, the −0.9 cancels the body
    // transform's mirror, so the badges are not reversed; they are drawn at 90 % width.
    if (style.showBadges.value_or(isPinkOutfit(style.outfit))) {
        painter.save();
        painter.translate(0, -10);
        painter.setTransform(scaledAbout(kBox.center(), flipped ? -0.9 : 0.9, 1), true);
        MascotBadges { style }.paint(painter);
        painter.restore();
    }

    MascotHeadAccent { style.headAccent }.paint(painter);
}

void TuvoMascotBody::paintNeckAndHead(QPainter& painter) const
{
    const QString character = style.character.value_or(QStringLiteral("tuvo"));
    const QString& outfit = style.outfit;
    const bool hoodie = outfit == QLatin1String("hoodie");
    const bool overshirt = outfit == QLatin1String("overshirt");
    // The head's vertical offset depends on the outfit; it also feeds the neck contour and the jaw
    // mask.
    const double headY = hoodie ? -6 : overshirt ? -25 : -20;
    const double inverseX = 1 / style.bodyScale();
    const double inverseY = 1 / style.statureScale();

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.skinColor());

    if (character == QLatin1String("imra")) {
        const QRectF neck(66, hoodie ? 94 : overshirt ? 75 : 80, 28, 45);
        painter.drawRoundedRect(neck, 14, 14);
    } else if (character == QLatin1String("tuvo")) {
        const QImage head = mascotImage(headAssetName(character, reaction));
        const QRectF frame(-3, headY, 150, 150);

        // The neck stretches with the body and shows only below the collar strip.
        const double strip = hoodie ? 119 : overshirt ? 100 : 105;
        painter.save();
        // The first clip limits drawing to below the collar strip. The second limits it to the
        // neck contour, and restoring that second clip lets the contour's edge strokes draw
        // outside it while still below the strip. Because the head image is drawn under the body
        // transform, the neck stretches with the body.
        painter.setClipRect(QRectF(0, strip, 160, 240 - strip), Qt::IntersectClip);
        painter.save();
        painter.setClipPath(TuvoNeckContour { headY, outfit, false }.path(), Qt::IntersectClip);
        MascotPainting::drawFitted(painter, head, frame);
        painter.restore();
        QPen edge(QColor::fromRgbF(0.13, 0.11, 0.09), 0.7);
        edge.setCapStyle(Qt::FlatCap);
        edge.setJoinStyle(Qt::MiterJoin);
        painter.setPen(edge);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(TuvoNeckContour { headY, outfit, true }.path());
        painter.restore();

        // The head keeps its own size and proportions whatever the body's.
        painter.save();
        painter.setTransform(scaledAbout(kBox.center(), inverseX, inverseY), true);
        // The jaw mask is shifted by headY to follow the head frame. It is set after the inverse
        // scale, so it cuts in unstretched head coordinates.
        painter.setClipPath(TuvoJawMask { reaction }.path().translated(0, headY), Qt::IntersectClip);
        MascotPainting::drawFitted(painter, head, frame);
        painter.restore();
    } else {
        const bool creature = character == QLatin1String("creature");
        const QRectF neck = creature ? QRectF(71, 104, 18, 20) : QRectF(63, 89, 34, 58);
        painter.drawRoundedRect(neck, 9, 9);

        const QRectF frame = creature ? QRectF(0, -47, 160, 160) : QRectF(18, -11, 124, 124);
        QPainterPath mask;
        // The creature keeps the top 150 units of its frame. Other heads keep the top 104 plus a
        // 30-wide strip under the frame's centre.
        if (creature) {
            mask.addRect(QRectF(frame.left(), frame.top(), frame.width(), 150));
        } else {
            mask.addRect(QRectF(frame.left(), frame.top(), frame.width(), 104));
            mask.addRect(QRectF(frame.center().x() - 15, frame.top() + 104, 30, 20));
        }
        painter.setTransform(scaledAbout(frame.center(), inverseX, inverseY), true);
        painter.setClipPath(mask, Qt::IntersectClip);

        if (character == QLatin1String("custom")) {
            const QImage face = customHeadImage();
            // Without a face, the stock male head is drawn. Otherwise the photo fills the frame
            // inside an oval clip.
            if (face.isNull()) {
                MascotPainting::drawFitted(painter, mascotImage(QStringLiteral("head-male")), frame);
            } else {
                QPainterPath oval;
                oval.addEllipse(frame);
                painter.setClipPath(oval, Qt::IntersectClip);
                painter.drawImage(MascotPainting::filledRect(face.deviceIndependentSize(), frame), face);
            }
        } else if (character == QLatin1String("dorun")) {
            DorunHead { reaction }.paint(painter, frame);
        } else if (creature) {
            // Unlike the jaw mask, Celebrate is not treated as surprised here; it falls to the
            // happy head.
            QString name = QStringLiteral("head-imp-happy");
            if (reaction == QLatin1String("Concerned"))
                name = QStringLiteral("head-imp-concerned");
            else if (reaction == QLatin1String("Confused"))
                name = QStringLiteral("head-imp-confused");
            else if (reaction == QLatin1String("Surprised"))
                name = QStringLiteral("head-imp-surprised");
            MascotPainting::drawFitted(painter, mascotImage(name), frame);
        } else {
            MascotPainting::drawFitted(painter, mascotImage(QStringLiteral("head-") + character), frame);
        }
    }
    painter.restore();
}

void TuvoMascotBody::paintTorso(QPainter& painter) const
{
    const QString& outfit = style.outfit;
    painter.save();
    // The cut-out is removed from the clip so the neck shows through. The torso is then squeezed
    // to 86 % width about its frame's centre.
    if (isPinkOutfit(outfit)) {
        QPainterPath cutOut;
        cutOut.moveTo(55, 94);
        cutOut.lineTo(105, 94);
        cutOut.quadTo(104, 116, 80, 116);
        cutOut.quadTo(56, 116, 55, 94);
        cutOut.closeSubpath();
        painter.setClipPath(boxWithout(cutOut), Qt::IntersectClip);
        const QRectF frame(0, 90, 160, 145);
        painter.setTransform(scaledAbout(frame.center(), 0.86, 1), true);
        MascotPainting::drawFitted(painter, mascotImage(QStringLiteral("torso-pink")), frame);
    } else if (referenceOutfitIDs().contains(outfit)) {
        ReferenceGarment { style }.paint(painter);
    } else if (allOutfits().contains(outfit)) {
        MascotGarment { style }.paint(painter);
    } else {
        painter.setClipPath(boxWithout(TuvoCollarOpening { outfit }.path()), Qt::IntersectClip);
        const QRectF frame(0, outfit == QLatin1String("hoodie") ? 102 : 95, 160, 160);
        MascotPainting::drawFitted(painter, mascotImage(QStringLiteral("torso-") + outfit), frame);
    }
    painter.restore();
}

void TuvoMascotBody::paintShirtText(QPainter& painter) const
{
    if (style.shirtText.isEmpty())
        return;
    // The overshirt's text frame is 34 wide; others are 58 wide. All are centred at (68, 188), so
    // a width of 58 spans x 39 to 97 and y 176 to 200.
    const double width = style.outfit == QLatin1String("overshirt") ? 34 : 58;
    const QRectF frame(68 - width / 2, 188 - 12, width, 24);
    painter.save();
    // Flipping about the frame's own centre cancels the body transform's mirror, so the text is
    // not reversed, while its position still follows the flipped body.
    if (style.flipped.value_or(false))
        painter.setTransform(scaledAbout(frame.center(), -1, 1), true);
    QFont font;
    font.setPointSizeF(8);
    font.setBold(true);
    // White outfits get black text; all others get white.
    const QColor color = style.outfit == QLatin1String("white") ? Qt::black : Qt::white;
    MascotPainting::drawFittedText(painter, style.shirtText, frame, font, 0.45, 2, color);
    painter.restore();
}

} // namespace glimplet
