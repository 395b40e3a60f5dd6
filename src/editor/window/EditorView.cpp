/*
 * Builds the editor page: a top row holding the top bar, a divider, then the canvas column, the
 * sidebar, a divider and the scrolling tool strip. It creates the view model as its child. Canvas
 * signals feed the model, and the model's stateChanged runs applyState, which pushes the state
 * into the sidebar, badge, top bar, canvas, key monitors, canvas column, modal sheets and a queued
 * alert. All hints of the strip, the top bar and the sidebar's close button go to one overlay that
 * covers the view.
 */
#include "editor/window/EditorView.h"

#include "editor/canvas/CompositionView.h"
#include "editor/window/CanvasColumn.h"
#include "editor/window/EditorCharacterService.h"
#include "editor/window/EditorHintOverlay.h"
#include "editor/window/EditorPlaceholderSheet.h"
#include "editor/window/EditorRegionPlaceholder.h"
#include "editor/window/EditorSidebarColumn.h"
#include "editor/window/EditorStatusBadge.h"
#include "editor/window/EditorToolHintTracker.h"
#include "editor/window/EditorToolStrip.h"
#include "editor/window/EditorTopBar.h"
#include "editor/window/EditorViewModel.h"
#include "editor/window/MacRecipePicker.h"
#include "editor/window/controls/KeyMonitor.h"
#include "editor/window/controls/ToolbarButton.h"
#include "editor/window/ocr/OCRTextSelectionView.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace glimplet {

namespace {

QFrame* makeDivider(QFrame::Shape shape)
{
    auto* divider = new QFrame;
    divider->setFrameShape(shape);
    divider->setFrameShadow(QFrame::Plain);
    if (shape == QFrame::HLine)
        divider->setFixedHeight(1);
    else
        divider->setFixedWidth(1);
    return divider;
}

// The bars' material: a flat shade of the window colour.
void paintAsBar(QWidget& widget)
{
    QPalette palette = widget.palette();
    // QColor::darker(104) gives a shade slightly darker than the window colour.
    palette.setColor(QPalette::Window, palette.color(QPalette::Window).darker(104));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

} // namespace

EditorView::EditorView(const EditorServices& services, const CaptureItem& item, QSizeF imageSize,
    EditorDocument& document, AppSettings& settings, std::function<void()> onExportAll, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("EditorView"));
    setFocusPolicy(Qt::StrongFocus);
    // The model is parented to this view, so it is destroyed with it.
    m_model
        = new EditorViewModel(services, item, imageSize, document, settings, std::move(onExportAll), this);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(makeTopRow());
    stack->addWidget(makeDivider(QFrame::HLine));

    auto* work = new QHBoxLayout;
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(0);
    m_canvas = new CompositionView(document, services.clock);
    // Background taps and the canvas's own end of editing both clear editingTextID the same way.
    const auto endTextEditing
        = [this] { m_model->update([](EditorViewState& s) { s.editingTextID.reset(); }); };
    connect(m_canvas, &CompositionView::backgroundTapped, m_model, endTextEditing);
    connect(m_canvas, &CompositionView::textEditingEnded, m_model, endTextEditing);
    // The canvas and the state agree on the text being typed, so the editor's keys stay off exactly then.
    connect(m_canvas, &CompositionView::editingTextChanged, m_model, [this](std::optional<QUuid> id) {
        // Updates only on a real difference, so an edit the state already holds does not cause
        // another state change.
        if (m_model->state().editingTextID != id)
            m_model->update([id](EditorViewState& s) { s.editingTextID = id; });
    });
    connect(
        m_canvas, &CompositionView::placementAnchorChanged, m_model, &EditorViewModel::updatePlacementAnchor);
    connect(
        m_canvas, &CompositionView::placementFinished, m_model, &EditorViewModel::handlePlacementFinished);
    connect(m_canvas, &CompositionView::existingElementSelected, m_model,
        &EditorViewModel::handleExistingElementSelected);
    m_column = new CanvasColumn(*m_model, m_canvas);
    work->addWidget(m_column, 1);
    m_sidebar = new EditorSidebarColumn;
    // The inspector exists only when an extension supplies a factory for it.
    if (services.extensions.makeInspector)
        m_sidebar->setInspector(services.extensions.makeInspector(*m_model));
    paintAsBar(*m_sidebar);
    work->addWidget(m_sidebar);
    work->addWidget(makeDivider(QFrame::VLine));
    work->addWidget(makeToolStripColumn());
    stack->addLayout(work, 1);

