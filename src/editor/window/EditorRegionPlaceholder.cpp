/*
 * Draws a dashed rounded frame with its title centred, and gives the same title as its accessible
 * name and tooltip.
 */
#include "editor/window/EditorRegionPlaceholder.h"

#include <QPainter>

namespace glimplet {

EditorRegionPlaceholder::EditorRegionPlaceholder(const QString& objectName, QString title, QWidget* parent)
    : QWidget(parent)
    , m_title(std::move(title))
{
    setObjectName(objectName);
    setAccessibleName(m_title);
    setToolTip(m_title);
}

QSize EditorRegionPlaceholder::sizeHint() const
{
    // Leaves 12 pixels on either side of the title and 8 above and below it.
    return QSize(fontMetrics().horizontalAdvance(m_title) + 24, fontMetrics().height() + 16);
}

void EditorRegionPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor line = palette().color(QPalette::PlaceholderText);
    line.setAlphaF(0.5);
    painter.setPen(QPen(line, 1, Qt::DashLine));
    // The half-pixel inset puts the 1-pixel dashed line on pixel centres, drawn at half the
    // placeholder colour's opacity.
    painter.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 6, 6);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // A narrow column shows its title across its width as far as it fits.
    painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, m_title);
}

} // namespace glimplet
