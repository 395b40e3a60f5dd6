#pragma once

#include "core/CaptureItem.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace glimplet {

class AppState;

// The sheet in which the user edits one capture's labels: the applied labels with a remove button each,
// the suggestions to apply with one click, and a field for new labels. Each time it is shown it runs the
// capture's text recognition and label suggestion again. Only `item` is edited, never the other pages of
// its stack. Main thread only.
class CaptureLabelEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize sheetSize { 430, 390 };

    CaptureLabelEditor(AppState& state, CaptureItem item, QWidget* parent = nullptr);
    ~CaptureLabelEditor() override;

    const CaptureItem& item() const { return m_item; }
    QString newLabel() const;
    void setNewLabel(const QString& text);

    // Applies the typed label (the model trims it and ignores blanks and labels already applied) and
    // empties the field either way.
    void addNewLabel();
    // Starts the capture's analysis without waiting for it; its result reaches the sheet through the
    // model if the capture is still in the library by then.
    void refreshAnalysis();
    // Closes the sheet.
    void dismiss();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildLabels();
    void updateAddButton();

    AppState& m_state;
    CaptureItem m_item;
    QLineEdit* m_field = nullptr;
    QPushButton* m_addButton = nullptr;
    QWidget* m_labelsArea = nullptr;
    QVBoxLayout* m_labelsLayout = nullptr;
};

} // namespace glimplet
