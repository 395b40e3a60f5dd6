/*
 * Builds a column of buttons from one table of Tool entries, where an entry without a title stands
 * for a divider the first two times and for the redaction eye the third time. Each button sends
 * its click to its entry's action on the view model and gets a hint tracker for its title and
 * shortcut. refresh runs on every view-state or document change: it re-evaluates the highlight
 * predicates, shows or hides Delete, sets the eye's look and hint title, and opens or closes the
 * shape picker popover to match showingShapes. The picker's own dismissal clears its pointer and
 * closes it in the model.
 */
#include "editor/window/EditorToolStrip.h"

#include "editor/model/EditorDocument.h"
#include "editor/window/EditorViewModel.h"
#include "editor/window/controls/EditorPopover.h"
#include "editor/window/controls/EditorRedactionEyeButton.h"
#include "editor/window/controls/ToolbarButton.h"
#include "platform/icons/Icons.h"

#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace glimplet {

namespace {

constexpr int buttonWidth = 38;

// A 24-point hairline with 4 points above and below.
class StripDivider final : public QWidget {
public:
    // 24 wide by 9 high: four rows above, the one-row line at y = 4, four rows below.
    StripDivider() { setFixedSize(24, 9); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor line = palette().color(QPalette::WindowText);
        // The window text colour at 18% opacity, so the line follows both light and dark palettes.
        line.setAlphaF(0.18);
        painter.fillRect(QRect(0, 4, width(), 1), line);
    }
};

bool selectionIs(const EditorViewModel& model, const EditorSelection& selection)
{
    // Compares the whole selection value, not only its kind, unlike the Loupe check below.
    return model.document().selection() == selection;
}

} // namespace

// A null title marks a divider or the eye slot; a null isActive means the button never highlights
// (Text and Delete selection).
struct EditorToolStrip::Tool {
    const char* title;
    QString symbol;
    std::optional<QString> shortcut;
    bool (*isActive)(const EditorViewModel&);
    void (*action)(EditorViewModel&);
};

