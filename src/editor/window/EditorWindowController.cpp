/*
 * Builds one editor window around a capture or its stack of pages. It makes one document per page,
 * then a single-page view or a stack view over them, and only then subscribes an autosave to the
 * finished documents. The window's close event, caught by the event filter, gives every page the
 * selected page's backdrop, saves every page and reports the closing through the stored callback.
 * The destructor deletes the window and its views first, then the autosave; the documents are
 * destroyed last, with the members.
 */
#include "editor/window/EditorWindowController.h"

#include "editor/model/EditorDocument.h"
#include "editor/model/EditorProjectStore.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/model/MacRecipeLibrary.h"
#include "editor/window/EditorProjectAutosave.h"
#include "editor/window/EditorView.h"
#include "editor/window/StackEditorSelection.h"
#include "editor/window/StackEditorView.h"
#include "editor/window/StackExporter.h"
#include "platform/dialogs/Alert.h"
#include "platform/dialogs/AlertPresenter.h"
#include "platform/images/ImageDensity.h"
#include "platform/log/Log.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace glimplet {

EditorWindowController::EditorWindowController(const CaptureItem& capture, QList<CaptureItem> pages,
    AppSettings& settings, EditorProjectStore& store, std::function<void(QUuid)> onClose,
    const EditorServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_item(capture)
    , m_stackItems(pages.isEmpty() ? QList<CaptureItem> { capture } : std::move(pages))
    , m_onClose(std::move(onClose))
    , m_projectStore(store)
{
    // The selection is built over the same page list; shareBackground reads its index to pick the
    // source page.
    m_stackSelection = std::make_unique<StackEditorSelection>(m_stackItems, services.defaults);

    // The damaged flags are gathered in step with the documents, because the autosave that needs
    // them is made only at the end.
    std::vector<bool> damaged;
    for (const CaptureItem& page : m_stackItems) {
        PageDocument made = makeDocument(page, m_projectStore, services.defaults, services.recipes);
        m_documents.push_back(std::move(made.document));
        damaged.push_back(made.damagedProject);
    }

    // A stack of two or more pages gets the wider sizes, for example 1230 by 760 with a 1010 by
    // 600 minimum instead of 1080 by 760 and 860 by 600.
    const bool stack = m_stackItems.size() > 1;
    m_window = new QWidget;
    m_window->setObjectName(QStringLiteral("EditorWindow"));
    m_window->setWindowTitle(QStringLiteral("Glimplet"));
    // Closing only hides the widget; the controller keeps ownership and deletes it in its
    // destructor.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->setMinimumSize(stack ? stackMinimumSize : pageMinimumSize);
    m_window->resize(stack ? stackWindowSize : pageWindowSize);
    auto* layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeRootView(settings));
    // Centres a window-sized rectangle on the primary screen's available area, so a 1080 by 760
    // window on a 1920 by 1080 area lands near (420, 160); with no screen it stays where Qt puts
    // it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), m_window->size());
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
    // The filter sees the Close event before the widget handles it, which is where every page is
    // saved.
    m_window->installEventFilter(this);

    // Subscribed only now, so that building the documents writes nothing.
    m_autosave = std::make_unique<EditorProjectAutosave>(m_projectStore, services.timer);
    // Page i's document, project path and damaged flag share index i, so all three lists must stay
    // in the same order.
    for (size_t i = 0; i < m_documents.size(); ++i)
        m_autosave->addPage(*m_documents[i], m_stackItems[qsizetype(i)].url.toLocalFile(), damaged[i]);
}

// The filter is removed before the window is deleted, so nothing from the dying widget reaches
// eventFilter; m_view is cleared because the window owns it.
EditorWindowController::~EditorWindowController()
{
    // The views observe the documents, so they go first.
    if (m_window) {
        m_window->removeEventFilter(this);
        m_view = nullptr;
        delete m_window;
    }
    // The autosave goes before the documents it subscribes to, which are destroyed after this
    // body.
    m_autosave.reset();
}

