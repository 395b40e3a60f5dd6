#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace glimplet {

// The button on the demonstration card: a rounded purple rectangle with its title in white. `rect` is in
// the painter's own (top-left) space; the title's line sits 25 points above the bottom edge and 34 points
// in from the left.
void drawDemoButton(QPainter& painter, const QString& title, const QRectF& rect);

} // namespace glimplet