QString EditorToolStrip::shortcutLabel(int key)
{
    // NativeText renders the key as this platform names it, e.g. Qt::Key_Backspace becomes
    // "Backspace".
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

EditorToolStrip::EditorToolStrip(EditorViewModel& model, Timer& timer, QWidget& hintSpace,
    EditorToolHintTracker::Publish publish, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("toolStrip"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // `key` wraps one key's label; `letters` takes a label that is not a single key, such as "E /
    // M" for the two stickers and characters shortcuts.
    const auto key = [](int k) { return std::optional(shortcutLabel(k)); };
    const auto letters = [](const char* text) { return std::optional(QString::fromUtf8(text)); };
    using Model = EditorViewModel;
    const Tool tools[] = {
        { "Arrow", Icons::symbol("arrow.up.right"), key(Qt::Key_A),
            [](const Model& m) { return m.state().placementTool && m.state().placementTool->isArrow(); },
            [](Model& m) { m.toggleArrowTool(); } },
        { "Shapes", Icons::symbol("square.on.circle"), key(Qt::Key_S),
            [](const Model& m) {
                // Highlights while the picker shows, or while the inspector is open on a selected
                // shape layer and is not the redaction inspector.
                return m.state().showingShapes
                    || (m.state().inspectorOpen && !m.state().showsRedactionInspector
                        && m.selectedShapeLayer().has_value());
            },
            [](Model& m) { m.toggleShapePicker(); } },
        { "Text", Icons::symbol("textformat"), key(Qt::Key_T), nullptr, [](Model& m) { m.addText(); } },
        { "Stickers / Characters", Icons::symbol("face.smiling"), letters("E / M"),
            [](const Model& m) { return m.state().showingStickers; },
            [](Model& m) { m.toggleStickerPanel(); } },
        { nullptr, {}, {}, nullptr, nullptr },
        { "Adjustments", Icons::symbol("slider.horizontal.3"), key(Qt::Key_J),
            [](const Model& m) {
                // Adjustments and Blur both need the image selection and are told apart by
                // blurToolSelected, so at most one of the two highlights at a time.
                return selectionIs(m, EditorSelection::image()) && !m.state().blurToolSelected;
            },
            [](Model& m) { m.toggleInspectorSelection(EditorSelection::image()); } },
        { "Crop", Icons::symbol("crop"), key(Qt::Key_C),
            [](const Model& m) { return selectionIs(m, EditorSelection::crop()); },
            [](Model& m) { m.toggleInspectorSelection(EditorSelection::crop()); } },
        { "Loupe", Icons::symbol("plus.magnifyingglass"), key(Qt::Key_L),
            [](const Model& m) { return m.document().selection().kind() == EditorSelection::Kind::loupe; },
            [](Model& m) { m.toggleLoupe(); } },
        { "Blur", Icons::symbol("drop.halffull"), key(Qt::Key_B),
            [](const Model& m) {
                return selectionIs(m, EditorSelection::image()) && m.state().blurToolSelected;
            },
            [](Model& m) { m.selectBlurTool(); } },
        { nullptr, {}, {}, nullptr, nullptr },
        { "Background", Icons::symbol("photo.on.rectangle.angled"), std::nullopt,
            [](const Model& m) { return m.isShowingBackgroundInspector(); },
            [](Model& m) { m.toggleBackgroundInspector(); } },
        { nullptr, {}, {}, nullptr, nullptr }, // the redaction eye
        { "Delete selection", Icons::symbol("trash"), key(Qt::Key_Backspace), nullptr,
            [](Model& m) { m.deleteSelection(); } },
    };

    // Counts title-less entries: the first and second (count 1 and 2) add dividers, the third
    // (count 3) becomes the eye, so moving the eye means keeping it the third such entry.
    int dividers = 0;
    for (const Tool& tool : tools) {
        if (!tool.title) {
            if (++dividers < 3) {
                layout->addWidget(new StripDivider, 0, Qt::AlignHCenter);
                continue;
            }
            // The eye gets two paths: the callback passed at construction opens the redaction
            // controls, while a plain click toggles redacted viewing.
            m_eye = new EditorRedactionEyeButton([&model] { model.openRedactionControls(); });
            m_eye->setFocusPolicy(Qt::NoFocus);
            connect(m_eye, &QAbstractButton::clicked, &model, [&model] { model.handleRedactionEyeToggle(); });
            // This tracker is kept, unlike the others, so refresh can retitle it as the eye
            // switches between its two states.
            m_eyeHint = EditorToolHintTracker::attach(
                *m_eye, hintSpace, timer, QStringLiteral("Show redacted"), key(Qt::Key_R), true, publish);
            layout->addWidget(m_eye, 0, Qt::AlignHCenter);
            continue;
        }
        auto* button = new ToolbarButton(tool.symbol, buttonWidth);
        button->setFocusPolicy(Qt::NoFocus);
        button->setObjectName(QString::fromUtf8(tool.title));
        const auto action = tool.action;
        // The action is copied out as a plain function pointer, so the slot does not refer to the
        // `tools` array, which ends with the constructor.
        connect(button, &QAbstractButton::clicked, &model, [&model, action] { action(model); });
        // The tracker is parented to the button and lives and dies with it, so no pointer to it is
        // kept.
        EditorToolHintTracker::attach(
            *button, hintSpace, timer, QString::fromUtf8(tool.title), tool.shortcut, true, publish);
        if (tool.isActive)
            m_highlights.append({ button, tool.isActive });
        layout->addWidget(button, 0, Qt::AlignHCenter);
        // Shapes anchors the picker and Delete has its visibility managed, so both are found by
        // their table titles.
        const QLatin1StringView title(tool.title);
        if (title == QLatin1StringView("Shapes"))
            m_shapes = button;
        else if (title == QLatin1StringView("Delete selection"))
            m_delete = button;
    }

    // State changes and document edits both refresh; the first refresh below puts the buttons in
    // step before either signal fires.
    connect(&model, &EditorViewModel::stateChanged, this, &EditorToolStrip::refresh);
    connect(&model.document(), &EditorDocument::changed, this, &EditorToolStrip::refresh);
    refresh();
}

ToolbarButton* EditorToolStrip::button(const QString& title) const
{
    // Searches all descendants by accessible name, which the hint trackers set; the eye matches
    // "Show redacted" or "Show original" depending on its current state.
    for (ToolbarButton* candidate : findChildren<ToolbarButton*>()) {
        if (candidate->accessibleName() == title)
            return candidate;
    }
    return nullptr;
}

void EditorToolStrip::refresh()
{
    for (const auto& [button, isActive] : m_highlights)
        button->setActive(isActive(m_model));
    // Delete stays hidden while redaction covers are being edited, even when the model could
    // delete the selection.
    m_delete->setVisible(m_model.canDeleteSelection() && !m_model.state().editingRedactionCovers);
    const bool redacted = m_model.document().redaction().showingRedacted;
    m_eye->setRedacted(redacted);
    // setTitle ignores an unchanged title and republishes only while the eye's hint is on screen.
    m_eyeHint->setTitle(redacted ? QStringLiteral("Show original") : QStringLiteral("Show redacted"));
    syncShapePicker();
}

void EditorToolStrip::syncShapePicker()
{
    const bool wanted = m_model.state().showingShapes;
    // No picker is built while the strip is hidden; a later refresh once it is visible opens it if
    // showingShapes still holds.
    if (wanted && !m_shapePicker && isVisible()) {
        m_shapePicker = makeShapePicker();
        m_shapePicker->present();
    } else if (!wanted && m_shapePicker) {
        // The pointer is cleared before close, so the strip no longer counts this picker as open
        // while it closes.
        EditorPopover* picker = m_shapePicker;
        m_shapePicker = nullptr;
        picker->close();
    }
}

EditorPopover* EditorToolStrip::makeShapePicker()
{
    // Anchored at the Shapes button and placed on its leading edge, toward the canvas.
    auto* popover = new EditorPopover(*m_shapes, EditorPopover::Edge::Leading);
    popover->setObjectName(QStringLiteral("shapePicker"));
    // A click outside only closes the picker, so that a click on "Shapes" does not open it again at once.
    popover->setAttribute(Qt::WA_NoMouseReplay);
    popover->setFixedWidth(186);
    auto* column = new QVBoxLayout(popover);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(3);
    auto* heading = new QLabel(QStringLiteral("Add a shape"));
    QFont caption = heading->font();
    // The heading is 85% of the default size, demi-bold, in the placeholder colour.
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    caption.setWeight(QFont::DemiBold);
    heading->setFont(caption);
    heading->setForegroundRole(QPalette::PlaceholderText);
    heading->setContentsMargins(8, 8, 8, 8);
    column->addWidget(heading);

    struct Row {
        ShapeKind kind;
        QString symbol;
    };
    const Row rows[] = {
        { ShapeKind::rectangle, Icons::symbol("rectangle") },
        { ShapeKind::roundedRectangle, Icons::symbol("rectangle.roundedtop") },
        { ShapeKind::circle, Icons::symbol("circle") },
        { ShapeKind::ellipse, Icons::symbol("oval") },
        { ShapeKind::triangle, Icons::symbol("triangle") },
        { ShapeKind::diamond, Icons::symbol("diamond") },
        { ShapeKind::star, Icons::symbol("star") },
        { ShapeKind::speechBubble, Icons::symbol("bubble.left") },
        { ShapeKind::highlight, Icons::symbol("highlighter") },
    };
    for (const Row& row : rows) {
        QPushButton* button = makeMenuRow(toRaw(row.kind), row.symbol, popover);
        button->setObjectName(toRaw(row.kind));
        // The slot copies the model pointer and the kind; dismissThenPerform gets the closing of
        // the picker first and the shape insertion second.
        connect(button, &QPushButton::clicked, &m_model, [model = &m_model, kind = row.kind] {
            dismissThenPerform(
                *model, [model] { model->closeShapePicker(); },
                [model, kind] { model->addShapeOfKind(kind); });
        });
        column->addWidget(button);
    }
    // A dismissal from a click elsewhere drops the pointer and clears showingShapes, so the next
    // refresh does not open it again.
    connect(popover, &EditorPopover::dismissed, this, [this] {
        m_shapePicker = nullptr;
        m_model.closeShapePicker();
    });
    return popover;
}

} // namespace glimplet
