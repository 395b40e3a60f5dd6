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
    // The content of the inspector's "Character" section: the main figure's inspector, or with
    // `additionalFigure` the selected extra figure's; the section owns the widget.
    std::function<QWidget*(EditorViewModel&, bool additionalFigure)> makeFigureInspector;
};

} // namespace glimplet
