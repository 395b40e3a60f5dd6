/*
 * Builds the top bar's row of the text recognition icon, Recipes, and the copy group of two joined
 * buttons on an accent backing. Every control gets a hint tracker that publishes relative to
 * `hintSpace`, showing its shortcut in native key names. refresh copies the view state into the
 * icon and opens or closes the two popovers through one helper, whose content the static factories
 * build from the state at each opening. Each menu row closes its popover in the model and then
 * runs its command through dismissThenPerform.
 */
#include "editor/window/EditorTopBar.h"

#include "editor/model/EditorDocument.h"
#include "editor/window/EditorViewModel.h"
#include "editor/window/controls/EditorPopover.h"
#include "editor/window/controls/ScanningTextIcon.h"
#include "editor/window/controls/ToolbarButton.h"
#include "platform/icons/Icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace glimplet {

namespace {

// The copy group's backing: the accent colour in a rounded rectangle of radius 8 that also clips it.
class CopyGroup final : public QWidget {
public:
    CopyGroup()
    {
        setObjectName(QStringLiteral("copyControls"));
        setAccessibleName(QStringLiteral("Copy"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath backing;
        backing.addRoundedRect(QRectF(rect()), 8, 8);
        // The backing uses the palette's Highlight colour, clipped to the rounded rectangle.
        painter.fillPath(backing, palette().color(QPalette::Highlight));
        // The thin light line between the two buttons, 19 points high and centred.
        for (QObject* child : children()) {
            auto* separator = qobject_cast<QWidget*>(child);
            if (separator && separator->objectName() == QLatin1String("copySeparator")) {
                QColor line(Qt::white);
                line.setAlphaF(0.3);
                const QRect at = separator->geometry();
                // Centred on the separator: with a centre at y = 20 the line runs from y = 11 to
                // 29, 19 rows.
                painter.fillRect(QRect(at.x(), at.center().y() - 9, 1, 19), line);
            }
        }
    }
};

// Shared by both popover contents: a fixed width, 8 margins on all sides and 3 between rows.
QVBoxLayout* makeMenuStack(QWidget& menu, int width)
{
    menu.setFixedWidth(width);
    auto* stack = new QVBoxLayout(&menu);
    stack->setContentsMargins(8, 8, 8, 8);
    stack->setSpacing(3);
    return stack;
}

// Linux key names for a shortcut given as a key sequence ("Ctrl+C" stays "Ctrl+C" on Linux).
QString shortcutText(const char* sequence)
{
    // The sequence is parsed as portable text and rendered as native text, e.g. "Ctrl+Alt+E".
    return QKeySequence(QString::fromLatin1(sequence)).toString(QKeySequence::NativeText);
}

} // namespace

EditorTopBar::EditorTopBar(
    EditorViewModel& model, QWidget& hintSpace, EditorToolHintTracker::Publish publishHint, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("topBar"));
    Timer& timer = model.services().timer;
    // Passes false for opensLeft, where the tool strip passes true.
    const auto hint = [&](QWidget& control, const QString& title, const char* shortcut) {
        EditorToolHintTracker::attach(
            control, hintSpace, timer, title, shortcutText(shortcut), false, publishHint);
    };

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    m_scan = new ScanningTextIcon;
    m_scan->setObjectName(QStringLiteral("textRecognitionButton"));
    hint(*m_scan, QStringLiteral("Text recognition"), "O");
    // The click only toggles the menu in the state; refresh then opens or closes the popover.
    connect(m_scan, &QAbstractButton::clicked, &model, [&model] { model.toggleTextRecognitionMenu(); });
    row->addWidget(m_scan);

    m_recipes = new ToolbarButton(Icons::symbol("square.stack.3d.up"), 38);
    m_recipes->setObjectName(QStringLiteral("recipesButton"));
    hint(*m_recipes, QStringLiteral("Recipes"), "Ctrl+R");
    connect(m_recipes, &QAbstractButton::clicked, &model, [&model] { model.openRecipes(); });
    row->addWidget(m_recipes);

