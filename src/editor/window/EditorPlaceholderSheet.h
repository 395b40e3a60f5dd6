#pragma once

#include <QDialog>
#include <QString>

namespace glimplet {

// A sheet whose content is not built yet (the character creation window, the sticker
// pack studio): it comes up window-modal over the editor when the view state asks for it, names what will
// be there, and closes with its button or Escape, which clears the request like the real sheet will.
class EditorPlaceholderSheet final : public QDialog {
    Q_OBJECT
public:
    EditorPlaceholderSheet(const QString& objectName, const QString& title, QWidget* parent);
};

} // namespace glimplet
