/*
 * Builds the label sheet for one capture and keeps it in step with the model. The constructor lays
 * out a header with Done, the file name, the new-label field with its Add button, and an area that
 * rebuildLabels() fills from the model's metadata for m_item. Every edit goes through AppState's
 * addLabel and removeLabel; the sheet never changes its own rows but rebuilds all of them whenever
 * AppState emits captureMetadataChanged. Showing the sheet starts a fresh analysis, and its result
 * comes back by the same signal.
 */
#include "app/shell/CaptureLabelEditor.h"

#include "app/model/AppState.h"
#include "app/shell/ElidedLabel.h"
#include "app/shell/ShellTextStyle.h"
#include "platform/icons/Icons.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace glimplet {

namespace {

    // Section heading such as "Suggested" or "Applied", set in the semibold caption style.
    QLabel* heading(const QString& text, QWidget* parent)
    {
        auto* label = new QLabel(text, parent);
        ShellTextStyle::apply(label, ShellTextStyle::Role::Caption, QFont::DemiBold, true);
        return label;
    }

} // namespace

CaptureLabelEditor::CaptureLabelEditor(AppState& state, CaptureItem item, QWidget* parent)
    : QDialog(parent)
    , m_state(state)
    , m_item(std::move(item))
{
    setWindowTitle(QStringLiteral("Labels"));
    // Window-modal: it blocks input only to the parent window and its ancestors, not to the rest
    // of the application.
    setWindowModality(Qt::WindowModal);
    // The sheet keeps one size whatever the number of labels.
    setFixedSize(sheetSize);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Labels"), this);
    ShellTextStyle::apply(title, ShellTextStyle::Role::Title2, QFont::DemiBold);
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    // Done is not auto-default, so pressing Return is not routed to closing the sheet.
    done->setAutoDefault(false);
    connect(done, &QPushButton::clicked, this, &CaptureLabelEditor::dismiss);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(done);
    column->addLayout(header);

    auto* fileName = new ElidedLabel(Qt::ElideRight, this);
    ShellTextStyle::apply(fileName, ShellTextStyle::Role::Caption, QFont::Normal, true);
    // Only the last part of the path is shown, cut at the right with an ellipsis when it is too
    // wide.
    fileName->setFullText(QFileInfo(m_item.url.path()).fileName());
    column->addWidget(fileName);

    auto* entry = new QHBoxLayout;
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(QStringLiteral("New label"));
    m_addButton = new QPushButton(QStringLiteral("Add"), this);
    // Add is the dialog's default button, and returnPressed below also adds, so Return in the
    // field applies the label.
    m_addButton->setDefault(true);
    // Add stays enabled only while the trimmed text is not empty; updateAddButton runs on every
    // edit.
    connect(m_field, &QLineEdit::textChanged, this, &CaptureLabelEditor::updateAddButton);
    connect(m_field, &QLineEdit::returnPressed, this, &CaptureLabelEditor::addNewLabel);
    connect(m_addButton, &QPushButton::clicked, this, &CaptureLabelEditor::addNewLabel);
    entry->addWidget(m_field, 1);
    entry->addWidget(m_addButton);
    column->addLayout(entry);

    // Suggestions, applied labels and their rows are rebuilt together whenever the metadata changes.
    m_labelsArea = new QWidget(this);
    // The area and its layout are kept as members so that rebuildLabels can empty and refill them
    // in place.
    m_labelsLayout = new QVBoxLayout(m_labelsArea);
    m_labelsLayout->setContentsMargins(0, 0, 0, 0);
    m_labelsLayout->setSpacing(16);
    column->addWidget(m_labelsArea);
    column->addStretch(1);

    // Connected with no argument, so any emission of the signal rebuilds the rows; the first build
    // happens right after.
    connect(&m_state, &AppState::captureMetadataChanged, this, &CaptureLabelEditor::rebuildLabels);
    rebuildLabels();
    // Run once here because the field starts empty without emitting textChanged, so Add starts
    // disabled.
    updateAddButton();
}

CaptureLabelEditor::~CaptureLabelEditor() = default;

QString CaptureLabelEditor::newLabel() const
{
    return m_field->text();
}

void CaptureLabelEditor::setNewLabel(const QString& text)
{
    m_field->setText(text);
}

