#pragma once

#include "capture/service/DisplaySelectionPreview.h"

#include <QAbstractButton>

namespace glimplet {

// One display in the display picker: its thumbnail (or a display symbol and "Screen N" when there is
// none) in a rounded frame that lights up under the pointer.
class DisplaySelectionTile final : public QAbstractButton {
    Q_OBJECT
public:
    explicit DisplaySelectionTile(DisplaySelectionPreview preview, QWidget* parent = nullptr);

    const DisplaySelectionPreview& preview() const { return m_preview; }
    bool isHovering() const { return m_hovering; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QPainterPath shape() const;

    DisplaySelectionPreview m_preview;
    bool m_hovering = false;
};

} // namespace glimplet
