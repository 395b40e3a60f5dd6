/*
 * Builds the capture library window: a header, a filter bar, and a stacked area that shows either
 * an empty-library page or the card grid. AppState's capture and metadata signals and the model's
 * search and label signals all lead to reload, which refreshes the summary, the label picker and
 * the grid's items. The model's editingLabelsForChanged signal drives syncLabelEditor, which
 * opens, keeps or replaces the label sheet. Card and menu actions go through lambdas that test
 * each callback first, so any callback may be left empty. Labels… and Move to Trash change the
 * model rather than acting directly.
 */
#include "app/shell/CaptureLibraryView.h"

#include "app/model/AppState.h"
#include "app/shell/CaptureLabelEditor.h"
#include "app/shell/CaptureLibraryGrid.h"
#include "app/shell/ShellTextStyle.h"
#include "platform/icons/Icons.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace glimplet {

namespace {

    // Stretches above and below the symbol and text keep the group vertically centred.
    QWidget* emptyLibraryView(QWidget* parent)
    {
        auto* view = new QWidget(parent);
        view->setObjectName(QStringLiteral("emptyLibrary"));
        auto* column = new QVBoxLayout(view);
        column->setSpacing(8);
        column->addStretch(1);
        auto* symbol = new QLabel(view);
        const QColor secondary = ShellTextStyle::secondaryColor(view->palette());
        symbol->setPixmap(Icons::pixmap(QStringLiteral("photo.on.rectangle"), 44, secondary, view->devicePixelRatioF()));
        symbol->setAlignment(Qt::AlignCenter);
        auto* title = new QLabel(QStringLiteral("No captures yet"), view);
        title->setAlignment(Qt::AlignCenter);
        ShellTextStyle::apply(title, ShellTextStyle::Role::Title2, QFont::Bold);
        auto* description = new QLabel(QStringLiteral("Your screenshots will appear here automatically."), view);
        description->setAlignment(Qt::AlignCenter);
        description->setWordWrap(true);
        ShellTextStyle::apply(description, ShellTextStyle::Role::Body, QFont::Normal, true);
        column->addWidget(symbol);
        column->addWidget(title);
        column->addWidget(description);
        column->addStretch(1);
        return view;
    }

} // namespace

CaptureLibraryView::CaptureLibraryView(AppState& state, CaptureAction onEdit, CaptureAction onCopy,
    CaptureAction onSave, CaptureAction onReveal, CaptureAction onDelete, std::function<void()> onImport,
    std::function<void()> onRevealFolder, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_onEdit(std::move(onEdit))
    , m_onCopy(std::move(onCopy))
    , m_onSave(std::move(onSave))
    , m_onReveal(std::move(onReveal))
    , m_onImport(std::move(onImport))
    , m_onRevealFolder(std::move(onRevealFolder))
    , m_model(new CaptureLibraryModel(state, std::move(onDelete), this))
{
    setMinimumSize(minimumContentSize);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // buildHeader and buildFilterBar append to layout(), so they must run after the column layout
    // is set, and their call order decides the vertical order: header, divider, filter bar,
    // content.
    buildHeader();
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);
    buildFilterBar();

    m_content = new QStackedWidget(this);
    // The empty page is added first, so it is index 0, which reload selects when the library has
    // no captures.
    m_content->addWidget(emptyLibraryView(m_content));
    CaptureLibraryCard::Actions actions;
    // Each card action checks its callback at call time, so a card can be built even when the
    // window was given no action.
    actions.onEdit = [this](const CaptureItem& item) {
        if (m_onEdit)
            m_onEdit(item);
    };
    actions.onCopy = [this](const CaptureItem& item) {
        if (m_onCopy)
            m_onCopy(item);
    };
    actions.onSave = [this](const CaptureItem& item) {
        if (m_onSave)
            m_onSave(item);
    };
    actions.onContextMenu
        = [this](const CaptureItem& item, const QPoint& globalPos) { showContextMenu(item, globalPos); };
    m_grid = new CaptureLibraryGrid(*m_model, std::move(actions), m_content);
    m_content->addWidget(m_grid);
    column->addWidget(m_content, 1);

    // Any metadata change, such as a label edit, rebuilds the summary, the picker and every card.
    connect(&m_state, &AppState::capturesChanged, this, &CaptureLibraryView::reload);
    connect(&m_state, &AppState::captureMetadataChanged, this, &CaptureLibraryView::reload);
    connect(m_model, &CaptureLibraryModel::searchTextChanged, this, &CaptureLibraryView::reload);
    connect(m_model, &CaptureLibraryModel::selectedLabelChanged, this, &CaptureLibraryView::reload);
    connect(m_model, &CaptureLibraryModel::editingLabelsForChanged, this, &CaptureLibraryView::syncLabelEditor);
    // The first reload fills the summary, the picker and the grid before the window is shown.
    reload();
}

CaptureLibraryView::~CaptureLibraryView()
{
    // The sheet outlives nothing: it edits a capture of this window only.
    if (m_labelEditor)
        delete m_labelEditor;
}

