#pragma once

#include "capture/overlays/display/DisplaySelectionLayout.h"
#include "capture/service/DisplaySelectionPreview.h"

#include <QPoint>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <vector>

namespace glimplet {

class DisplaySelectionTile;

// The display picker's panel: "Choose a screen" over the displays laid out as they are arranged, each a
// tile to click, and a Cancel button (Escape). It can be moved by dragging its background.
class DisplaySelectionView final : public QWidget {
    Q_OBJECT
public:
    DisplaySelectionView(std::vector<DisplaySelectionPreview> previews, DisplaySelectionLayout layout,
        std::function<void(quint32)> onSelect, std::function<void()> onCancel);

    const std::vector<DisplaySelectionTile*>& tiles() const { return m_tiles; }
    QPushButton* cancelButton() const { return m_cancel; }
    void disconnectActions();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::function<void(quint32)> m_onSelect;
    std::function<void()> m_onCancel;
    std::vector<DisplaySelectionTile*> m_tiles;
    QPushButton* m_cancel = nullptr;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace glimplet
