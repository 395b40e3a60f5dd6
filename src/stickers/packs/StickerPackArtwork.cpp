/*
 * Paints a sticker into the 320-point square in layers: the fitted image, an optional accent above
 * the head, then a badge and text on the shirt area. In shirt-area mode a dashed outline of the
 * drawn or stored area follows. Every layer but that outline is scaled by fitFactor about the
 * bottom centre, which shrinks the picture when the accent would sit above the 30-point top
 * margin. The static layout helpers are shared with the view that edits the artwork, and render
 * paints the same layers into a transparent image of any pixel size.
 */
#include "stickers/packs/StickerPackArtwork.h"

#include "mascot/MascotPainting.h"
#include "platform/icons/Icons.h"
#include "stickers/packs/StickerArtworkSquare.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace glimplet {

namespace {

constexpr double kSide = StickerArtworkSquare::side;
constexpr double kAccentLift = 34; // the default accent sits this far above the head
// Accent centres above this y shrink the content; see fitFactor.
constexpr double kAccentTopMargin = 30;
constexpr double kMinimumShirtArea = 24;
// Side of a checker cell, in the painter's units.
constexpr double kGridCell = 20;

QColor withAlpha(QColor color, double alpha)
{
    // Replaces the colour's alpha rather than multiplying it.
    color.setAlphaF(float(alpha));
    return color;
}

QColor accentColor()
{
    // Follows the application's highlight colour, read at paint time.
    return QGuiApplication::palette().color(QPalette::Highlight);
}

void paintAccent(QPainter& painter, const QString& accent, QPointF centre)
{
    using namespace MascotPainting;
    if (accent == QLatin1String("halo")) {
        MascotPainting::rotatedAbout(painter, centre, -12, [&] {
            const QRectF ring(centre.x() - 24, centre.y() - 9.5, 48, 19);
            // Wider translucent rings under the line stand in for its glow.
            for (int step = 3; step >= 1; --step) {
                painter.setPen(QPen(withAlpha(yellow(), 0.65 / 3), 5 + 2.5 * step));
                painter.drawEllipse(ring);
            }
            painter.setPen(QPen(yellow(), 5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(ring);
        });
    } else if (accent == QLatin1String("cupid")) {
        MascotPainting::rotatedAbout(painter, centre, -14, [&] {
            QFont font;
            font.setPointSizeF(35 * figureUnitsToPoints(painter));
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(centre.x() - StickerPackArtwork::accentBoxSide / 2,
                                 centre.y() - StickerPackArtwork::accentBoxSide / 2,
                                 StickerPackArtwork::accentBoxSide, StickerPackArtwork::accentBoxSide),
                Qt::AlignCenter, QStringLiteral("\U0001F498"));
        });
    } else if (const std::optional<QString> symbol = stickerAccentSymbolName(accent)) {
        // Heart is pink and the other symbol accents are yellow. A black copy 2 points lower at 28
        // % alpha goes first as a drop shadow. An accent with no symbol name paints nothing.
        const QColor color = accent == QLatin1String("heart") ? pink() : yellow();
        drawSymbol(painter, *symbol, centre + QPointF(0, 2), 32, withAlpha(Qt::black, 0.28));
        drawSymbol(painter, *symbol, centre, 32, color);
    }
}

void paintBadge(QPainter& painter, const QString& text, const QRectF& area)
{
    const StickerPackArtwork::Badge badge = StickerPackArtwork::badgeLayout(area);
    const double d = badge.diameter;
    const QRectF circle(badge.centre.x() - d / 2, badge.centre.y() - d / 2, d, d);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(Qt::black, 0.24));
    // The shadow is the same circle one point lower, drawn before the gradient fill covers most of
    // it.
    painter.drawEllipse(circle.translated(0, 1));
    painter.setBrush(MascotPainting::colorGradient(QColor::fromRgbF(0.13f, 0.38f, 0.83f), circle));
    painter.drawEllipse(circle);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    painter.restore();
    QFont font;
    font.setPointSizeF(10);
    font.setWeight(QFont::Black);
    MascotPainting::drawFittedText(painter, text, circle, font, 0.45, 2, Qt::white);
}

void paintShirtText(QPainter& painter, const QString& text, const QRectF& area)
{
    const QRectF frame = StickerPackArtwork::shirtTextFrame(area);
    QFont font;
    font.setPointSizeF(15);
    font.setWeight(QFont::Black);
    painter.save();
    // Clipping to the text frame keeps both the text and its offset dark copies inside it.
    painter.setClipRect(frame, Qt::IntersectClip);
    // A dark copy around the text stands in for its shadow.
    for (const QPointF offset : { QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1) })
        MascotPainting::drawFittedText(
            painter, text, frame.translated(offset), font, 0.5, 2, withAlpha(Qt::black, 0.5));
    MascotPainting::drawFittedText(painter, text, frame, font, 0.5, 2, Qt::white);
    painter.restore();
}

} // namespace

