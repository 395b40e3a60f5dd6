#include "editor/window/EditorWindowController.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace glimplet {

EditorWindowController::EditorWindowController(const CaptureItem& capture, QList<CaptureItem> pages,
    AppSettings&, EditorProjectStore&, std::function<void(QUuid)> onClose, QObject* parent)
    : QObject(parent)
    , m_capture(capture)
    , m_pages(std::move(pages))
    , m_window(new QWidget)
    , m_onClose(std::move(onClose))
{
    m_window->setWindowTitle(capture.url.fileName());
    auto* layout = new QVBoxLayout(m_window);
    auto* image = new QLabel;
    image->setAlignment(Qt::AlignCenter);
    const QPixmap pixmap(capture.url.toLocalFile());
    image->setPixmap(pixmap.scaled(QSize(960, 640).boundedTo(pixmap.size()), Qt::KeepAspectRatio,
        Qt::SmoothTransformation));
    layout->addWidget(image);
    m_window->installEventFilter(this);
}

EditorWindowController::~EditorWindowController()
{
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->deleteLater();
    }
}

void EditorWindowController::showWindow()
{
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void EditorWindowController::close()
{
    if (m_window)
        m_window->close();
}

void EditorWindowController::saveAllPages() { }

bool EditorWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close && m_onClose) {
        saveAllPages();
        auto onClose = std::move(m_onClose);
        m_onClose = nullptr;
        onClose(m_capture.id);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace glimplet