    m_hints = new EditorHintOverlay(this);
    m_badge = new EditorStatusBadge(this);
    // The sidebar's close button publishes straight to the overlay, which already exists at this
    // point.
    EditorToolHintTracker::attach(*m_sidebar->closeButton(), *this, services.timer,
        QStringLiteral("Close controls"), QStringLiteral("Esc"), true,
        [this](const std::optional<EditorToolHint>& hint) { m_hints->setHint(hint); });
    connect(m_sidebar, &EditorSidebarColumn::closeRequested, m_model, &EditorViewModel::closeControls);
    // Delete and the editor's keys act in this window without a focused control, never while a text
    // field or the text layer being edited has the focus.
    m_deleteMonitor = KeyMonitor::deleteKeys(*this, [this] { m_model->deleteSelection(); });
    m_shortcutMonitor = KeyMonitor::shortcuts(*this, [this](const QKeyEvent& key) {
        return m_model->handleShortcut(key.key(), key.modifiers(), key.isAutoRepeat());
    });
    connect(m_model, &EditorViewModel::stateChanged, this, &EditorView::applyState);
    // Clears whichever widget in the window holds keyboard focus.
    connect(m_model, &EditorViewModel::keyboardFocusReleaseRequested, this, [this] {
        if (QWidget* focused = window()->focusWidget())
            focused->clearFocus();
    });
    m_model->setDialogParent(this);
    // Runs once after every part exists, so the first frame already shows the model's state.
    applyState();
}

EditorView::~EditorView()
{
    // Sheets close themselves with delete-on-close; the QPointer reads null for one already gone,
    // and deleting null does nothing.
    for (const QPointer<QDialog>& sheet : m_sheets)
        delete sheet.data();
}

QWidget* EditorView::makeTopRow()
{
    m_topRow = new QWidget;
    m_topRow->setObjectName(QStringLiteral("editorTopRow"));
    paintAsBar(*m_topRow);
    auto* row = new QHBoxLayout(m_topRow);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    row->addSpacing(10);
    row->addStretch(1);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(4);
    // The top bar is built before m_hints exists, hence the null check inside its callback.
    m_topBar = new EditorTopBar(*m_model, *this, [this](const std::optional<EditorToolHint>& hint) {
        if (m_hints)
            m_hints->setHint(hint);
    });
    controls->addWidget(m_topBar);
    row->addLayout(controls);
    return m_topRow;
}

QWidget* EditorView::makeToolStripColumn()
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("toolStripColumn"));
    scroll->setAccessibleName(QStringLiteral("Editor tools"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedWidth(toolStripWidth);
    scroll->setWidgetResizable(true);
    paintAsBar(*scroll);
    auto* content = new QWidget;
    auto* buttons = new QVBoxLayout(content);
    buttons->setContentsMargins(0, 10, 0, 10);
    buttons->setSpacing(4);
    m_toolStrip = new EditorToolStrip(*m_model, m_services.timer, *this,
        [this](const std::optional<EditorToolHint>& hint) { m_hints->setHint(hint); });
    buttons->addWidget(m_toolStrip, 1);
    scroll->setWidget(content);
    return scroll;
}

void EditorView::setReduceMotion(bool reduce)
{
    // Also remembered for applyState, which opens and closes the sidebar without animation while
    // it is set.
    m_reduceMotion = reduce;
    // Every strip and top bar button animates its face (and the eye and scanning icon their drawings).
    for (ToolbarButton* button : findChildren<ToolbarButton*>())
        button->setReduceMotion(reduce);
}

void EditorView::applyState()
{
    const EditorViewState& state = m_model->state();
    // The tray lives while the panel is open: made at each opening, so its search starts empty.
    if (state.showingStickers != m_stickerTrayMade && m_services.extensions.makeStickerTray) {
        m_stickerTrayMade = state.showingStickers;
        m_sidebar->setStickerTray(
            m_stickerTrayMade ? m_services.extensions.makeStickerTray(*m_model) : nullptr);
    }
    m_sidebar->showStickerTray(state.showingStickers);
    // Animates only when motion is not reduced and the view is on screen.
    if (state.inspectorOpen != m_sidebar->isOpen())
        m_sidebar->setOpen(state.inspectorOpen, !m_reduceMotion && isVisible());
    m_badge->setStatus(state.toolbarStatus);
    m_topBar->refresh();
    m_canvas->setImageSize(m_model->imageSize());
    m_canvas->setRaster(m_model->previewRaster());
    m_canvas->setEditingRedactionCovers(state.editingRedactionCovers);
    m_canvas->setPlacementTool(state.placementTool);
    // A text the state asks to edit (a new text opens for typing at once) goes to the canvas; a state
    // that merely has not heard of the canvas's own edit yet does not end it.
    if (state.editingTextID != m_requestedEditingText) {
        m_requestedEditingText = state.editingTextID;
        m_canvas->setEditingTextID(state.editingTextID);
    }
    // Both key monitors stay off while any text layer is being edited.
    m_deleteMonitor->setEnabled(!state.editingTextID);
    m_shortcutMonitor->setEnabled(!state.editingTextID);
    // The column sizes the canvas for the zoom and floats the zoom bar and the failure notice over it.
    m_column->refresh();
    presentSheets();
    // Alerts run modally, so they are shown from the event loop rather than inside a state change.
    if (m_model->pendingAlert() && !m_alertQueued) {
        m_alertQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_alertQueued = false;
            m_model->presentPendingAlert(window());
        });
    }
}