QRectF StickerPackArtwork::referenceBox() const
{
    // A detected face takes precedence over the content bounds.
    return faceBounds.value_or(contentBounds);
}

QPointF StickerPackArtwork::accentCentre() const
{
    // A stored position is a fraction of the side: (0.5, 0.1) becomes (160, 32).
    if (accentPosition)
        return *accentPosition * kSide;
    const QRectF box = referenceBox();
    // By default the accent is centred over the box, 34 points above its top: a box top of 50
    // gives y 16.
    return { box.center().x(), box.top() - kAccentLift };
}

bool StickerPackArtwork::showsAccent() const
{
    return accent != QLatin1String("none") && !settingShirtArea;
}

double StickerPackArtwork::fitFactor() const
{
    const QPointF a = accentCentre();
    if (!showsAccent() || a.y() >= kAccentTopMargin)
        return 1;
    // An accent at y 10 is 20 points above the margin, so f = (320 − 20) / 320 = 0.9375. A hidden
    // accent always gives 1.
    return (kSide - (kAccentTopMargin - a.y())) / kSide;
}

QRectF StickerPackArtwork::accentDragRegion(const QRectF& c)
{
    // Spans the content width plus 18 on each side, starts 35 above the content top but not above
    // 0, and is at least 60 tall: content (100, 80, 120, 200) gives (82, 45, 156, 76).
    return { c.left() - 18, std::max(c.top() - 35, 0.0), c.width() + 36, std::max(c.height() * 0.38, 60.0) };
}

QPointF StickerPackArtwork::accentDragPosition(const QRectF& contentBounds, QPointF location)
{
    const QRectF region = accentDragRegion(contentBounds);
    // Clamped in square points, then divided by the side, so the result is a fraction in the same
    // form as accentPosition.
    return { std::clamp(location.x(), region.left(), region.right()) / kSide,
        std::clamp(location.y(), region.top(), region.bottom()) / kSide };
}

StickerPackArtwork::Badge StickerPackArtwork::badgeLayout(const QRectF& s)
{
    const double w = s.width();
    const double h = s.height();
    // The badge sits in the area's top-right corner, inset by at most 18 points, with its diameter
    // capped at 30 and shrinking for small areas. A 100 × 60 area gives a centre at (right − 18,
    // top + 15) and a diameter of 24.
    return { { s.right() - std::min(w * 0.2, 18.0), s.top() + std::min(h * 0.25, 18.0) },
        std::min({ w * 0.3, 30.0, h * 0.4 }) };
}

QRectF StickerPackArtwork::shirtTextFrame(const QRectF& s)
{
    // The frame is 8 points narrower than the area and 40 % of its height, centred 72 % of the way
    // down. The floors of 1 keep a tiny area from giving an empty frame.
    const double width = std::max(s.width() - 8, 1.0);
    const double height = std::max(s.height() * 0.4, 1.0);
    const QPointF centre(s.center().x(), s.top() + s.height() * 0.72);
    return { centre.x() - width / 2, centre.y() - height / 2, width, height };
}

