#pragma once

#include "core/CaptureItem.h"
#include "editor/window/EditorServices.h"
#include "platform/async/Timer.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QWidget>
#include <chrono>
#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace glimplet {

class AppSettings;
class EditorDocument;
class EditorView;
class StackEditorSelection;

// The editor of a screenshot stack: a 150-point page strip of numbered live thumbnails on the leading side
// and the ordinary editor of the selected page beside it. All pages share the selected page's backdrop: it
// is copied to every other page when the view is built, 80 ms after the last change of the selected page,
// and before another page is chosen. Choosing a page builds a fresh editor for it and remembers the choice
// for the stack.
class StackEditorView final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds shareDelay { 80 };
    static constexpr int stripWidth = 150;

    // `documents` are the pages' documents in stack order, owned by the window; `shareBackground` copies the
    // selected page's backdrop to the other pages; `onExportAll` is the stack's "Save all screenshots…".
    StackEditorView(const EditorServices& services, QList<CaptureItem> items,
        std::vector<EditorDocument*> documents, AppSettings& settings, StackEditorSelection& selection,
        std::function<void()> shareBackground, std::function<void()> onExportAll, QWidget* parent = nullptr);
    ~StackEditorView() override;

    int selectedIndex() const { return m_selectedIndex; }
    EditorView* editorView() const { return m_editor; }
    QAbstractButton* pageButton(int index) const { return m_pageButtons.value(index); }
    // The thumbnail a page button shows now.
    QImage thumbnail(int index) const;

    void selectPage(int index);

Q_SIGNALS:
    // The editor of another page has replaced the one shown.
    void editorViewChanged(EditorView* view);

private:
    void showEditor();
    void watchSelectedDocument();
    void refreshThumbnail(int index);
    void refreshSelectionLook();

    EditorServices m_services;
    QList<CaptureItem> m_items;
    std::vector<EditorDocument*> m_documents;
    AppSettings& m_settings;
    StackEditorSelection& m_selection;
    std::function<void()> m_shareBackground;
    std::function<void()> m_onExportAll;
    int m_selectedIndex = 0;
    QList<QAbstractButton*> m_pageButtons;
    QList<QLabel*> m_thumbnails;
    std::vector<TimerHandle> m_thumbnailRefresh;
    struct PagePicture {
        bool loaded = false;
        QImage image; // the capture, scaled down for its thumbnail; null when unreadable
        QSizeF size; // the capture's size in points
    };
    std::vector<PagePicture> m_pictures;
    TimerHandle m_pendingShare;
    QMetaObject::Connection m_selectedWatch;
    QVBoxLayout* m_editorSlot = nullptr;
    EditorView* m_editor = nullptr;
};

} // namespace glimplet