QWidget* EditorWindowController::makeRootView(AppSettings& settings)
{
    // A single page needs no stack view: the EditorView is both the root widget and the view on
    // screen.
    if (m_stackItems.size() == 1) {
        const CaptureItem& page = m_stackItems.first();
        m_view = new EditorView(m_services, page, loadImageSize(page), *m_documents.front(), settings, {});
        return m_view;
    }
    std::vector<EditorDocument*> documents;
    for (const auto& document : m_documents)
        documents.push_back(document.get());
    // The callbacks capture this and the settings object, so both must outlive the stack view.
    auto* stack = new StackEditorView(
        m_services, m_stackItems, std::move(documents), settings, *m_stackSelection,
        [this] { shareBackground(); }, [this, &settings] { exportAll(settings); });
    m_view = stack->editorView();
    // Keeps m_view on the page the stack currently shows.
    connect(stack, &StackEditorView::editorViewChanged, this, [this](EditorView* view) { m_view = view; });
    return stack;
}

// A failed load is logged and flagged as damaged, and the page then starts as a new document.
EditorWindowController::PageDocument EditorWindowController::makeDocument(const CaptureItem& page,
    const EditorProjectStore& store, UserDefaults& defaults, MacRecipeLibrary& recipes)
{
    const QString path = page.url.toLocalFile();
    PageDocument made;
    std::optional<EditorProjectSnapshot> snapshot;
    if (auto loaded = store.load(path)) {
        snapshot = std::move(*loaded);
    } else {
        // Opened as a new page; the damaged file is kept aside before the first save replaces it.
        qCWarning(logEditor).noquote() << loaded.error().message();
        made.damagedProject = true;
    }
    auto preferences = std::make_shared<EditorStylePreferences>(defaults);
    made.document = std::make_unique<EditorDocument>(snapshot, preferences);
    // A loaded project or a remembered presentation style keeps the document as built. Because of
    // the short-circuit, the style is only read when there is no project; the automatic recipe is
    // the last fallback.
    if (snapshot || preferences->loadPresentationStyle())
        return made;
    if (const std::optional<MacRecipe> recipe = recipes.defaultRecipe())
        made.document->applyTreatment(recipe->treatment);
    return made;
}

QSizeF EditorWindowController::loadImageSize(const CaptureItem& capture)
{
    // An unreadable file and a size with zero width or height both fall back to the fixed size.
    const std::optional<QSizeF> size = ImageDensity::pointSizeOfFile(capture.url.toLocalFile());
    if (!size || size->isEmpty())
        return unreadableImageSize;
    return *size;
}

void EditorWindowController::showWindow()
{
    // The QPointer is null once the widget has been deleted.
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void EditorWindowController::close()
{
    if (m_window)
        m_window->close();
}

void EditorWindowController::shareBackground()
{
    // With fewer than two pages there is no other page to copy to.
    if (m_documents.size() < 2)
        return;
    // Takes the source from the page the stack selection marks.
    const EditorDocument& source = *m_documents[size_t(m_stackSelection->index())];
    for (const auto& document : m_documents) {
        // Compares addresses, so only the source page itself is skipped.
        if (document.get() != &source)
            document->copyCanvasStyle(source);
    }
}

void EditorWindowController::saveAllPages()
{
    // The backdrop is shared first, so the files written carry the shared backdrop.
    shareBackground();
    for (int page = 0; page < pageCount(); ++page)
        m_autosave->savePageNow(page);
}

void EditorWindowController::exportAll(AppSettings& settings)
{
    shareBackground();
    QList<StackExporter::Page> pages;
    for (size_t i = 0; i < m_documents.size(); ++i)
        pages.append({ m_stackItems[qsizetype(i)], m_documents[i].get() });
    // The export runs dialogs during which the window may be deleted; the guarded pointer is
    // checked before showing the alert over it.
    QPointer<QWidget> window = m_window;
    const std::optional<QString> failure
        = StackExporter::exportAll(pages, settings, m_services.filePanels, window);
    if (failure && window)
        m_services.alerts.run(Alert { StackExporter::alertTitle(), *failure, { QStringLiteral("OK") },
                                  Alert::Style::Warning, {} },
            window);
}

bool EditorWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // Only the first Close, and only when a callback was given, saves and reports. Exchanging the
    // callback for null makes any later Close event pass through untouched.
    if (watched == m_window && event->type() == QEvent::Close && m_onClose) {
        saveAllPages();
        auto onClose = std::exchange(m_onClose, nullptr);
        onClose(m_item.id);
    }
    // The event is not consumed, so the window still closes normally.
    return QObject::eventFilter(watched, event);
}

} // namespace glimplet
