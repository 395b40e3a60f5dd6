/*
 * Paints a fixed-size rounded swatch from a list of colours and lays swatches out in a grid. One
 * colour fills it flat, two or more become a diagonal gradient with evenly spaced stops, and an
 * empty list leaves only the outline. makeSwatchGrid places widgets row by row into the given
 * number of columns, with a stretching column after them that keeps them packed to the left.
 */
#include "editor/panels/backdrop/SwatchButton.h"

#include <QGridLayout>
#include <QLinearGradient>
#include <QPainter>

namespace glimplet {

SwatchButton::SwatchButton(const QString& name, QList<LayerColor> colors, QWidget* parent)
    : QAbstractButton(parent)
    , m_colors(std::move(colors))
{
    setObjectName(name);
    setToolTip(name);
    setAccessibleName(name);
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
}

void SwatchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A default brush paints no fill, which is what an empty colour list shows.
    QBrush fill;
    if (m_colors.size() == 1) {
        fill = m_colors.first().toColor();
    } else if (m_colors.size() > 1) {
        QLinearGradient gradient(square.topLeft(), square.bottomRight());
        for (qsizetype i = 0; i < m_colors.size(); ++i)
            gradient.setColorAt(double(i) / double(m_colors.size() - 1), m_colors[i].toColor());
        fill = gradient;
    }
    QColor outline = palette().color(QPalette::WindowText);
    // The outline darkens while the swatch is pressed.
    outline.setAlphaF(isDown() ? 0.3f : 0.12f);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(square, 5, 5);
}

QGridLayout* makeSwatchGrid(QWidget* host, const QList<QWidget*>& swatches, int columns)
{
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(7);
    for (qsizetype i = 0; i < swatches.size(); ++i)
        grid->addWidget(swatches[i], int(i / columns), int(i % columns), Qt::AlignLeft | Qt::AlignTop);
    // The stretch column just past the last one takes all spare width.
    grid->setColumnStretch(columns, 1);
    return grid;
}

} // namespace glimplet
