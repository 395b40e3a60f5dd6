#pragma once

#include "stickers/packs/StickerPackArtwork.h"

#include <QWidget>
#include <functional>

namespace glimplet {

// The studio's 320-point pane: the artwork over the transparency grid in a rounded frame. Outside
// shirt-area mode a drag of the accent (from 10 points on) reports its clamped new centre; in shirt-area
// mode a drag (from 2 points on) draws a rectangle, reported when it ends at least 24 points each way.
// The pane never moves anything itself: its owner passes the new artwork back in.
class StickerArtworkView final : public QWidget {
    Q_OBJECT
public:
    explicit StickerArtworkView(QWidget* parent = nullptr);

    void setArtwork(const StickerPackArtwork& artwork);
    const StickerPackArtwork& artwork() const { return m_artwork; }
    const std::optional<QRectF>& drawnArea() const { return m_drawnArea; }

    std::function<void(QPointF)> moveAccent;
    std::function<void(QRectF)> setShirtArea;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The widget's point in the unscaled square the accent's drag is measured in.
    QPointF toSquare(QPointF point) const;
    bool pressedOnAccent(QPointF square) const;

    StickerPackArtwork m_artwork;
    std::optional<QRectF> m_drawnArea;
    std::optional<QPointF> m_pressAt;
    bool m_draggingAccent = false;
    bool m_dragStarted = false;
};

} // namespace glimplet
