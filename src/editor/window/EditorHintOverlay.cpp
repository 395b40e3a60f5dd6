/*
 * Draws one tool hint as a floating bubble: a title and, when there is one, a shortcut in a
 * rounded chip, over a dark rounded rectangle with a soft shadow. setHint stores the hint, raises
 * the widget and repaints. bubbleRect sizes the bubble from the font metrics and places it with
 * the hint's frame centre. paintEvent draws the shadow, body, border, title and chip into that
 * rect. The widget takes no mouse events or focus, so controls beneath stay usable.
 */
#include "editor/window/EditorHintOverlay.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace glimplet {

namespace {

// The bubble: the title and, when there is one, the shortcut in a chip 8 points after it, with 9 points
// of margin left and right and 5 above and below, on a dark rounded rectangle.
constexpr double kMarginX = 9;
constexpr double kMarginY = 5;
constexpr double kChipGap = 8;
constexpr double kChipPaddingX = 5;
constexpr double kChipPaddingY = 2;

// Starts from the widget's own font, so its family is kept, and sets only the size and weight.
QFont titleFont(QFont font)
{
    font.setPointSizeF(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont chipFont()
{
    // The shortcut chip uses the system's fixed-pitch font.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(11);
    font.setWeight(QFont::DemiBold);
    return font;
}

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
    // Raised above its siblings only when there is a hint to show; clearing just repaints an empty
    // widget.
    if (m_hint)
        raise();
    update();
}

QRectF EditorHintOverlay::bubbleRect() const
{
    if (!m_hint)
        return {};
    // Width adds up the title, the gap, the chip text and the chip padding; height is whichever is
    // taller, the title line or the padded chip.
    const QFontMetricsF title(titleFont(font()));
    double width = title.horizontalAdvance(m_hint->title);
    double height = title.height();
    if (m_hint->shortcut) {
        const QFontMetricsF chip(chipFont());
        width += kChipGap + chip.horizontalAdvance(*m_hint->shortcut) + 2 * kChipPaddingX;
        height = std::max(height, chip.height() + 2 * kChipPaddingY);
    }
    // The bubble keeps its natural size: it is never squeezed or wrapped.
    const QSizeF natural(width + 2 * kMarginX, height + 2 * kMarginY);
    // The hint supplies its frame centre from the overlay's current width, so the bubble follows
    // resizes.
    const QPointF centre = m_hint->frameCentre(this->width());
    if (m_hint->opensLeft) {
        // Trailing-aligned in its 220-point frame, so that it ends next to the control.
        const double frameRight = centre.x() + EditorToolHint::leftHintWidth / 2;
        return { frameRight - natural.width(), centre.y() - natural.height() / 2, natural.width(),
            natural.height() };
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
    // A soft shadow 3 points below, in a few widening rings.
    for (int ring = 1; ring <= 8; ring += 2) {
        QPainterPath shadow;
        shadow.addRoundedRect(bubble.adjusted(-ring, -ring + 3, ring, ring + 3), 7 + ring, 7 + ring);
        painter.fillPath(shadow, QColor(0, 0, 0, int(255 * 0.42 / 6)));
    }
    QPainterPath shape;
    shape.addRoundedRect(bubble, 7, 7);
    painter.fillPath(shape, QColor::fromRgbF(0.18f, 0.18f, 0.18f));
    painter.setPen(QPen(QColor(255, 255, 255, int(255 * 0.28)), 1));
    // The rect is inset half a point so the 1-point border line falls inside the filled shape.
    painter.drawRoundedRect(bubble.adjusted(0.5, 0.5, -0.5, -0.5), 6.5, 6.5);

    const QRectF row = bubble.adjusted(kMarginX, kMarginY, -kMarginX, -kMarginY);
    const QFont title = titleFont(font());
    painter.setFont(title);
    painter.setPen(Qt::white);
    // The title's width is measured on its own, so the chip can start kChipGap after it.
    const double titleWidth = QFontMetricsF(title).horizontalAdvance(m_hint->title);
    painter.drawText(QRectF(row.left(), row.top(), titleWidth, row.height()),
        Qt::AlignLeft | Qt::AlignVCenter, m_hint->title);
    if (!m_hint->shortcut)
        return;
    const QFont chip = chipFont();
    const QFontMetricsF chipMetrics(chip);
    const QSizeF chipSize(chipMetrics.horizontalAdvance(*m_hint->shortcut) + 2 * kChipPaddingX,
        chipMetrics.height() + 2 * kChipPaddingY);
    // The chip is centred vertically on the row, whatever the heights of the title and the chip.
    const QRectF chipRect(
        QPointF(row.left() + titleWidth + kChipGap, row.center().y() - chipSize.height() / 2), chipSize);
    QPainterPath chipShape;
    chipShape.addRoundedRect(chipRect, 4, 4);
    painter.fillPath(chipShape, QColor(255, 255, 255, int(255 * 0.16)));
    painter.setFont(chip);
    painter.setPen(Qt::white);
    painter.drawText(chipRect, Qt::AlignCenter, *m_hint->shortcut);
}

} // namespace glimplet
