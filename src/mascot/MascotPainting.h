#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

namespace glimplet {

// Drawing helpers shared by the figure's layers.
namespace MascotPainting {

// The platform's named colours as the figure uses them.
QColor yellow();
QColor pink();
QColor orange();
QColor blue();

// A soft top-to-bottom gradient of one colour, lighter at the top.
QBrush colorGradient(const QColor& color, const QRectF& rect);

// Where an image of `size` sits when fitted (aspect kept, whole image visible) or filled (aspect kept,
// frame covered) into `frame`, centred.
QRectF fittedRect(const QSizeF& size, const QRectF& frame);
QRectF filledRect(const QSizeF& size, const QRectF& frame);

// Draws `image` fitted into `frame`; an empty image draws nothing.
void drawFitted(QPainter& painter, const QImage& image, const QRectF& frame);

// `font`'s point size is read as units of the figure's box. Draws `text` centred in `frame` in at most
// `maxLines` lines, shrinking the font down to `minimumScale` of its size until it fits; at the smallest size
// what does not fit is clipped.
void drawFittedText(QPainter& painter, const QString& text, const QRectF& frame, QFont font,
    double minimumScale, int maxLines, const QColor& color);

// Runs `draw` with the painter turned by `degrees` (clockwise on screen) about `centre`.
void rotatedAbout(QPainter& painter, QPointF centre, double degrees, const std::function<void()>& draw);

// Paints with `paint` into a transparent image of `pixels`, antialiased, at `scale` pixels per unit; null
// when the image cannot be made.
QImage renderTransparent(QSize pixels, double scale, const std::function<void(QPainter&)>& paint);

// A pen with round caps and joins, for soft detail lines.
QPen roundPen(const QColor& color, double width);

// Font point size of one unit of the figure's box on the painter's device.
double figureUnitsToPoints(const QPainter& painter);

// Draws a symbol image by name centred on `centre`, `size` points high, in `color`; a name with no symbol
// draws nothing and answers false.
bool drawSymbol(
    QPainter& painter, const QString& name, const QPointF& centre, double size, const QColor& color);

} // namespace MascotPainting

} // namespace glimplet
