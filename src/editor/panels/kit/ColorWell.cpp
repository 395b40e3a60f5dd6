#include "editor/panels/kit/ColorWell.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace glimplet {

ColorWell::ColorWell(const QString& title, bool withOpacity, Binding<QColor> color, QWidget* parent)
    : BoundControl(parent)
    , m_color(std::move(color))
    , m_withOpacity(withOpacity)
{
    setObjectName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // An untitled well is its swatch alone, for rows that place their own caption beside it.
    if (!title.isEmpty()) {
        row->addWidget(new QLabel(title));
        row->addStretch(1);
    }
    m_swatch = new QToolButton;
    m_swatch->setAccessibleName(title);
    m_swatch->setFixedSize(44, 24);
    m_swatch->setIconSize(QSize(36, 16));
    row->addWidget(m_swatch);
    connect(m_swatch, &QToolButton::clicked, this, &ColorWell::openDialog);
    refresh();
}

ColorWell::~ColorWell()
{
    delete m_dialog.data();
}

void ColorWell::refresh()
{
    m_shown = m_color.get();
    if (!m_withOpacity)
        m_shown.setAlphaF(1);
    paintSwatch();
}

void ColorWell::pick(const QColor& color)
{
    QColor picked = color;
    if (!m_withOpacity)
        picked.setAlphaF(1);
    m_color.set(picked);
}

void ColorWell::openDialog()
{
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    // Not modal, so that the canvas shows each colour while the user is still choosing; the dialog belongs
    // to this well and goes with it.
    m_dialog = new QColorDialog(m_shown, window());
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setWindowTitle(objectName());
    m_dialog->setOption(QColorDialog::ShowAlphaChannel, m_withOpacity);
    m_dialog->setOption(QColorDialog::NoButtons, true);
    connect(m_dialog, &QColorDialog::currentColorChanged, this, &ColorWell::pick);
    m_dialog->show();
}

void ColorWell::paintSwatch()
{
    QPixmap pixmap(m_swatch->iconSize() * m_swatch->devicePixelRatioF());
    pixmap.setDevicePixelRatio(m_swatch->devicePixelRatioF());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QRectF area(QPointF(0, 0), QSizeF(m_swatch->iconSize()));
    // A checkerboard under the colour, so that its opacity shows.
    const int cell = 4;
    for (int y = 0; y < area.height(); y += cell) {
        for (int x = 0; x < area.width(); x += cell)
            painter.fillRect(
                QRectF(x, y, cell, cell), ((x + y) / cell) % 2 ? QColor(204, 204, 204) : Qt::white);
    }
    painter.fillRect(area, m_shown);
    painter.setPen(QColor(0, 0, 0, 60));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.end();
    m_swatch->setIcon(QIcon(pixmap));
}

} // namespace glimplet