void EditorView::presentSheets()
{
    struct Sheet {
        // What the state asks this sheet for now (a new value presents it again), or nothing.
        std::optional<QString> (*request)(const EditorViewState&);
        void (*dismiss)(EditorViewState&);
    };
    // The order here must match makeSheet's cases: 0 character creation, 1 text selection, 2
    // recipes, 3 (the default) sticker pack studio.
    static constexpr std::array<Sheet, sheetCount> sheets { {
        { [](const EditorViewState& s) {
             return s.showingAvatarCapture ? std::optional(QStringLiteral("avatar")) : std::nullopt;
         },
            [](EditorViewState& s) { s.showingAvatarCapture = false; } },
        { [](const EditorViewState& s) {
             // The text selection request is the source's id, so a new source replaces the open
             // sheet; the draft request is its address in hex, so a new draft object does the
             // same.
             return s.textSelectionSource ? std::optional(s.textSelectionSource->id.toString())
                                          : std::nullopt;
         },
            [](EditorViewState& s) { s.textSelectionSource.reset(); } },
        { [](const EditorViewState& s) {
             return s.showingRecipes ? std::optional(QStringLiteral("recipes")) : std::nullopt;
         },
            [](EditorViewState& s) { s.showingRecipes = false; } },
        { [](const EditorViewState& s) {
             return s.stickerPackDraft
                 ? std::optional(QString::number(quintptr(s.stickerPackDraft.get()), 16))
                 : std::nullopt;
         },
            [](EditorViewState& s) { s.stickerPackDraft.reset(); } },
    } };

    for (size_t i = 0; i < sheets.size(); ++i) {
        const std::optional<QString> request = sheets[i].request(m_model->state());
        if (m_sheets[i] && request != m_sheetRequests[i]) {
            // Asked for no sheet, or for another one: this one goes. Its own dismissal finds the request
            // changed and leaves the state alone.
            m_sheets[i]->close();
            m_sheets[i] = nullptr;
        }
        if (!request || m_sheets[i])
            continue;
        QDialog* sheet = makeSheet(int(i));
        // Delete-on-close frees the sheet when it closes, and the QPointer in m_sheets then reads
        // null.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        connect(
            sheet, &QDialog::finished, m_model, [model = m_model, sheet = sheets[i], presented = *request] {
                if (sheet.request(model->state()) == presented)
                    model->update(sheet.dismiss);
            });
        m_sheets[i] = sheet;
        m_sheetRequests[i] = request;
        // open() shows the sheet window-modal without blocking this call.
        sheet->open();
    }
}

QDialog* EditorView::makeSheet(int index)
{
    switch (index) {
    case 0:
        // The insertion callback holds a QPointer to the model and does nothing once the model is
        // gone.
        if (QDialog* sheet = m_services.characters.makeCreationSheet(this,
                { m_model->state().avatarCaptureStartsFresh,
                    [model = QPointer(m_model)](const QByteArray& png, const QString& pose) {
                        if (model)
                            model->insertCharacterImage(png, pose);
                    } }))
            return sheet;
        // A placeholder sheet stands in when the character service returns no sheet.
        return new EditorPlaceholderSheet(
            QStringLiteral("characterCreationSheet"), QStringLiteral("Create your character"), this);
    case 1:
        // Index 1 is reached only when the request is set, that is, while textSelectionSource
        // holds a value; index 3 likewise only while a draft exists.
        return new OCRTextSelectionView(m_model->state().textSelectionSource->image,
            m_services.textRecognizer, m_services.pasteboard, this);
    case 2:
        return new MacRecipePicker(m_services.recipes, m_model->document(), m_services.alerts, this);
    default:
        if (m_services.extensions.makeStickerPackStudio) {
            if (QDialog* sheet
                = m_services.extensions.makeStickerPackStudio(*m_model->state().stickerPackDraft, this))
                return sheet;
        }
        return new EditorPlaceholderSheet(
            QStringLiteral("stickerPackStudioSheet"), QStringLiteral("Sticker pack studio"), this);
    }
}

void EditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The model is told each time the view is shown, not only the first time.
    m_model->appear();
}

void EditorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The hint overlay covers the whole view, matching hints published in this view's coordinates;
    // the badge places itself again for the new size.
    m_hints->setGeometry(rect());
    m_badge->place();
}

void EditorView::keyPressEvent(QKeyEvent* event)
{
    // Escape that reached the view: end whatever is going on and close the sidebar.
    if (event->key() == Qt::Key_Escape) {
        // Reached only when no focused child handled Escape; the event is accepted so it does not
        // propagate to the parent.
        m_model->closeControls();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace glimplet
