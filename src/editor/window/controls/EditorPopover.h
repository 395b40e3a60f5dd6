#pragma once

#include <QFrame>
#include <QPointer>
#include <functional>

class QPushButton;

namespace glimplet {

// A small popover of the editor, attached to one of its controls: a frameless popup that opens beside the
// control (to its left for the tool strip, below it for the top bar), kept on the control's screen. A click
// elsewhere dismisses it, which reports `dismissed` so that the view state that opened it can follow.
class EditorPopover final : public QFrame {
    Q_OBJECT
public:
    enum class Edge { Leading, Below };

    explicit EditorPopover(QWidget& anchor, Edge edge);

    // Shows the popover beside its anchor; it closes itself on a click elsewhere.
    void present();
    // Where the popover's top-left corner goes for a popover of `size` beside `anchor` (global coordinates)
    // on a screen area `available`.
    static QPoint placement(const QRect& anchor, QSize size, Edge edge, const QRect& available);

Q_SIGNALS:
    // Closed by any means (a click elsewhere, Escape, or `close()`).
    void dismissed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<QWidget> m_anchor;
    Edge m_edge;
};

// The rows of the editor's popover menus (the shape picker, the copy-and-save menu, the recognised-text
// list): a borderless button with a symbol and a one-line title, as wide as the menu and aligned leading,
// padded 8 points left and right and 4 above and below.
QPushButton* makeMenuRow(const QString& title, const QString& symbolName, QWidget* parent = nullptr);

// The thin line between groups of menu rows.
QFrame* makeMenuDivider(QWidget* parent = nullptr);

// Runs `dismiss` at once and `command` after the current event has been handled, so that a menu closes
// before its row's command runs. `context` going away cancels the command.
void dismissThenPerform(
    QObject& context, const std::function<void()>& dismiss, std::function<void()> command);

} // namespace glimplet
