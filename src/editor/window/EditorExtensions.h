#pragma once

#include <functional>

class QWidget;

namespace glimplet {

class EditorViewModel;

// The parts of the editor window that are built on the window itself (the inspector sidebar's content
// reads and writes the page's view state), made through factories that the program fills where it starts.
// An empty factory leaves that region as a named placeholder.
struct EditorExtensions {
    // The sidebar's inspector for one page; the sidebar owns the widget.
    std::function<QWidget*(EditorViewModel&)> makeInspector;
    // The sticker tray for one page, made each time the panel opens (so its search starts empty) and
    // deleted when it closes; the sidebar owns the widget.
    std::function<QWidget*(EditorViewModel&)> makeStickerTray;
};

} // namespace glimplet
