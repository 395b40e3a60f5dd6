#include "app/shell/ManagedWindowController.h"

#include <QEvent>

namespace glimplet {

ManagedWindowController::ManagedWindowController(QWidget* window, std::function<void()> onClose)
    : m_window(window)
    , m_onClose(std::move(onClose))
{
    m_window->installEventFilter(this);
}

ManagedWindowController::~ManagedWindowController()
{
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->deleteLater();
    }
}

void ManagedWindowController::showAndFront()
{
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void ManagedWindowController::close()
{
    if (m_window)
        m_window->close();
}

bool ManagedWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // The windows are plain containers whose views never refuse to close, so a close event is the close.
    if (watched == m_window && event->type() == QEvent::Close)
        windowClosed();
    return QObject::eventFilter(watched, event);
}

void ManagedWindowController::windowClosed()
{
    if (!m_onClose)
        return;
    // Runs once; the callback usually drops this controller.
    auto onClose = std::move(m_onClose);
    m_onClose = nullptr;
    onClose();
}

} // namespace glimplet
