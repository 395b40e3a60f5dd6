/*
 * Builds the full-screen overlay window the window picker draws in, along with the helpers around
 * it: the compositor test, the screen choice for a pointer, and painting of what lies beneath. The
 * constructor decides once between translucency and a screenshot backdrop. `paintBelow` reads that
 * choice back through the content view's window, and `makeKeyAndFront` and `hideEvent` pair the
 * keyboard grab with its release.
 */
#include "capture/overlays/CaptureSelectionPanel.h"

#include "platform/geometry/Flip.h"
#include "platform/geometry/ScreenSpace.h"
#include "platform/x11/X11Connection.h"

#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

namespace glimplet {

bool CaptureSelectionPanel::canBeTranslucent()
{
    X11Connection* x11 = X11Connection::application();
    // Off X (tests) nothing is on the screen anyway; a picture would only cost time.
    return !x11 || x11->compositorRunning();
}

QScreen* CaptureSelectionPanel::screenUnderPointer(QPointF pointer)
{
    // The first match in the order of ScreenSpace::orderedScreens wins, so overlapping screen
    // geometries resolve to the earlier screen.
    for (QScreen* screen : ScreenSpace::orderedScreens()) {
        if (Flip::pointerInRect(pointer, screen->geometry(), true))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

CaptureSelectionPanel::CaptureSelectionPanel(QScreen* screen)
    : QWidget(nullptr,
        Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint
            | Qt::NoDropShadowWindowHint)
{
    // Closing the panel does not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    if (canBeTranslucent()) {
        setAttribute(Qt::WA_TranslucentBackground);
    } else if (screen) {
        // The backdrop is grabbed in the constructor, before the panel is shown, so it pictures
        // the desktop and not the panel.
        m_backdrop = screen->grabWindow(0);
    }
    if (screen) {
        setScreen(screen);
        setGeometry(screen->geometry());
    }
}

CaptureSelectionPanel::~CaptureSelectionPanel() = default;

void CaptureSelectionPanel::setContentView(QWidget* view)
{
    // m_content is a QPointer, so it becomes null if the view is destroyed elsewhere, and the
    // checks here and in resizeEvent see that.
    if (m_content)
        m_content->deleteLater();
    m_content = view;
    if (!view)
        return;
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
}

void CaptureSelectionPanel::paintBelow(QPainter& painter, const QWidget* content, const QRectF& rect)
{
    const auto* panel = content ? qobject_cast<const CaptureSelectionPanel*>(content->window()) : nullptr;
    if (panel && !panel->m_backdrop.isNull()) {
        // The backdrop is in device pixels while rects are in points, so the offset rect is
        // scaled: at ratio 2, rect (10, 10, 50 × 20) in content placed at (100, 0) reads (220, 20,
        // 100 × 40).
        const QPointF offset = content->mapTo(panel, QPointF(0, 0));
        const qreal ratio = panel->m_backdrop.devicePixelRatio();
        const QRectF source((rect.topLeft() + offset) * ratio, rect.size() * ratio);
        painter.drawPixmap(rect, panel->m_backdrop, source);
        return;
    }
    painter.save();
    // Source composition replaces the pixels with transparent ones instead of blending over them,
    // which leaves the area see-through.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect, Qt::transparent);
    painter.restore();
}

void CaptureSelectionPanel::makeKeyAndFront()
{
    show();
    raise();
    activateWindow();
    if (m_content)
        m_content->setFocus(Qt::ActiveWindowFocusReason);
    // An overlay out of the window manager's hands gets no focus of its own; holding the keyboard is what
    // brings it the keys.
    grabKeyboard();
    m_holdsKeyboard = true;
}

void CaptureSelectionPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
}

void CaptureSelectionPanel::hideEvent(QHideEvent* event)
{
    // std::exchange clears the flag, so the keyboard is released once and only when
    // makeKeyAndFront took it.
    if (std::exchange(m_holdsKeyboard, false))
        releaseKeyboard();
    QWidget::hideEvent(event);
}

} // namespace glimplet
