#include "capture/service/DemoButton.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace glimplet {

void drawDemoButton(QPainter& painter, const QString& title, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, 14, 14);
    painter.fillPath(shape, QColor::fromRgbF(0.47f, 0.35f, 0.92f));

    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The title's line box starts 25 points above the bottom edge; its baseline lies a descent higher.
    const qreal baseline = rect.bottom() - 25 - QFontMetricsF(font).descent();
    painter.drawText(QPointF(rect.left() + 34, baseline), title);
    painter.restore();
}

} // namespace glimplet