QRectF StickerPackArtwork::drawnRectangle(QPointF start, QPointF current)
{
    const auto clamp
        = [](QPointF p) { return QPointF(std::clamp(p.x(), 0.0, kSide), std::clamp(p.y(), 0.0, kSide)); };
    const QPointF a = clamp(start);
    const QPointF b = clamp(current);
    return { std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()),
        std::abs(a.y() - b.y()) };
}

bool StickerPackArtwork::isUsableShirtArea(const QRectF& area)
{
    // Both sides must reach 24 points.
    return area.width() >= kMinimumShirtArea && area.height() >= kMinimumShirtArea;
}

void StickerPackArtwork::paint(QPainter& painter, std::optional<QRectF> drawnArea) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double f = fitFactor();
    // Scaling about the bottom centre (160, 320) keeps a shrunk sticker on the bottom edge and
    // frees room at the top for the accent.
    painter.translate(kSide / 2, kSide);
    painter.scale(f, f);
    painter.translate(-kSide / 2, -kSide);
    MascotPainting::drawFitted(painter, image, QRectF(0, 0, kSide, kSide));
    if (showsAccent())
        paintAccent(painter, accent, accentCentre());
    if (shirtArea && !badgeText.isEmpty())
        paintBadge(painter, badgeText, *shirtArea);
    if (shirtArea && !shirtText.isEmpty())
        paintShirtText(painter, shirtText, *shirtArea);
    painter.restore();

    // The outline is drawn after restore, outside the fit scaling, so it lines up with the
    // unscaled points the view measures drags in.
    if (!settingShirtArea)
        return;
    // A rectangle being drawn is shown instead of the stored area.
    if (const std::optional<QRectF> shown = drawnArea ? drawnArea : shirtArea) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = accentColor();
        painter.setBrush(withAlpha(color, 0.15));
        QPen pen(color, 1);
        pen.setDashPattern({ 4, 4 });
        painter.setPen(pen);
        painter.drawRect(*shown);
        painter.restore();
    }
}

QImage StickerPackArtwork::render(int pixels) const
{
    // A non-positive size gives a null image. Otherwise the scale is pixels / 320 pixels per
    // point, so 640 pixels gives 2.
    if (pixels <= 0)
        return {};
    return MascotPainting::renderTransparent(
        QSize(pixels, pixels), pixels / kSide, [this](QPainter& painter) { paint(painter); });
}

std::optional<QString> stickerAccentSymbolName(const QString& accent)
{
    // Only these four names map to a symbol. Halo, cupid, none and any other name give nothing,
    // and paintAccent draws halo and cupid itself.
    if (accent == QLatin1String("idea"))
        return Icons::symbol("lightbulb.fill");
    if (accent == QLatin1String("sparkles"))
        return Icons::symbol("sparkles");
    if (accent == QLatin1String("heart"))
        return Icons::symbol("heart.fill");
    if (accent == QLatin1String("crown"))
        return Icons::symbol("crown.fill");
    return std::nullopt;
}

void paintStickerTransparencyGrid(QPainter& painter, const QSizeF& size)
{
    if (size.isEmpty())
        return;
    // Paints a white base, then tints every other 20-point cell grey at 12 % alpha, starting with
    // the top-left cell. ceil includes the partial cells at the right and bottom edges.
    painter.fillRect(QRectF(QPointF(), size), Qt::white);
    const int rows = int(std::ceil(size.height() / kGridCell));
    const int columns = int(std::ceil(size.width() / kGridCell));
    const QColor grey = withAlpha(Qt::gray, 0.12);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if ((r + c) % 2 == 0)
                painter.fillRect(QRectF(c * kGridCell, r * kGridCell, kGridCell, kGridCell), grey);
        }
    }
}

} // namespace glimplet