void CaptureLabelEditor::addNewLabel()
{
    // Clearing the field emits textChanged, which disables Add again.
    m_state.addLabel(m_field->text(), m_item);
    m_field->clear();
}

void CaptureLabelEditor::refreshAnalysis()
{
    // Runs on by itself, past the sheet's life; the model drops the result if the capture has gone.
    QCoro::Task<> analysis = m_state.analyzeCapture(m_item);
}

void CaptureLabelEditor::dismiss()
{
    // reject() means a caller waiting on exec() gets Rejected even after labels were added; those
    // edits are already in the model.
    reject();
}

void CaptureLabelEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every show, including a second show of the same sheet, starts another analysis.
    refreshAnalysis();
}

void CaptureLabelEditor::updateAddButton()
{
    m_addButton->setEnabled(!m_field->text().trimmed().isEmpty());
}

void CaptureLabelEditor::rebuildLabels()
{
    // takeAt(0) until it returns null empties the whole layout; deleting the layout item frees
    // only the item, and the widget is freed separately.
    while (QLayoutItem* child = m_labelsLayout->takeAt(0)) {
        // The clicked button may be among them: hide now, delete once its click has returned.
        if (QWidget* widget = child->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete child;
    }

    // A snapshot of the metadata; each button below captures its label by value, so it stays valid
    // after later changes.
    const CaptureMetadata metadata = m_state.getMetadata(m_item);
    if (!metadata.suggestedLabels.isEmpty()) {
        auto* suggested = new QWidget(m_labelsArea);
        auto* suggestedColumn = new QVBoxLayout(suggested);
        suggestedColumn->setContentsMargins(0, 0, 0, 0);
        suggestedColumn->setSpacing(6);
        suggestedColumn->addWidget(heading(QStringLiteral("Suggested"), suggested));

        // Both scroll bars are off: the suggestions stay on one line, and any that do not fit are
        // clipped rather than wrapped.
        auto* scroll = new QScrollArea(suggested);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        // Created without a parent; setWidget below gives it to the scroll area.
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(7);
        for (const QString& label : metadata.suggestedLabels) {
            auto* button = new QPushButton(QStringLiteral("+ ") + label, row);
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, label] { m_state.addLabel(label, m_item); });
            rowLayout->addWidget(button);
        }
        rowLayout->addStretch(1);
        scroll->setWidget(row);
        // Fixed to the row's natural height, so the area shows exactly one line of buttons.
        scroll->setFixedHeight(row->sizeHint().height());
        suggestedColumn->addWidget(scroll);
        m_labelsLayout->addWidget(suggested);
    }

    m_labelsLayout->addWidget(heading(QStringLiteral("Applied"), m_labelsArea));

    if (metadata.labels.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("No labels yet"), m_labelsArea);
        ShellTextStyle::apply(none, ShellTextStyle::Role::Body, QFont::Normal, true);
        m_labelsLayout->addWidget(none);
        // With no applied labels the list ends at this placeholder.
        return;
    }
    for (const QString& label : metadata.labels) {
        auto* row = new QWidget(m_labelsArea);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto* tag = new QLabel(row);
        // The tag icon is as tall as one line of the label's font and is drawn at the screen's
        // pixel ratio to stay sharp.
        const int iconSize = tag->fontMetrics().height();
        tag->setPixmap(Icons::pixmap(QStringLiteral("tag.fill"), iconSize, {}, devicePixelRatioF()));
        auto* text = new QLabel(label, row);
        // Plain text, so a label containing markup is shown as typed.
        text->setTextFormat(Qt::PlainText);
        auto* remove = new QToolButton(row);
        remove->setAutoRaise(true);
        remove->setIcon(Icons::icon(QStringLiteral("xmark.circle.fill"), ShellTextStyle::secondaryColor(palette())));
        remove->setToolTip(QStringLiteral("Remove ") + label);
        remove->setAccessibleName(QStringLiteral("Remove ") + label);
        // Removal is by label text; the model decides what that means for this capture.
        connect(remove, &QToolButton::clicked, this, [this, label] { m_state.removeLabel(label, m_item); });
        rowLayout->addWidget(tag);
        rowLayout->addWidget(text);
        rowLayout->addStretch(1);
        rowLayout->addWidget(remove);
        m_labelsLayout->addWidget(row);
    }
}

} // namespace glimplet
