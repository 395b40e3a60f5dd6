/*
 * Builds, places and dismisses the editor's popovers, and makes the rows and dividers of their
 * menus. The constructor makes a frameless popup owned by the anchor's window. `present` sizes the
 * popup to its contents, works out a corner from the anchor's global rectangle and its screen's
 * available area through `placement`, and then shows it. `hideEvent` reports `dismissed` on every
 * hide. `dismissThenPerform` closes a menu first and runs the row's command on a later event-loop
 * turn.
 */
#include "editor/window/controls/EditorPopover.h"

#include "platform/icons/Icons.h"

#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace glimplet {

EditorPopover::EditorPopover(QWidget& anchor, Edge edge)
    : QFrame(anchor.window(), Qt::Popup | Qt::FramelessWindowHint)
    , m_anchor(&anchor)
    , m_edge(edge)
{
    // Closing deletes the popover, so each opening needs a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
}

QPoint EditorPopover::placement(const QRect& anchor, QSize size, Edge edge, const QRect& available)
{
    // The arrow side of the popover meets the anchor with a small gap; it moves inside the screen.
    constexpr int gap = 6;
    // For an anchor at (100, 200), 30 × 30, and a size of 80 × 40: Leading gives (100 − 6 − 80,
    // 200 + 15 − 20) = (14, 195). Below gives (100 + 15 − 40, 229 + 1 + 6) = (75, 236).
    QPoint corner = edge == Edge::Leading
        ? QPoint(anchor.left() - gap - size.width(), anchor.top() + anchor.height() / 2 - size.height() / 2)
        : QPoint(anchor.left() + anchor.width() / 2 - size.width() / 2, anchor.bottom() + 1 + gap);
    // With no screen area the corner is not clamped. The upper bound is never below the lower one,
    // so a popover wider or taller than the screen sits at its left or top edge. For a screen
    // spanning 0 to 1919 and a width of 80, x = 1900 becomes 1840.
    if (!available.isEmpty()) {
        corner.setX(std::clamp(
            corner.x(), available.left(), std::max(available.left(), available.right() + 1 - size.width())));
        corner.setY(std::clamp(
            corner.y(), available.top(), std::max(available.top(), available.bottom() + 1 - size.height())));
    }
    return corner;
}

void EditorPopover::present()
{
    // This runs before placement so that `size()` is the size of the contents.
    adjustSize();
    // If the anchor has been destroyed, the popover shows at its current position.
    if (m_anchor) {
        const QRect anchor(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
        const QScreen* screen = m_anchor->screen();
        move(placement(anchor, size(), m_edge, screen ? screen->availableGeometry() : QRect()));
    }
    show();
}

void EditorPopover::hideEvent(QHideEvent* event)
{
    // This is emitted for every hide, including `close()` and a click outside.
    QFrame::hideEvent(event);
    Q_EMIT dismissed();
}

QPushButton* makeMenuRow(const QString& title, const QString& symbolName, QWidget* parent)
{
    auto* row = new QPushButton(Icons::icon(symbolName), title, parent);
    row->setFlat(true);
    row->setFocusPolicy(Qt::NoFocus);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding: 4px 8px; border: none; }"
                       "QPushButton:hover { background: palette(midlight); border-radius: 5px; }"));
    return row;
}

QFrame* makeMenuDivider(QWidget* parent)
{
    auto* divider = new QFrame(parent);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedHeight(1);
    return divider;
}

void dismissThenPerform(QObject& context, const std::function<void()>& dismiss, std::function<void()> command)
{
    // `dismiss` may be empty. The command is queued with `context`, so it is dropped if `context`
    // is destroyed first.
    if (dismiss)
        dismiss();
    QTimer::singleShot(0, &context, std::move(command));
}

} // namespace glimplet
