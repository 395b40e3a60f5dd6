/*
 * Opens and tracks the application's windows: editors keyed by capture id, one GIF preview, and
 * single settings, library and screen-recording-setup windows. Each opener brings an existing
 * window forward if there is one; otherwise it builds one with makeWindow. Most close callbacks
 * drop their controller and call restoreAccessoryPolicyIfIdle, so the program can go back to
 * tray-only. openCapture sends GIFs to the preview and other files to an editor, and an editor
 * reports its own closing through the id callback.
 */
#include "analytics/UsageAnalytics.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/MenuBarPopoverModel.h"
#include "platform/dialogs/AlertPresenter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace glimplet {

namespace {
// Centres the window's current size in the primary screen's available area; without a primary
// screen the window stays where it is.
void centreOnScreen(QWidget* window)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(0, 0), window->size());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
}

AppDelegate::Controller AppDelegate::makeWindow(
    QWidget* content, const QString& title, QSize size, std::function<void()> onClose)
{
    // A parentless top-level widget, filled by the content with no margins.
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setWindowTitle(title);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
    window->resize(size);
    centreOnScreen(window);
    // The Controller type frees the controller with deleteLater, so it can be reset from inside
    // its own close callback.
    return Controller(new ManagedWindowController(window, std::move(onClose)));
}

QSizeF AppDelegate::gifPreviewContentSize(const QSizeF& imageSize)
{
    const qreal width = imageSize.width();
    const qreal height = imageSize.height();
    // Scales down to fit 800 × 600 but never up, then keeps at least 240 × 160. A 1600 × 900 GIF
    // gives scale 0.5 and 800 × 450; a 100 × 50 one keeps scale 1 and grows to 240 × 160. The max
    // with 1 keeps a zero side from dividing by zero.
    const qreal scale = std::min({ 1.0, 800.0 / std::max(width, 1.0), 600.0 / std::max(height, 1.0) });
    return { std::max(width * scale, 240.0), std::max(height * scale, 160.0) };
}

void AppDelegate::closeEditor(const QUuid& id)
{
    const auto it = m_editors.find(id);
    // Only closes the editor; the map entry is removed by the close callback set in openCapture,
    // or by the caller.
    if (it != m_editors.end())
        it->second->close();
}

void AppDelegate::openCapture(const CaptureItem& item)
{
    closeStatusPopover();
    // The program becomes a regular application before any window shows.
    activateRegularPolicy();

    // An editor already open for this capture is brought back instead of making a second one.
    if (const auto it = m_editors.find(item.id); it != m_editors.end()) {
        it->second->show();
        return;
    }
    if (MenuBarPopoverModel::isGIF(item.url)) {
        openGIFPreview(item);
        return;
    }
    if (!m_services.views.editor)
        return;
    auto editor
        = m_services.views.editor(item, m_state->stackItems(item), *m_settings, [self = weak()](QUuid id) {
              if (!self)
                  return;
              const auto it = self->m_editors.find(id);
              if (it == self->m_editors.end())
                  return;
              // The editor reports from inside its own close; it goes once that has returned.
              std::shared_ptr<EditorHandle> closing(std::move(it->second));
              self->m_editors.erase(it);
              // The empty lambda holds the last reference, so the editor is destroyed on the next
              // turn of the event loop.
              QTimer::singleShot(0, [closing] {});
              self->restoreAccessoryPolicyIfIdle();
          });
    // The raw pointer is taken before the move, because after it the map owns the editor.
    EditorHandle* shown = editor.get();
    m_editors[item.id] = std::move(editor);
    shown->show();
}