    auto* group = new CopyGroup;
    auto* joined = new QHBoxLayout(group);
    joined->setContentsMargins(0, 0, 0, 0);
    joined->setSpacing(0);
    m_copy = new ToolbarButton(Icons::symbol("doc.on.doc"), 38);
    m_copy->setObjectName(QStringLiteral("copyButton"));
    m_copyMenu = new ToolbarButton(Icons::symbol("chevron.down"), 24);
    m_copyMenu->setObjectName(QStringLiteral("copyMenuButton"));
    // Both buttons get the active and joined looks, so the pair draws as one unit on the accent
    // backing.
    for (ToolbarButton* button : { m_copy, m_copyMenu }) {
        button->setActive(true);
        button->setJoined(true);
    }
    auto* separator = new QWidget;
    separator->setObjectName(QStringLiteral("copySeparator"));
    separator->setFixedWidth(1);
    joined->addWidget(m_copy);
    joined->addWidget(separator);
    joined->addWidget(m_copyMenu);
    hint(*m_copy, QStringLiteral("Copy screenshot"), "Ctrl+C");
    hint(*m_copyMenu, QStringLiteral("Copy and save options"), "Ctrl+Alt+E");
    // The copy actions menu is closed in the state before copying, so it does not stay open across
    // a direct copy.
    connect(m_copy, &QAbstractButton::clicked, &model, [&model] {
        model.closeCopyActions();
        model.copyEditedImage();
    });
    connect(m_copyMenu, &QAbstractButton::clicked, &model, [&model] { model.toggleCopyActions(); });
    row->addWidget(group);

    // Applies the initial state; EditorView::applyState calls refresh again on each state change.
    refresh();
}

void EditorTopBar::refresh()
{
    const EditorViewState& state = m_model.state();
    m_scan->setCompleted(state.didCopyRecognizedText);
    m_scan->setLoading(state.isCopyingRecognizedText);
    m_scan->setActive(state.showingScanActions);

    // A popover open in the state but not on screen opens; one on screen but closed in the state goes. Its
    // own dismissal (a click elsewhere) closes it in the state.
    const auto follow = [this](QPointer<EditorPopover>& popover, bool open, QWidget& anchor,
                            QWidget* (*makeContent)(EditorViewModel&), void (EditorViewModel::*close)()) {
        // The pointer is cleared before close, so the popover no longer counts as open while it
        // closes.
        if (!open && popover) {
            EditorPopover* closing = popover;
            popover = nullptr;
            closing->close();
        }
        // Nothing more to do when the state wants it closed or it is already on screen.
        if (!open || popover)
            return;
        popover = new EditorPopover(anchor, EditorPopover::Edge::Below);
        popover->setAttribute(Qt::WA_NoMouseReplay); // a click on the anchor only closes it
        auto* layout = new QVBoxLayout(popover);
        layout->setContentsMargins(0, 0, 0, 0);
        // The content is built once per opening, so later state changes do not rebuild an open
        // popover.
        layout->addWidget(makeContent(m_model));
        // Dismissal calls the given close member on the model, so the state matches what is on
        // screen and refresh does not reopen it.
        connect(
            popover, &EditorPopover::dismissed, &m_model, [model = &m_model, close] { (model->*close)(); });
        popover->present();
    };
    follow(m_scanPopover, state.showingScanActions, *m_scan, &EditorTopBar::makeRecognizedTextPanel,
        &EditorViewModel::closeRecognizedTextPopover);
    follow(m_copyPopover, state.showingCopyActions, *m_copyMenu, &EditorTopBar::makeCopySaveMenu,
        &EditorViewModel::closeCopyActions);
}

QWidget* EditorTopBar::makeRecognizedTextPanel(EditorViewModel& model)
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("recognizedTextPanel"));
    QVBoxLayout* stack = makeMenuStack(*panel, recognizedPanelWidth);
    const EditorViewState& state = model.state();
    // Computed once, because both Copy All Text and Select Text Freely are enabled only when there
    // is an image to recognise.
    const bool hasImage = model.makeTextRecognitionImage().has_value();
    const auto addRow = [&](const QString& title, const QString& symbol, std::function<void()> command) {
        QPushButton* row = makeMenuRow(title, symbol, panel);
        // The command is copied into the slot, because the `command` parameter ends when addRow
        // returns.
        QObject::connect(row, &QPushButton::clicked, &model, [&model, command] {
            dismissThenPerform(
                model, [&model] { model.closeRecognizedTextPopover(); }, command);
        });
        stack->addWidget(row);
        return row;
    };

    addRow(QStringLiteral("Copy All Text"), Icons::symbol("doc.on.doc"), [&model] {
        model.copyAllRecognizedText();
    })->setEnabled(!state.isCopyingRecognizedText && hasImage);

    // The found items are left out while the redacted view is showing, and when there are none.
    if (!model.document().redaction().showingRedacted && !state.recognizedItems.isEmpty()) {
        stack->addWidget(makeMenuDivider());
        auto* caption = new QLabel(QStringLiteral("Found in screenshot"), panel);
        caption->setContentsMargins(8, 0, 8, 0);
        QFont font = caption->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        caption->setFont(font);
        caption->setForegroundRole(QPalette::PlaceholderText);
        stack->addWidget(caption);
        // At most recognizedRowLimit rows: if the limit were 5 and there were 8 items, only the
        // first five would be listed.
        for (const RecognizedTextItem& item : state.recognizedItems.first(
                 std::min<qsizetype>(state.recognizedItems.size(), EditorViewModel::recognizedRowLimit))) {
            // Indexed by the item's kind as an integer in the order phone, envelope, map pin,
            // link, person, so each kind's value must lie from 0 to 4 in that order.
            static const QString symbols[] = { Icons::symbol("phone"), Icons::symbol("envelope"),
                Icons::symbol("mappin.and.ellipse"), Icons::symbol("link"), Icons::symbol("person") };
            addRow(
                item.rowTitle(), symbols[int(item.kind)], [&model, item] { model.copyRecognizedItem(item); });
        }
    }

    stack->addWidget(makeMenuDivider());
    addRow(QStringLiteral("Select Text Freely…"), Icons::symbol("text.viewfinder"), [&model] {
        model.openTextSelection();
    })->setEnabled(hasImage);
    return panel;
}

