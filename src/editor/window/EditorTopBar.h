#pragma once

#include "editor/window/EditorToolHintTracker.h"
#include "editor/window/controls/EditorPopover.h"

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace glimplet {

class EditorViewModel;
class ScanningTextIcon;
class ToolbarButton;

// The top bar of a page's editor: "Text recognition" (the scanning text icon, opening the recognised-text
// popover below it), "Recipes", and the copy group — the copy button and the copy-and-save menu's button
// joined on an accent backing. It shows its view model's state and sends clicks to its operations.
class EditorTopBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int recognizedPanelWidth = 252;
    static constexpr int copyMenuWidth = 190;

    // Hints are published relative to `hintSpace` (the editor view).
    EditorTopBar(EditorViewModel& model, QWidget& hintSpace, EditorToolHintTracker::Publish publishHint,
        QWidget* parent = nullptr);

    // Follows the view state: the icon's work and checkmark, the buttons' active look, and which popover
    // is open.
    void refresh();

    ScanningTextIcon& textRecognitionButton() const { return *m_scan; }
    ToolbarButton& recipesButton() const { return *m_recipes; }
    ToolbarButton& copyButton() const { return *m_copy; }
    ToolbarButton& copyMenuButton() const { return *m_copyMenu; }
    // The open popovers, if any.
    EditorPopover* recognizedTextPopover() const { return m_scanPopover; }
    EditorPopover* copySaveMenu() const { return m_copyPopover; }

    // The content of the two popovers, built from the state when they open.
    static QWidget* makeRecognizedTextPanel(EditorViewModel& model);
    static QWidget* makeCopySaveMenu(EditorViewModel& model);

private:
    EditorViewModel& m_model;
    ScanningTextIcon* m_scan = nullptr;
    ToolbarButton* m_recipes = nullptr;
    ToolbarButton* m_copy = nullptr;
    ToolbarButton* m_copyMenu = nullptr;
    QPointer<EditorPopover> m_scanPopover;
    QPointer<EditorPopover> m_copyPopover;
};

} // namespace glimplet
