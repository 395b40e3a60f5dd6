#pragma once

#include "core/CaptureItem.h"
#include "editor/window/EditorServices.h"

#include <QDialog>
#include <QPointer>
#include <QSizeF>
#include <QUuid>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QScrollArea;

namespace glimplet {

class AppSettings;
class CanvasColumn;
class CompositionView;
class EditorDocument;
class EditorHintOverlay;
class EditorSidebarColumn;
class EditorStatusBadge;
class EditorToolStrip;
class EditorTopBar;
class EditorViewModel;
class KeyMonitor;

// The main editor view of one page, as a layout only: the top row with the top bar's controls at its
// trailing end, a divider, and the work row of the canvas column, the sidebar (273 points when open, 0
// when closed), a divider and the 54-point tool strip along the trailing edge; over it the hover hint and
// the status badge. Everything it does is its view model's; it shows the model's state and forwards
// clicks and keys. The canvas column is the composition canvas in its zoomable viewport; regions still to be
// built are named placeholders when the services give no factory for them (`inspectorSidebar`, `stickerTray`).
class EditorView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int toolStripWidth = 54;

    EditorView(const EditorServices& services, const CaptureItem& item, QSizeF imageSize,
        EditorDocument& document, AppSettings& settings, std::function<void()> onExportAll,
        QWidget* parent = nullptr);
    ~EditorView() override;

    EditorViewModel& model() const { return *m_model; }
    EditorSidebarColumn& sidebar() const { return *m_sidebar; }
    CompositionView& canvas() const { return *m_canvas; }
    CanvasColumn& canvasColumn() const { return *m_column; }
    EditorStatusBadge& statusBadge() const { return *m_badge; }
    EditorHintOverlay& hintOverlay() const { return *m_hints; }
    QWidget& topRow() const { return *m_topRow; }
    EditorTopBar& topBar() const { return *m_topBar; }
    EditorToolStrip& toolStrip() const { return *m_toolStrip; }
    // The system's reduce-motion choice; X11 has none, so it is off unless set.
    void setReduceMotion(bool reduce);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* makeTopRow();
    QWidget* makeToolStripColumn();
    void applyState();
    void presentSheets();
    QDialog* makeSheet(int index);

    const EditorServices m_services;
    EditorViewModel* m_model = nullptr;
    QWidget* m_topRow = nullptr;
    EditorTopBar* m_topBar = nullptr;
    CompositionView* m_canvas = nullptr;
    CanvasColumn* m_column = nullptr;
    KeyMonitor* m_deleteMonitor = nullptr;
    KeyMonitor* m_shortcutMonitor = nullptr;
    EditorSidebarColumn* m_sidebar = nullptr;
    EditorToolStrip* m_toolStrip = nullptr;
    EditorStatusBadge* m_badge = nullptr;
    EditorHintOverlay* m_hints = nullptr;
    // The four sheets, in the order they attach: character creation, text selection, recipes, sticker
    // pack studio; each with the request it was presented for.
    static constexpr int sheetCount = 4;
    std::array<QPointer<QDialog>, sheetCount> m_sheets;
    std::array<std::optional<QString>, sheetCount> m_sheetRequests;
    bool m_reduceMotion = false;
    bool m_stickerTrayMade = false;
    std::optional<QUuid> m_requestedEditingText; // the editing text last handed to the canvas
    bool m_alertQueued = false;
};

} // namespace glimplet
