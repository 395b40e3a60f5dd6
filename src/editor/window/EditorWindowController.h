#pragma once

#include "core/CaptureItem.h"
#include "editor/window/EditorServices.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace glimplet {

class AppSettings;
class EditorDocument;
class EditorProjectAutosave;
class EditorProjectStore;
class EditorView;
class StackEditorSelection;

// One editor window: the opened capture, or every page of its screenshot stack, each edited through its
// own document built from the page's hidden project file. It keeps every page's project file saved (350 ms
// after the page's last change, and for every page when the window closes or the program quits), and
// reports its closing with the opened capture's id. Main thread only; the project writes run on the
// window's own save queue.
class EditorWindowController final : public QObject {
    Q_OBJECT
public:
    static constexpr QSize pageWindowSize { 1080, 760 };
    static constexpr QSize stackWindowSize { 1230, 760 };
    static constexpr QSize pageMinimumSize { 860, 600 };
    static constexpr QSize stackMinimumSize { 1010, 600 };
    // The size in points given to a screenshot whose file cannot be read.
    static constexpr QSizeF unreadableImageSize { 1200, 800 };

    // `pages` are the stack's captures in order; none, or an empty list, means `capture` alone. The store
    // reads and writes every page's project file and must outlive the controller. The window is built,
    // centred and not shown.
    EditorWindowController(const CaptureItem& capture, QList<CaptureItem> pages, AppSettings& settings,
        EditorProjectStore& store, std::function<void(QUuid)> onClose, const EditorServices& services,
        QObject* parent = nullptr);
    ~EditorWindowController() override;

    QWidget* window() const { return m_window; }
    const CaptureItem& item() const { return m_item; }
    const QList<CaptureItem>& stackItems() const { return m_stackItems; }
    int pageCount() const { return int(m_documents.size()); }
    EditorDocument& document(int page) const { return *m_documents[size_t(page)]; }
    StackEditorSelection& stackSelection() const { return *m_stackSelection; }
    // The editor view of the page on screen.
    EditorView* editorView() const { return m_view; }

    void showWindow();
    // Closes the window: every page is saved, then the closing is reported.
    void close();
    // Gives every page of a stack the selected page's backdrop, then writes every page's project file,
    // changed or not, and returns once all are written.
    void saveAllPages();
    // Gives every other page of a stack the selected page's backdrop.
    void shareBackground();
    // "Save all screenshots…" of a stack: every page as an edited PNG into a folder the user picks; a
    // refused or failed export shows "Couldn’t export the stack".
    void exportAll(AppSettings& settings);

    // A page's document and whether its project file exists but could not be loaded.
    struct PageDocument {
        std::unique_ptr<EditorDocument> document;
        bool damagedProject = false;
    };
    // The page's document from its project file. With no readable project file it starts from the
    // built-in look with the remembered presentation style, or, when none is remembered, with the
    // automatic recipe's treatment.
    static PageDocument makeDocument(const CaptureItem& page, const EditorProjectStore& store,
        UserDefaults& defaults, MacRecipeLibrary& recipes);
    // The screenshot's size in points, or unreadableImageSize when the file cannot be read as an image.
    static QSizeF loadImageSize(const CaptureItem& capture);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeRootView(AppSettings& settings);

    EditorServices m_services;
    CaptureItem m_item;
    QList<CaptureItem> m_stackItems;
    std::function<void(QUuid)> m_onClose;
    EditorProjectStore& m_projectStore;
    std::vector<std::unique_ptr<EditorDocument>> m_documents;
    std::unique_ptr<StackEditorSelection> m_stackSelection;
    std::unique_ptr<EditorProjectAutosave> m_autosave;
    // Declared after the documents, so the views that observe them go first.
    QPointer<QWidget> m_window;
    EditorView* m_view = nullptr; // owned by the window
};

} // namespace glimplet
