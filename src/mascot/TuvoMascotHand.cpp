/*
 * Paints one hand: the wrist and control point give the arm's direction, which turns the gesture
 * picture, and `transform` places it beyond the wrist in the caller's coordinates. Thumb gestures
 * ignore the arm: thumbs-up stays upright and thumbs-down is turned half a turn. The "creature"
 * and "dorun" characters get tinted copies of the picture, made once and cached for the process by
 * character and picture name; every other character uses the picture unchanged.
 */
#include "mascot/TuvoMascotHand.h"

#include "mascot/MascotImages.h"
#include "mascot/MascotPainting.h"

#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace glimplet {

namespace {

// The gestures with a fixed turn and a small sideways nudge in `transform`.
bool isThumb(const QString& gesture)
{
    return gesture == QLatin1String("thumbsup") || gesture == QLatin1String("thumbsdown");
}

// The standard hue-rotation colour matrix.
QImage hueRotated(const QImage& source, double degrees)
{
    // The matrix works on premultiplied channels; being linear, it gives the same result as on
    // straight colour, and each result is clamped to 0 through alpha so the pixel stays valid
    // premultiplied.
    const double radians = degrees * std::numbers::pi / 180;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double m[3][3] = {
        { 0.213 + c * 0.787 - s * 0.213, 0.715 - c * 0.715 - s * 0.715, 0.072 - c * 0.072 + s * 0.928 },
        { 0.213 - c * 0.213 + s * 0.143, 0.715 + c * 0.285 + s * 0.140, 0.072 - c * 0.072 - s * 0.283 },
        { 0.213 - c * 0.213 - s * 0.787, 0.715 - c * 0.715 + s * 0.715, 0.072 + c * 0.928 + s * 0.072 },
    };
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            const double rgb[3] = { double(qRed(pixel)), double(qGreen(pixel)), double(qBlue(pixel)) };
            int out[3];
            for (int row = 0; row < 3; ++row) {
                const double value = m[row][0] * rgb[0] + m[row][1] * rgb[1] + m[row][2] * rgb[2];
                out[row] = std::clamp(int(std::lround(value)), 0, alpha);
            }
            line[x] = qRgba(out[0], out[1], out[2], alpha);
        }
    }
    return image;
}

QImage multiplied(const QImage& source, const QColor& color)
{
    // Each channel is scaled by a factor of at most 1, so premultiplied values stay within alpha,
    // which is kept.
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double factors[3] = { color.redF(), color.greenF(), color.blueF() };
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            line[x] = qRgba(int(std::lround(qRed(pixel) * factors[0])),
                int(std::lround(qGreen(pixel) * factors[1])), int(std::lround(qBlue(pixel) * factors[2])),
                qAlpha(pixel));
        }
    }
    return image;
}

} // namespace

double TuvoMascotHand::angleDegrees() const
{
    // A direction from control to wrist pointing straight down (dx 0, dy > 0) gives atan2 = 90°,
    // plus 90° = 180°, turning the picture upside down; the user's rotation is then subtracted.
    double base = 0;
    if (gesture == QLatin1String("thumbsdown"))
        base = std::numbers::pi;
    else if (gesture != QLatin1String("thumbsup"))
        base = std::atan2(wrist.y() - control.y(), wrist.x() - control.x()) + std::numbers::pi / 2;
    return base * 180 / std::numbers::pi - rotation;
}

QTransform TuvoMascotHand::transform() const
{
    // Mirroring and flipping cancel when both are set.
    const bool mirror = mirrored != flipped;
    QTransform chain;
    chain.translate(wrist.x(), wrist.y());
    chain.rotate(angleDegrees());
    // Moves the picture 26 × `scale` along its turned up-axis, so its centre lies beyond the wrist
    // in the arm's direction.
    chain.translate(0, -26 * scale);
    chain.scale(mirror ? -1 : 1, 1);
    // Applied after the mirror, so the 2 × `scale` thumb nudge follows the mirrored side.
    chain.translate(isThumb(gesture) ? -2 * scale : 0, 0);
    return chain;
}

QImage TuvoMascotHand::tintedImage() const
{
    const QString name = QStringLiteral("hand-") + gesture;
    const bool creature = character == QLatin1String("creature");
    const bool dorun = character == QLatin1String("dorun");
    if (!creature && !dorun)
        return mascotImage(name);
    // Entries are never removed; a missing picture is cached as a null image too.
    static QHash<QString, QImage> tinted;
    const QString key = character + QLatin1Char('/') + name;
    const auto found = tinted.constFind(key);
    if (found != tinted.constEnd())
        return *found;
    const QImage source = mascotImage(name);
    QImage image = source.isNull() ? source
        : creature                 ? hueRotated(source, -12)
                                   : multiplied(source, QColor::fromRgbF(0.58, 0.38, 0.30));
    // Carried over from the source so the tinted copy is sized like the untinted picture.
    image.setDevicePixelRatio(source.devicePixelRatio());
    tinted.insert(key, image);
    return image;
}

void TuvoMascotHand::paint(QPainter& painter) const
{
    const QImage image = tintedImage();
    if (image.isNull())
        return;
    const double side = 65 * scale;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Combined with the painter's current transform, so the hand follows the caller's scaling of
    // the figure.
    painter.setTransform(transform(), true);
    MascotPainting::drawFitted(painter, image, QRectF(-side / 2, -side / 2, side, side));
    painter.restore();
}

} // namespace glimplet
