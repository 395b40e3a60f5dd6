/*
 * Lays out the redaction inspector and the helpers behind its status line. Each switch writes to
 * the document's redaction settings and then clears the reviewed flag. The scan and confirm
 * buttons hand off to the view model. One refresh callback recomputes every label, visibility and
 * enabled state from the document's settings and the view state; it runs once at the end of
 * construction and again on each refresh of the section.
 */
#include "editor/panels/sections/RedactionSection.h"

#include "core/Binding.h"
#include "editor/model/EditorDocument.h"
#include "editor/panels/kit/CheckToggle.h"
#include "editor/panels/kit/InspectorFonts.h"
#include "editor/panels/kit/SegmentedControl.h"
#include "editor/window/EditorViewModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <array>

namespace glimplet {

qsizetype activeCoverCount(const RedactionSettings& redaction)
{
    return redaction.makeMask().covers.size();
}

std::optional<RedactionStatus> redactionStatus(
    const RedactionSettings& redaction, bool busy, const std::optional<QString>& error)
{
    // An error wins even while a scan runs or before any scan, and isError makes the refresh paint
    // it red.
    if (error)
        return RedactionStatus { *error, true };
    // Before the first scan, and while a scan runs, the status line is hidden.
    if (!redaction.scanned || busy)
        return std::nullopt;
    const qsizetype count = activeCoverCount(redaction);
    if (count == 0)
        return RedactionStatus { QStringLiteral(
            "No covers are active. Check the image yourself before sharing.") };
    // For example, three active covers read "3 active covers".
    return RedactionStatus { QStringLiteral("%1 active covers").arg(count) };
}

namespace {

// One switch of the redaction settings: the field, then the review is void (two writes).
Binding<bool> redactionOption(EditorDocument& document, bool RedactionSettings::*field)
{
    return { [&document, field] { return document.redaction().*field; },
        [&document, field](const bool& on) {
            RedactionSettings redaction = document.redaction();
            redaction.*field = on;
            document.setRedaction(redaction);
            // The settings are read again before the second write, so it starts from what the
            // first write left. Any change of scope clears the confirmation, which enables
            // "Confirm redactions" again.
            redaction = document.redaction();
            redaction.reviewed = false;
            document.setRedaction(redaction);
        } };
}

QLabel* captionLabel(const QString& text = {})
{
    auto* label = new QLabel(text);
    label->setFont(InspectorFonts::caption());
    label->setWordWrap(true);
    return label;
}

} // namespace

RedactionSection::RedactionSection(EditorViewModel& model, QWidget* parent)
    : InspectorSection(QStringLiteral("Redaction"), parent)
{
    EditorDocument& document = model.document();
    // This caption names the view now on the canvas; the refresh sets its text, so it starts
    // empty.
    QLabel* viewing = add(captionLabel());
    viewing->setObjectName(QStringLiteral("viewingTitle"));
    QFont semibold = InspectorFonts::caption();
    semibold.setWeight(QFont::DemiBold);
    viewing->setFont(semibold);
    addCaption(QStringLiteral("Click the eye or press R to compare. Zoom in to check the covers."));

    const Binding<bool> everything = redactionOption(document, &RedactionSettings::everything);
    // Index 1 means scan everything. It reads and writes the same field as the refresh's check, so
    // the three kind toggles hide while index 1 is selected.
    add(new SegmentedControl(QStringLiteral("Scan scope"),
        { QStringLiteral("Custom"), QStringLiteral("All text & faces") },
        { [everything] { return everything.get() ? 1 : 0; },
            [everything](const int& index) { everything.set(index == 1); } }));
    const std::array options {
        add(new CheckToggle(QStringLiteral("Faces"), redactionOption(document, &RedactionSettings::faces))),
        add(new CheckToggle(
            QStringLiteral("Personal info"), redactionOption(document, &RedactionSettings::personal))),
        add(new CheckToggle(
            QStringLiteral("Numbers"), redactionOption(document, &RedactionSettings::numbers))),
    };

    // The scan button, a busy bar and a "Scanning…" label share one row; the refresh shows the bar
    // and label only while busy.
    auto* scanRow = add(new QWidget);
    auto* row = new QHBoxLayout(scanRow);
    row->setContentsMargins(0, 0, 0, 0);
    auto* scan = new QPushButton;
    scan->setObjectName(QStringLiteral("scanButton"));
    scan->setAutoDefault(false);
    connect(scan, &QPushButton::clicked, this, [&model] { model.startRedactionScan(); });
    row->addWidget(scan);
    auto* progress = new QProgressBar;
    // A range of 0 to 0 makes Qt draw an indeterminate busy indicator.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedSize(40, 8);
    row->addWidget(progress);
    QLabel* scanning = captionLabel(QStringLiteral("Scanning…"));
    scanning->setObjectName(QStringLiteral("scanningLabel"));
    row->addWidget(scanning);
    row->addStretch(1);

    QLabel* status = add(captionLabel());
    status->setObjectName(QStringLiteral("redactionStatus"));
    CheckToggle* editCovers = add(new CheckToggle(QStringLiteral("Edit covers on canvas"),
        { [&model] { return model.state().editingRedactionCovers; },
            [&model](const bool& on) {
                model.update([on](EditorViewState& state) { state.editingRedactionCovers = on; });
            } }));
    QLabel* editingHint
        = addCaption(QStringLiteral("Drag to add a cover. Click a marked cover to turn it on or off."));
    QPushButton* confirm
        = addButton(QStringLiteral("Confirm redactions"), false, [&model] { model.confirmRedactions(); });

    // Widgets are captured by pointer and the model by reference; every value is derived afresh
    // from the document and the view state.
    onRefresh([&model, viewing, options, scan, progress, scanning, status, editCovers, editingHint, confirm] {
        const RedactionSettings redaction = model.document().redaction();
        const EditorViewState& state = model.state();
        viewing->setText(redaction.showingRedacted ? QStringLiteral("Viewing redacted")
                                                   : QStringLiteral("Viewing original"));
        for (CheckToggle* option : options)
            option->setVisible(!redaction.everything);
        scan->setText(redaction.scanned ? QStringLiteral("Scan again") : QStringLiteral("Scan screenshot"));
        scan->setEnabled(!state.redactionBusy);
        progress->setVisible(state.redactionBusy);
        scanning->setVisible(state.redactionBusy);
        const std::optional<RedactionStatus> line
            = redactionStatus(redaction, state.redactionBusy, state.redactionError);
        status->setVisible(line.has_value());
        status->setText(line ? line->text : QString());
        // Text that is not an error takes the parent's placeholder colour, read at each refresh.
        QPalette palette = status->palette();
        palette.setColor(QPalette::WindowText,
            line && line->isError ? QColor(Qt::red)
                                  : status->parentWidget()->palette().color(QPalette::PlaceholderText));
        status->setPalette(palette);
        editCovers->setEnabled(redaction.showingRedacted);
        editingHint->setVisible(state.editingRedactionCovers);
        // Confirm needs four things: the redacted view, a finished scan, no scan running and no
        // confirmation since the last change. For example, toggling Faces after confirming clears
        // reviewed and enables it again.
        confirm->setEnabled(
            redaction.showingRedacted && redaction.scanned && !state.redactionBusy && !redaction.reviewed);
    });
    // Runs the callback once so the controls match the document from the start.
    refresh();
}

} // namespace glimplet
