#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace glimplet {

class EditorViewModel;
struct StickerPackDraft;

// The parts of the editor window that are built on the window itself (the inspector sidebar's content
// reads and writes the page's view state), made through factories that the program fills where it starts.
// An empty factory leaves that region as a named placeholder.
struct EditorExtensions {
    // The sidebar's inspector for one page; the sidebar owns the widget.
    std::function<QWidget*(EditorViewModel&)> makeInspector;
    // The content of the inspector's "Character" section: the main figure's inspector, or with
    // `additionalFigure` the selected extra figure's; the section owns the widget.
    std::function<QWidget*(EditorViewModel&, bool additionalFigure)> makeFigureInspector;
    // The sticker-pack studio sheet for a draft, made from a copy of it; the editor presents and owns it.
    std::function<QDialog*(const StickerPackDraft&, QWidget* parent)> makeStickerPackStudio;
    // The sticker tray for one page, made each time the panel opens (so its search starts empty) and
    // deleted when it closes; the sidebar owns the widget.
    std::function<QWidget*(EditorViewModel&)> makeStickerTray;
};

} // namespace glimplet
