#pragma once

#include "editor/window/EditorToolHintTracker.h"
#include "editor/window/controls/EditorPopover.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace glimplet {

class EditorRedactionEyeButton;
class EditorViewModel;
class Timer;
class ToolbarButton;

// The column of tool buttons along the editor's trailing edge, from one table: Arrow, Shapes, Text,
// Stickers / Characters, a divider, Adjustments, Crop, Loupe, Blur, a divider, Background, the redaction
// eye and Delete selection (shown only while there is something it can delete). Each button's highlight
// follows the view state and the selection; each carries a hint with its shortcut that opens to its left.
// "Shapes" carries the shape picker popover. No state of its own.
class EditorToolStrip final : public QWidget {
    Q_OBJECT
public:
    // Hints are placed in `hintSpace`'s coordinates and handed to `publish`.
    EditorToolStrip(EditorViewModel& model, Timer& timer, QWidget& hintSpace,
        EditorToolHintTracker::Publish publish, QWidget* parent = nullptr);

    // The button titled `title` (its hint and accessible name), or none.
    ToolbarButton* button(const QString& title) const;
    EditorRedactionEyeButton* eye() const { return m_eye; }
    // The shape picker while it is open.
    EditorPopover* shapePicker() const { return m_shapePicker; }
    // The text a shortcut shows in a hint, as this system names the key ("Backspace" for the delete key).
    static QString shortcutLabel(int key);

    // The buttons' presses and the eye's lid and pupil move without animation.

    // Brings highlights, the delete button and the shape picker in line with the view state.
    void refresh();

private:
    struct Tool;
    void addDivider();
    void syncShapePicker();
    EditorPopover* makeShapePicker();

    EditorViewModel& m_model;
    QList<std::pair<ToolbarButton*, bool (*)(const EditorViewModel&)>> m_highlights;
    ToolbarButton* m_shapes = nullptr;
    ToolbarButton* m_delete = nullptr;
    EditorRedactionEyeButton* m_eye = nullptr;
    EditorToolHintTracker* m_eyeHint = nullptr;
    QPointer<EditorPopover> m_shapePicker;
};

} // namespace glimplet
