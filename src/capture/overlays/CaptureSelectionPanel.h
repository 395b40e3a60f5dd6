#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QScreen;

namespace glimplet {

// A borderless panel that covers one screen above every other window, out of the window manager's hands,
// and that can take the keyboard: the overlay of the window picker. Its content view fills it.
//
// Without a compositing manager nothing shows through a window, so the panel keeps a picture of its
// screen taken just before it opened (backdrop()); its content draws that picture where the desktop should
// show. With a compositor the backdrop is null and the panel is see-through.
class CaptureSelectionPanel final : public QWidget {
    Q_OBJECT
public:
    explicit CaptureSelectionPanel(QScreen* screen);
    ~CaptureSelectionPanel() override;

    void setContentView(QWidget* view);
    QWidget* contentView() const { return m_content; }

    const QPixmap& backdrop() const { return m_backdrop; }
    // Paints what is below the panel in `rect` of `content` (a picture of it, or transparency).
    static void paintBelow(QPainter& painter, const QWidget* content, const QRectF& rect);

    // Raises the panel, gives its content the focus and holds the keyboard while it is shown, so that keys
    // reach the overlay whatever window had the focus.
    void makeKeyAndFront();
    bool holdsKeyboard() const { return m_holdsKeyboard; }

    // The screen the overlays and pickers open on: the first one (the primary first) that holds `pointer`,
    // in global points; else the primary screen; null when there is no screen.
    static QScreen* screenUnderPointer(QPointF pointer);

    // Whether panels of this kind can be see-through on this desktop.
    static bool canBeTranslucent();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<QWidget> m_content;
    QPixmap m_backdrop;
    bool m_holdsKeyboard = false;
};

} // namespace glimplet
