#pragma once

#include "app/shell/CaptureLabelEditor.h"
#include "app/shell/CaptureLibraryModel.h"
#include "core/CaptureItem.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;

namespace glimplet {

class AppState;
class CaptureLabelEditor;
class CaptureLibraryGrid;

// The content of the capture library window: a header with the counts and the import and folder buttons,
// a search field and a label filter, and a grid of cards, one per unstacked capture and one per stack.
// It follows the model's captures and metadata as they change. Main thread only.
class CaptureLibraryView : public QWidget {
    Q_OBJECT
public:
    using CaptureAction = std::function<void(const CaptureItem&)>;

    static constexpr QSize minimumContentSize { 620, 440 };

    CaptureLibraryView(AppState& state, CaptureAction onEdit, CaptureAction onCopy, CaptureAction onSave,
        CaptureAction onReveal, CaptureAction onDelete, std::function<void()> onImport,
        std::function<void()> onRevealFolder, QWidget* parent = nullptr);
    ~CaptureLibraryView() override;

    CaptureLibraryModel& model() { return *m_model; }

    QString summaryText() const { return m_model->summaryText(); }
    QList<CaptureItem> filteredCaptures() const { return m_model->filteredCaptures(); }
    bool matchesFilters(const CaptureItem& item) const { return m_model->matchesFilters(item); }
    void updateHover(const CaptureItem& item, bool entered) { m_model->updateHover(item, entered); }
    void moveToTrash(const CaptureItem& item) { m_model->moveToTrash(item); }

    // The open label sheet, if any.
    CaptureLabelEditor* labelEditor() const { return m_labelEditor; }
    // The card's menu: Edit (or Preview GIF), Labels…, Show in Files, and Move to Trash.
    QMenu* makeContextMenu(const CaptureItem& item, QWidget* parent);
    CaptureLibraryGrid* grid() const { return m_grid; }

private:
    void buildHeader();
    void buildFilterBar();
    void reload();
    void reloadLabelChoices();
    void showContextMenu(const CaptureItem& item, const QPoint& globalPos);
    void syncLabelEditor();

    AppState& m_state;
    CaptureAction m_onEdit;
    CaptureAction m_onCopy;
    CaptureAction m_onSave;
    CaptureAction m_onReveal;
    std::function<void()> m_onImport;
    std::function<void()> m_onRevealFolder;
    CaptureLibraryModel* m_model = nullptr;

    QLabel* m_summary = nullptr;
    QLineEdit* m_search = nullptr;
    QComboBox* m_labelPicker = nullptr;
    QStackedWidget* m_content = nullptr;
    CaptureLibraryGrid* m_grid = nullptr;
    QPointer<CaptureLabelEditor> m_labelEditor;
    bool m_updatingPicker = false;
};

} // namespace glimplet
