/*
 * Shared drawing helpers for the mascot painters: named colours, round pens, a gradient lit from
 * the top, aspect-ratio fitting, rotation about a point, off-screen rendering, icon symbols and
 * text that shrinks to fit. Figure code works in the 160 × 240 box and uses figureUnitsToPoints to
 * size fonts in those units. drawFittedText combines that conversion with measure and wordsFit to
 * search downward for a font size that fits.
 */
#include "mascot/MascotPainting.h"

#include "platform/icons/Icons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace glimplet::MascotPainting {

namespace {

// Lines that `text` takes in `width` with `font`, word-wrapped, and the widest of them.
struct TextBlock {
    int lines = 0;
    double width = 0;
    double height = 0;
};

TextBlock measure(const QString& text, const QFont& font, double width)
{
    TextBlock block;
    // Each newline starts a paragraph that is laid out on its own; lines may break inside a word,
    // so a long word wraps instead of running past the width.
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            block.width = std::max(block.width, line.naturalTextWidth());
            block.height += line.height();
            ++block.lines;
            any = true;
        }
        layout.endLayout();
        // An empty paragraph, as in "a\n\nb", creates no line but still counts as one line of the
        // font's height.
        if (!any) {
            block.height += QFontMetricsF(font).height();
            ++block.lines;
        }
    }
    return block;
}

bool wordsFit(const QString& text, const QFont& font, double width)
{
    const QFontMetricsF metrics(font);
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        // A single word wider than the frame would be split mid-word by measure's
        // anywhere-wrapping, so it counts as not fitting.
        if (metrics.horizontalAdvance(word) > width)
            return false;
    }
    return true;
}

} // namespace

QColor yellow()
{
    return QColor::fromRgbF(1.0, 0.8, 0.0);
}

QColor pink()
{
    return QColor::fromRgbF(1.0, 0.18, 0.33);
}

QColor orange()
{
    return QColor::fromRgbF(1.0, 0.58, 0.0);
}

QColor blue()
{
    return QColor::fromRgbF(0.0, 0.48, 1.0);
}

QPen roundPen(const QColor& color, double width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QBrush colorGradient(const QColor& color, const QRectF& rect)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    // Starts 15% lighter at the top edge and shades to the base colour at the bottom.
    gradient.setColorAt(0, color.lighter(115));
    gradient.setColorAt(1, color);
    return gradient;
}

QRectF fittedRect(const QSizeF& size, const QRectF& frame)
{
    if (size.isEmpty())
        return {};
    // Keeps the whole image visible and centred: a 100 × 50 size in a 40 × 40 frame gives 40 × 20,
    // offset 10 from the top.
    const QSizeF fitted = size.scaled(frame.size(), Qt::KeepAspectRatio);
    return QRectF(frame.center().x() - fitted.width() / 2, frame.center().y() - fitted.height() / 2,
        fitted.width(), fitted.height());
}

QRectF filledRect(const QSizeF& size, const QRectF& frame)
{
    if (size.isEmpty())
        return {};
    // Covers the whole frame, centred: the same 100 × 50 in 40 × 40 becomes 80 × 40 and overhangs
    // by 20 on each side.
    const QSizeF filled = size.scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
    return QRectF(frame.center().x() - filled.width() / 2, frame.center().y() - filled.height() / 2,
        filled.width(), filled.height());
}

void drawFitted(QPainter& painter, const QImage& image, const QRectF& frame)
{
    if (image.isNull())
        return;
    // Fits by the device-independent size, so a 2× image is placed by its logical proportions.
    painter.drawImage(fittedRect(image.deviceIndependentSize(), frame), image);
}

void drawFittedText(QPainter& painter, const QString& text, const QRectF& frame, QFont font,
    double minimumScale, int maxLines, const QColor& color)
{
    if (text.isEmpty() || frame.isEmpty())
        return;
    // A font sized in pixels reports no point size, and then 8 units is used.
    const double fullSize = font.pointSizeF() > 0 ? font.pointSizeF() : 8;
    // Figure text is sized in units of the figure's box, whatever the device's resolution.
    const double toPoints = figureUnitsToPoints(painter);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Lowers the scale by 0.05 at a time from 1.0: with minimumScale 0.6 it tries 1.0, 0.95 and so
    // on until the text fits or the minimum is reached, and the minimum is used even if the text
    // still overflows.
    for (double factor = 1.0;; factor -= 0.05) {
        const double scale = std::max(factor, minimumScale);
        font.setPointSizeF(fullSize * scale * toPoints);
        const TextBlock block = measure(text, font, frame.width());
        // The 0.01 tolerance keeps rounding in line heights from rejecting an exact fit.
        const bool fits = block.lines <= maxLines && block.height <= frame.height() + 0.01
            && wordsFit(text, font, frame.width());
        if (fits || scale <= minimumScale)
            break;
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // Intersected with any clip already in place, so text that overflows at the minimum size is
    // cut at the frame.
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.drawText(frame, Qt::AlignCenter | Qt::TextWrapAnywhere, text);
    painter.restore();
}

double figureUnitsToPoints(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    const int dpi = device ? device->logicalDpiY() : 72;
    // Divides 72 points per inch by the device's dpi: at 96 dpi a 30-unit font becomes 22.5
    // points, which is 30 pixels at that dpi; with no device or a non-positive dpi the factor is
    // 1.
    return dpi > 0 ? 72.0 / dpi : 1.0;
}

void rotatedAbout(QPainter& painter, QPointF centre, double degrees, const std::function<void()>& draw)
{
    painter.save();
    // Translating, rotating and translating back turns the drawing about centre rather than the
    // origin, and save and restore keep the rotation from leaking to later drawing.
    painter.translate(centre);
    painter.rotate(degrees);
    painter.translate(-centre);
    draw();
    painter.restore();
}

QImage renderTransparent(QSize pixels, double scale, const std::function<void(QPainter&)>& paint)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A zero or unallocatable size gives a null image, which is returned without painting.
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // pixels is the output size in device pixels and scale maps the caller's units onto it; for
    // example, a 160 × 240 box at scale 2 needs 320 × 480 pixels.
    painter.scale(scale, scale);
    paint(painter);
    painter.end();
    return image;
}

bool drawSymbol(
    QPainter& painter, const QString& name, const QPointF& centre, double size, const QColor& color)
{
    if (!Icons::hasSymbol(name))
        return false;
    // Four device pixels per point keep the symbol sharp under the figure's own scaling.
    const int pixels = std::max(1, int(std::ceil(size)));
    const QPixmap pixmap = Icons::pixmap(name, pixels, color, 4);
    if (pixmap.isNull())
        return false;
    // The target is a size × size square centred on centre, whatever the pixmap's pixel size.
    painter.drawPixmap(QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size), pixmap,
        QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
    return true;
}

} // namespace glimplet::MascotPainting
