/*
 * Draws a text capsule with a soft shadow and keeps it at the bottom centre of its parent.
 * setStatus sets the text and shows or hides the widget. When showing, it re-places the widget
 * from sizeHint and raises it above its siblings.
 */
#include "editor/window/EditorStatusBadge.h"

#include <QPainter>
#include <QPainterPath>

namespace glimplet {

namespace {
constexpr int kBadgePaddingX = 18;
constexpr int kBadgePaddingY = 10;
constexpr int kShadowRoom = 12;
constexpr int kBottomPadding = 22;
} // namespace

EditorStatusBadge::EditorStatusBadge(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("editorStatusBadge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    QFont badgeFont = font();
    badgeFont.setPixelSize(13);
    badgeFont.setWeight(QFont::DemiBold);
    setFont(badgeFont);
    hide();
}

void EditorStatusBadge::setStatus(const std::optional<QString>& status)
{
    m_text = status.value_or(QString());
    setAccessibleName(m_text);
    setVisible(status.has_value());
    if (status) {
        place();
        raise();
    }
    update();
}

QSize EditorStatusBadge::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The widget is kShadowRoom larger than the capsule on every side, so the shadow drawn outside
    // the capsule fits.
    return { metrics.horizontalAdvance(m_text) + 2 * kBadgePaddingX + 2 * kShadowRoom,
        metrics.height() + 2 * kBadgePaddingY + 2 * kShadowRoom };
}

void EditorStatusBadge::place()
{
    if (!parentWidget())
        return;
    const QSize size = sizeHint();
    const QRect area = parentWidget()->rect();
    // The bottom kShadowRoom pixels are shadow, so the capsule ends kBottomPadding above the
    // parent's bottom: a parent 600 high and a badge 60 high give y = 600 - 22 - 60 + 12 = 530,
    // and the capsule's bottom lands at 530 + 60 - 12 = 578.
    setGeometry(area.center().x() - size.width() / 2,
        area.bottom() + 1 - kBottomPadding - size.height() + kShadowRoom, size.width(), size.height());
}

void EditorStatusBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom);
    QPainterPath shape;
    shape.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    // A soft shadow below, in a few widening rings.
    for (int ring = 1; ring <= 4; ++ring) {
        QPainterPath shadow;
        // Each ring grows by one more pixel and sits 5 pixels lower; at an alpha of 11 each, the
        // overlaps darken toward the capsule.
        const QRectF grown = capsule.adjusted(-ring, -ring + 5, ring, ring + 5);
        shadow.addRoundedRect(grown, grown.height() / 2, grown.height() / 2);
        painter.fillPath(shadow, QColor(0, 0, 0, int(255 * 0.18 / 4)));
    }
    painter.fillPath(shape, QColor(0, 0, 0, int(255 * 0.84)));
    painter.setPen(Qt::white);
    painter.drawText(capsule, Qt::AlignCenter, m_text);
}

} // namespace glimplet
