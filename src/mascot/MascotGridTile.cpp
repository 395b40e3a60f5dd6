/*
 * A button tile drawn entirely in paintEvent: a rounded card, an optional picture centred at the
 * top and a clipped title beneath it. A helper for small caption labels sits alongside it. Callers
 * set the picture and the title font after construction, and both setters recompute the size hint
 * and repaint. setSelected repaints only when the state changes.
 */
#include "mascot/MascotGridTile.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace glimplet {

QLabel* makeCaptionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setForegroundRole(QPalette::PlaceholderText);
    QFont caption = label->font();
    // Uses 85% of the label's own font size, so the caption follows the widget's current font.
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    label->setFont(caption);
    return label;
}

MascotGridTile::MascotGridTile(
    QString id, QColor selectionColor, double selectedFillOpacity, int verticalPadding, QWidget* parent)
    : QAbstractButton(parent)
    , m_id(std::move(id))
    , m_selectionColor(selectionColor)
    , m_selectedFillOpacity(selectedFillOpacity)
    , m_verticalPadding(verticalPadding)
{
    setCursor(Qt::PointingHandCursor);
    // Tiles stretch to share their grid row's width but keep the height that sizeHint gives.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MascotGridTile::setPicture(const QPixmap& picture, QSize pictureSize)
{
    m_picture = picture;
    m_pictureSize = pictureSize;
    updateGeometry();
    update();
}

void MascotGridTile::setTitleFont(const QFont& font, int titleHeight, int maxLines)
{
    m_titleFont = font;
    m_titleHeight = titleHeight;
    m_maxLines = maxLines;
    updateGeometry();
    update();
}

void MascotGridTile::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("Selected") : QString());
    update();
}

QSize MascotGridTile::sizeHint() const
{
    // Width is the picture's width (at least 40) plus 8, and height stacks padding, picture, a
    // 4-unit gap and the title; the outfit grid's 48 × 62 previews with padding 5 and title height
    // 20 give 56 × 96.
    return QSize(std::max(m_pictureSize.width(), 40) + 8,
        m_verticalPadding * 2 + m_pictureSize.height() + 4 + m_titleHeight);
}

QSize MascotGridTile::minimumSizeHint() const
{
    // Only the height is held; the width of 10 lets narrow grid columns squeeze tiles below their
    // picture's width.
    return QSize(10, sizeHint().height());
}

void MascotGridTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by 1 so the 2-pixel selection outline is not cut off at the widget's edges.
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(card, 8, 8);
    QColor fill = m_selected ? m_selectionColor : palette().color(QPalette::WindowText);
    // Unselected tiles get a faint 4% wash of the text colour, and selected ones get the selection
    // colour at the caller's opacity.
    fill.setAlphaF(m_selected ? m_selectedFillOpacity : 0.04);
    painter.fillPath(shape, fill);
    if (m_selected) {
        painter.setPen(QPen(m_selectionColor, 2));
        painter.drawPath(shape);
    }

    double y = m_verticalPadding;
    if (!m_picture.isNull()) {
        const QRectF target(
            (width() - m_pictureSize.width()) / 2.0, y, m_pictureSize.width(), m_pictureSize.height());
        // The source rectangle is the pixmap's full pixel size, so a high-density pixmap is drawn
        // down into the logical picture size.
        painter.drawPixmap(target, m_picture, QRectF(QPointF(0, 0), QSizeF(m_picture.size())));
    }
    // Advances by the picture height even when there is no picture, so titles line up across
    // tiles.
    y += m_pictureSize.height() + 4;
    painter.setFont(m_titleFont);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const int flags
        = Qt::AlignHCenter | Qt::AlignTop | (m_maxLines > 1 ? Qt::TextWordWrap : Qt::TextSingleLine);
    const QRectF titleRect(2, y, width() - 4, m_titleHeight);
    // maxLines only chooses between wrapping and a single line; text taller than titleHeight is
    // cut off by this clip, not elided.
    painter.setClipRect(titleRect);
    painter.drawText(titleRect, flags, text());
}

} // namespace glimplet