QWidget* EditorTopBar::makeCopySaveMenu(EditorViewModel& model)
{
    auto* menu = new QWidget;
    menu->setObjectName(QStringLiteral("copySaveMenu"));
    QVBoxLayout* stack = makeMenuStack(*menu, copyMenuWidth);
    const auto addRow = [&](const QString& title, const QString& symbol, const QString& help,
                            std::function<void()> command) {
        QPushButton* row = makeMenuRow(title, symbol, menu);
        // The help text becomes a tooltip; Copy and Save all screenshots pass an empty one.
        row->setToolTip(help);
        QObject::connect(row, &QPushButton::clicked, &model, [&model, command] {
            dismissThenPerform(
                model, [&model] { model.closeCopyActions(); }, command);
        });
        stack->addWidget(row);
    };
    addRow(QStringLiteral("Copy"), Icons::symbol("doc.on.doc"), {}, [&model] { model.copyEditedImage(); });
    addRow(QStringLiteral("Download"), Icons::symbol("arrow.down.to.line"),
        QStringLiteral("Save a PNG in Downloads"), [&model] { model.saveToDownloads(); });
    addRow(QStringLiteral("Save…"), Icons::symbol("square.and.arrow.down"),
        QStringLiteral("Choose a filename and folder"), [&model] { model.chooseSaveLocation(); });
    // The row exists only when an export-all function is set; that function is copied into the
    // slot when the menu is built.
    if (model.onExportAll()) {
        stack->addWidget(makeMenuDivider());
        addRow(QStringLiteral("Save all screenshots…"), Icons::symbol("square.stack"), {},
            [exportAll = model.onExportAll()] { exportAll(); });
    }
    return menu;
}

} // namespace glimplet