void AppDelegate::openGIFPreview(const CaptureItem& item)
{
    if (!m_services.views.gifPreview)
        return;
    GIFPreviewContent content = m_services.views.gifPreview(item.url);
    // A missing view, one that does not animate, or an empty size is refused, and the view is
    // deleted here because no window took it.
    if (!content.view || !content.animates || content.imageSize.isEmpty()) {
        delete content.view;
        showAlert(QStringLiteral("Couldn’t open this GIF."));
        // With nothing opened no window's closing would bring the tray-only state back.
        restoreAccessoryPolicyIfIdle();
        return;
    }
    // Only one GIF preview exists at a time, so an open one is closed first.
    if (m_gifPreview)
        m_gifPreview->close();

    const QSizeF size = gifPreviewContentSize(content.imageSize);
    QPointer<QWidget> view = content.view;
    Controller controller = makeWindow(
        content.view, item.url.fileName(), size.toSize(), [self = weak(), view, stop = content.stop] {
            // The stop function runs only while the view still exists.
            if (view && stop)
                stop();
            if (self) {
                self->m_gifPreview.reset();
                self->m_gifPreviewFile.clear();
                self->restoreAccessoryPolicyIfIdle();
            }
        });
    controller->window()->setWindowFlag(Qt::WindowMinMaxButtonsHint);
    controller->window()->setWindowFilePath(item.url.toLocalFile());
    m_gifPreview = std::move(controller);
    m_gifPreviewFile = item.url;
    m_gifPreview->showAndFront();
}

void AppDelegate::openSettings()
{
    closeStatusPopover();
    activateRegularPolicy();
    // The settings window is reused, and it is fixed at 470 × 575.
    if (m_settingsWindowController) {
        m_settingsWindowController->showAndFront();
        return;
    }
    QWidget* content
        = m_services.views.settings ? m_services.views.settings(*m_settings, m_services.analytics) : nullptr;
    m_settingsWindowController
        = makeWindow(content, QStringLiteral("Glimplet Settings"), QSize(470, 575), [self = weak()] {
              if (!self)
                  return;
              self->m_settingsWindowController.reset();
              self->restoreAccessoryPolicyIfIdle();
          });
    m_settingsWindowController->window()->setFixedSize(470, 575);
    m_settingsWindowController->showAndFront();
}

void AppDelegate::showCaptureLibrary()
{
    closeStatusPopover();
    activateRegularPolicy();
    if (m_captureLibraryWindowController) {
        m_captureLibraryWindowController->showAndFront();
        return;
    }
    LibraryCallbacks callbacks;
    callbacks.onEdit = forwardTo(&AppDelegate::openCapture);
    callbacks.onCopy = forwardTo(&AppDelegate::copyCapture);
    callbacks.onSave = forwardTo(&AppDelegate::saveCaptureAs);
    callbacks.onReveal = forwardTo(&AppDelegate::revealCapture);
    callbacks.onDelete = forwardTo(&AppDelegate::trashLibraryCapture);
    callbacks.onImport = forwardTo(&AppDelegate::importImages);
    callbacks.onRevealFolder = forwardTo(&AppDelegate::revealCaptureFolder);
    QWidget* content
        = m_services.views.library ? m_services.views.library(*m_state, std::move(callbacks)) : nullptr;
    m_captureLibraryWindowController
        = makeWindow(content, QStringLiteral("Glimplet Captures"), QSize(780, 590), [self = weak()] {
              if (!self)
                  return;
              self->m_captureLibraryWindowController.reset();
              self->restoreAccessoryPolicyIfIdle();
          });
    // The library window can be resized, but not below 620 × 440.
    m_captureLibraryWindowController->window()->setMinimumSize(620, 440);
    m_captureLibraryWindowController->showAndFront();
}

void AppDelegate::showScreenRecordingSetup()
{
    closeStatusPopover();
    // Unlike the other windows, this one neither switches to the regular policy on opening nor
    // calls restoreAccessoryPolicyIfIdle on closing.
    if (m_screenRecordingSetup) {
        m_screenRecordingSetup->showAndFront();
        return;
    }
    QWidget* content
        = m_services.views.screenRecordingSetup ? m_services.views.screenRecordingSetup() : nullptr;
    m_screenRecordingSetup
        = makeWindow(content, QStringLiteral("Screen Recording Setup"), QSize(445, 256), [self = weak()] {
              if (self)
                  self->m_screenRecordingSetup.reset();
          });
    // A floating utility panel that stays up while the user works elsewhere.
    QWidget* panel = m_screenRecordingSetup->window();
    // setWindowFlags replaces the flags makeWindow set, and it runs before the first show.
    panel->setWindowFlags(
        Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    panel->setFixedSize(445, 256);
    m_screenRecordingSetup->showAndFront();
}

} // namespace glimplet
