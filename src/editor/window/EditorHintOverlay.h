#pragma once

#include "editor/window/EditorToolHint.h"

#include <QWidget>
#include <optional>

namespace glimplet {

// The hover hint bubble over the whole editor view: the hovered control's title and, when it has one, its
// shortcut in a chip, white on dark grey. It takes no clicks and is hidden from accessibility (the control
// itself carries its name and the spoken "Shortcut: …").
class EditorHintOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit EditorHintOverlay(QWidget* parent);

    const std::optional<EditorToolHint>& hint() const { return m_hint; }
    void setHint(const std::optional<EditorToolHint>& hint);
    // Where the bubble is drawn in the overlay, for the hint shown now.
    QRectF bubbleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<EditorToolHint> m_hint;
};

} // namespace glimplet
