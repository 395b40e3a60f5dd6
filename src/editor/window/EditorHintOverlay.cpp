#include "editor/window/EditorHintOverlay.h"

#include <QPainter>
#include <QPainterPath>

namespace glimplet {

namespace {
constexpr double kHintPaddingX = 10;
constexpr double kHintPaddingY = 6;
} // namespace

EditorHintOverlay::EditorHintOverlay(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("editorHintOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void EditorHintOverlay::setHint(const std::optional<EditorToolHint>& hint)
{
    m_hint = hint;
    if (m_hint)
        raise();
    update();
}

QString EditorHintOverlay::text() const
{
    if (!m_hint)
        return {};
    return m_hint->shortcut ? m_hint->title + QStringLiteral("   Shortcut: ") + *m_hint->shortcut
                            : m_hint->title;
}

QRectF EditorHintOverlay::bubbleRect() const
{
    if (!m_hint)
        return {};
    const QFontMetricsF metrics(font());
    const QSizeF natural(metrics.horizontalAdvance(text()) + 2 * kHintPaddingX, metrics.height() + 2 * kHintPaddingY);
    const QPointF centre = m_hint->frameCentre(width());
    if (m_hint->opensLeft) {
        // Right-aligned in its 220-point frame, so that it ends next to the control.
        const double frameRight = centre.x() + EditorToolHint::leftHintWidth / 2;
        const double bubbleWidth = std::min(natural.width(), EditorToolHint::leftHintWidth);
        return { frameRight - bubbleWidth, centre.y() - natural.height() / 2, bubbleWidth, natural.height() };
    }
    return { centre.x() - natural.width() / 2, centre.y() - natural.height() / 2, natural.width(),
        natural.height() };
}

void EditorHintOverlay::paintEvent(QPaintEvent*)
{
    if (!m_hint)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bubble = bubbleRect();
    QPainterPath shape;
    shape.addRoundedRect(bubble, 7, 7);
    painter.fillPath(shape, palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawText(bubble.adjusted(kHintPaddingX, 0, -kHintPaddingX, 0), Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, bubble.width() - 2 * kHintPaddingX));
}

} // namespace glimplet
