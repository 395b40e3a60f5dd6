/*
 * Paints the invitation card entirely by hand, as a fixed-height button that stretches across.
 * paintEvent works in layers. It clips to a rounded shape, then fills a diagonal gradient, then
 * adds a translucent circle and the tilted mascot head near the right side. It then lays out a
 * text column upward from the bottom edge, so the column ends 16 pixels above it. It draws the
 * outline last, with clipping turned off.
 */
#include "stickers/characters/CharacterGenerationCard.h"

#include "mascot/MascotImages.h"
#include "platform/icons/Icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace glimplet {

namespace {

// Height in pixels, used both for the fixed height and for the size hint.
constexpr double kHeight = 188;

// Starts from the default font and sets only the pixel size and weight.
QFont roundedFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace

CharacterGenerationCard::CharacterGenerationCard(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("characterGenerationCard"));
    setAccessibleName(QStringLiteral("Generate a character"));
    setCursor(Qt::PointingHandCursor);
    // Expanding horizontally but fixed vertically, so only the width follows the parent.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(kHeight));
}

QSize CharacterGenerationCard::sizeHint() const
{
    // The width is only the preferred width. The fixed height keeps the card 188 pixels tall.
    return QSize(260, int(kHeight));
}

void CharacterGenerationCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A disabled card is drawn at half opacity, across every layer below.
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF card(rect());
    QPainterPath shape;
    shape.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    // Clipping to the rounded shape keeps the gradient, the circle and the head from spilling past
    // the corners.
    painter.setClipPath(shape);

    QLinearGradient gradient(card.topLeft(), card.bottomRight());
    gradient.setColorAt(0, QColor::fromRgbF(0.4f, 0.22f, 0.84f));
    gradient.setColorAt(0.5, QColor::fromRgbF(0.69f, 0.32f, 0.84f));
    gradient.setColorAt(1, QColor::fromRgbF(0.95f, 0.42f, 0.55f));
    painter.fillRect(card, gradient);
    // A pressed card is darkened by a translucent black wash over the gradient.
    if (isDown())
        painter.fillRect(card, QColor(0, 0, 0, 30));

    // The circle and the head hang from the bottom-leading corner, moved right and up.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.12f));
    // At the 188-pixel height, the circle's top sits at 188 − 186 = 2. It spans x 150 to 288, so a
    // narrower card clips its right side.
    painter.drawEllipse(QRectF(150, card.height() - 138 - 48, 138, 138));
    // With height 188, the head box starts at y 28, and its centre is (222, 82). The rotation
    // below pivots on that centre.
    const QRectF head(168, card.height() - 108 - 52, 108, 108);
    // A missing image leaves only the circle.
    const QImage face = mascotImage(QStringLiteral("head-imp-happy"));
    if (!face.isNull()) {
        painter.save();
        painter.translate(head.center());
        painter.rotate(5);
        // Fits the image inside the 108-pixel square, keeping its aspect ratio. It is then drawn
        // centred on the origin, which has been translated to the head's centre.
        const QSizeF fitted = QSizeF(face.size()).scaled(head.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF(-fitted.width() / 2, -fitted.height() / 2), fitted), face);
        painter.restore();
    }

    // The text column, 16 points in from the bottom-leading corner.
    const double left = 16;
    QFont small = roundedFont(9, QFont::Bold);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    QFont big = roundedFont(24, QFont::Bold);
    QFont action = roundedFont(11, QFont::DemiBold);
    const QFontMetricsF smallMetrics(small), bigMetrics(big), actionMetrics(action);
    const QString start = QStringLiteral("Start creating");
    const double iconSize = actionMetrics.height();
    // The pill is sized from its contents. Its width is 10 padding + icon + 4 gap + text + 10
    // padding. Its height is the text height plus 7 above and 7 below.
    const QSizeF capsule(
        actionMetrics.horizontalAdvance(start) + 4 + iconSize + 20, actionMetrics.height() + 14);
    // The column's full height is summed first, so the text can be placed from the top down and
    // still end 16 pixels above the bottom.
    const double columnHeight
        = smallMetrics.height() + 7 + 2 * bigMetrics.lineSpacing() + 7 + capsule.height();
    double y = card.height() - 16 - columnHeight;

    painter.setFont(small);
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.75f));
    painter.drawText(QPointF(left, y + smallMetrics.ascent()), QStringLiteral("MAKE IT YOURS"));
    // Each step moves y past the line just drawn plus a 7-pixel gap.
    y += smallMetrics.height() + 7;
    painter.setFont(big);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(left, y + bigMetrics.ascent()), QStringLiteral("Generate a"));
    painter.drawText(
        QPointF(left, y + bigMetrics.lineSpacing() + bigMetrics.ascent()), QStringLiteral("character"));
    y += 2 * bigMetrics.lineSpacing() + 7;
    const QRectF pill(QPointF(left, y), capsule);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.16f));
    // A radius of half the pill's height makes fully round ends.
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    // A label: its symbol first, then its title.
    const QPixmap arrow
        = Icons::pixmap(QStringLiteral("arrow.right"), int(iconSize), Qt::white, devicePixelRatioF());
    painter.drawPixmap(QPointF(pill.left() + 10, pill.top() + 7), arrow);
    painter.setFont(action);
    painter.setPen(Qt::white);
    painter.drawText(
        QPointF(pill.left() + 10 + iconSize + 4, pill.top() + 7 + actionMetrics.ascent()), start);

    // With clipping off, the full 1-pixel stroke of the outline shows, instead of only its inner
    // half.
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.18f), 1));
    painter.drawPath(shape);
}

} // namespace glimplet