void CaptureLibraryView::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(22, 38, 22, 15);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    auto* title = new QLabel(QStringLiteral("Captures"), header);
    ShellTextStyle::apply(title, ShellTextStyle::Role::Title2, QFont::DemiBold);
    m_summary = new QLabel(header);
    m_summary->setObjectName(QStringLiteral("summary"));
    ShellTextStyle::apply(m_summary, ShellTextStyle::Role::Callout, QFont::Normal, true);
    titles->addWidget(title);
    titles->addWidget(m_summary);
    row->addLayout(titles);
    row->addStretch(1);

    auto* import = new QPushButton(Icons::icon(QStringLiteral("photo.badge.plus")), QStringLiteral("Import"), header);
    import->setObjectName(QStringLiteral("import"));
    connect(import, &QPushButton::clicked, this, [this] {
        if (m_onImport)
            m_onImport();
    });
    auto* folder
        = new QPushButton(Icons::icon(QStringLiteral("folder")), QStringLiteral("Show capture folder"), header);
    folder->setObjectName(QStringLiteral("showCaptureFolder"));
    connect(folder, &QPushButton::clicked, this, [this] {
        if (m_onRevealFolder)
            m_onRevealFolder();
    });
    row->addWidget(import, 0, Qt::AlignBottom);
    row->addWidget(folder, 0, Qt::AlignBottom);
    // layout() is the QVBoxLayout created in the constructor; the cast depends on that.
    static_cast<QVBoxLayout*>(layout())->addWidget(header);
}

void CaptureLibraryView::buildFilterBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(10);
    m_search = new QLineEdit(bar);
    m_search->setPlaceholderText(QStringLiteral("Search captures and recognized text"));
    m_search->setClearButtonEnabled(true);
    // Each keystroke updates the search text, and the model's change signal then rebuilds the
    // grid.
    connect(m_search, &QLineEdit::textChanged, m_model, &CaptureLibraryModel::setSearchText);
    row->addWidget(m_search, 1);

    auto* pickerTitle = new QLabel(QStringLiteral("Label"), bar);
    m_labelPicker = new QComboBox(bar);
    m_labelPicker->setFixedWidth(170);
    m_labelPicker->setAccessibleName(QStringLiteral("Label"));
    pickerTitle->setBuddy(m_labelPicker);
    connect(m_labelPicker, &QComboBox::currentIndexChanged, this, [this](int index) {
        // reloadLabelChoices clears and refills the picker, which emits this signal; without the
        // flag, the first added entry would reset the selected label to "All" and restart reload
        // from inside reload.
        if (m_updatingPicker || index < 0)
            return;
        m_model->setSelectedLabel(m_labelPicker->itemData(index).toString());
    });
    row->addWidget(pickerTitle);
    row->addWidget(m_labelPicker);
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

void CaptureLibraryView::reload()
{
    m_summary->setText(m_model->summaryText());
    reloadLabelChoices();
    // The emptiness test ignores the filters: an empty library shows the empty page, while filters
    // that match nothing show an empty grid.
    if (m_state.stackRepresentatives().isEmpty()) {
        // The grid's old cards are still dropped while the empty page is shown.
        m_grid->setItems({});
        m_content->setCurrentIndex(0);
        return;
    }
    m_content->setCurrentWidget(m_grid);
    m_grid->setItems(m_model->filteredCaptures());
}

void CaptureLibraryView::reloadLabelChoices()
{
    m_updatingPicker = true;
    // Clearing also resets the picker's current index, so the flag is set first.
    m_labelPicker->clear();
    int selected = -1;
    for (const auto& [title, value] : m_model->labelChoices()) {
        m_labelPicker->addItem(title, value);
        // A label named like the "All labels" value selects that entry: both stand for every capture.
        if (selected < 0 && value == m_model->selectedLabel())
            selected = m_labelPicker->count() - 1;
    }
    // A selected label that no capture carries any more shows no entry until the user picks one.
    m_labelPicker->setCurrentIndex(selected);
    m_updatingPicker = false;
}

QMenu* CaptureLibraryView::makeContextMenu(const CaptureItem& item, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const bool gif = CaptureLibraryModel::isGIF(item);
    // The item is captured by value, so the menu's actions still work after a reload has replaced
    // the cards. Using this as the context drops the connections if the view is destroyed first.
    menu->addAction(gif ? QStringLiteral("Preview GIF") : QStringLiteral("Edit"), this, [this, item] {
        if (m_onEdit)
            m_onEdit(item);
    });
    menu->addAction(QStringLiteral("Labels…"), this, [this, item] { m_model->setEditingLabelsFor(item); });
    menu->addAction(QStringLiteral("Show in Files"), this, [this, item] {
        if (m_onReveal)
            m_onReveal(item);
    });
    menu->addSeparator();
    // Trashing goes through the model, so hover and any open label sheet for this capture are
    // cleared first.
    menu->addAction(QStringLiteral("Move to Trash"), this, [this, item] { m_model->moveToTrash(item); });
    return menu;
}

void CaptureLibraryView::showContextMenu(const CaptureItem& item, const QPoint& globalPos)
{
    QMenu* menu = makeContextMenu(item, this);
    // popup does not block, so the menu deletes itself once it closes instead of being freed here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void CaptureLibraryView::syncLabelEditor()
{
    const std::optional<CaptureItem> editing = m_model->editingLabelsFor();
    // An open sheet is replaced when editing is cleared or now names a different capture, compared
    // by id.
    if (m_labelEditor && (!editing || m_labelEditor->item().id != editing->id)) {
        CaptureLabelEditor* editor = m_labelEditor;
        m_labelEditor = nullptr;
        // Disconnecting first stops the close from emitting finished into this view, which would
        // otherwise clear the choice that has just been made.
        editor->disconnect(this);
        editor->close();
        // deleteLater because this can run while the editor is still delivering its own finished
        // signal.
        editor->deleteLater();
    }
    // A sheet already open for the same capture is kept as it is.
    if (!editing || m_labelEditor)
        return;
    m_labelEditor = new CaptureLabelEditor(m_state, *editing, this);
    m_labelEditor->setObjectName(QStringLiteral("labelEditor"));
    // Closing the sheet clears the model's choice, and the resulting signal brings control back
    // here to close and delete the editor.
    connect(m_labelEditor, &QDialog::finished, this, [this] { m_model->setEditingLabelsFor(std::nullopt); });
    m_labelEditor->open();
}

} // namespace glimplet
