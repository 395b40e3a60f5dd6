/*
 * Paints and hit-tests one rounded display tile. shape gives the rounded rectangle that clips the
 * painting and also decides which presses count as clicks. Enter and leave events toggle
 * m_hovering, which switches the border between a thin faint line and a 3-point highlight.
 */
#include "capture/overlays/display/DisplaySelectionTile.h"

#include "platform/icons/Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace glimplet {

namespace {
constexpr qreal kTileCornerRadius = 9;
}

DisplaySelectionTile::DisplaySelectionTile(DisplaySelectionPreview preview, QWidget* parent)
    : QAbstractButton(parent)
    , m_preview(std::move(preview))
{
    setAccessibleName(QStringLiteral("Capture screen %1").arg(m_preview.number));
    setCursor(Qt::PointingHandCursor);
    // With tab focus only, a mouse click does not move keyboard focus onto the tile.
    setFocusPolicy(Qt::TabFocus);
}

QPainterPath DisplaySelectionTile::shape() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kTileCornerRadius, kTileCornerRadius);
    return path;
}

bool DisplaySelectionTile::hitButton(const QPoint& pos) const
{
    // Presses in the corners outside the rounding do not click the tile.
    return shape().contains(QPointF(pos));
}

void DisplaySelectionTile::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DisplaySelectionTile::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void DisplaySelectionTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(rect());
    const QPainterPath path = shape();
    const QColor text = palette().color(QPalette::WindowText);

    painter.save();
    // The clip trims the thumbnail to the rounded corners. save and restore keep that clip away
    // from the border drawn afterwards.
    painter.setClipPath(path);
    QColor fill = text;
    fill.setAlphaF(0.16f);
    painter.fillPath(path, fill);
    if (!m_preview.image.isNull()) {
        // The thumbnail is fitted with its aspect ratio kept and then centred. For example, 1920 ×
        // 1080 in a 200 × 150 tile becomes 200 × 112.5, leaving 18.75 above and below.
        const QSizeF fitted = QSizeF(m_preview.image.size()).scaled(bounds.size(), Qt::KeepAspectRatio);
        const QRectF target(bounds.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.drawImage(target, m_preview.image);
    } else {
        QFont caption = font();
        caption.setPixelSize(10);
        const QString label = QStringLiteral("Screen %1").arg(m_preview.number);
        const int symbolSize = 28;
        const qreal captionHeight = QFontMetricsF(caption).height();
        // The symbol, a 6-point gap and the caption are centred vertically as one block.
        const qreal total = symbolSize + 6 + captionHeight;
        const QPointF top(bounds.center().x(), bounds.center().y() - total / 2);
        const QPixmap symbol
            = Icons::pixmap(QStringLiteral("display"), symbolSize, text, devicePixelRatioF());
        painter.drawPixmap(QPointF(top.x() - symbolSize / 2.0, top.y()), symbol);
        painter.setFont(caption);
        painter.setPen(text);
        painter.drawText(QRectF(bounds.left(), top.y() + symbolSize + 6, bounds.width(), captionHeight),
            Qt::AlignHCenter | Qt::AlignTop, label);
    }
    painter.restore();

    // The border is drawn inside the shape.
    QColor border = m_hovering ? palette().color(QPalette::Highlight) : text;
    const qreal width = m_hovering ? 3 : 1;
    if (!m_hovering)
        border.setAlphaF(0.24f);
    painter.setPen(QPen(border, width));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so insetting by half the width keeps the whole stroke within the
    // bounds. The radius shrinks by the same amount so the border follows the clipped corners.
    const qreal inset = width / 2;
    painter.drawRoundedRect(
        bounds.adjusted(inset, inset, -inset, -inset), kTileCornerRadius - inset, kTileCornerRadius - inset);
}

} // namespace glimplet
