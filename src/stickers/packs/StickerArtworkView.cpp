/*
 * Shows a StickerPackArtwork scaled to the widget and turns left-button drags into callbacks:
 * moveAccent while the accent is dragged outside shirt-area mode, and setShirtArea when a drawn
 * rectangle is released in that mode. A press records m_pressAt and whether it hit the accent. A
 * move acts only after such a press and a minimum travel. A release clears the press and, in
 * shirt-area mode, the preview rectangle. The artwork changes only through setArtwork.
 */
#include "stickers/packs/StickerArtworkView.h"

#include "stickers/packs/StickerArtworkSquare.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace glimplet {

namespace {

constexpr double kAccentDragStart = 10;
constexpr double kDrawingDragStart = 2;
constexpr double kCornerRadius = 14;

} // namespace

StickerArtworkView::StickerArtworkView(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(int(StickerArtworkSquare::side), int(StickerArtworkSquare::side));
    setAccessibleName(QStringLiteral("Sticker"));
}

void StickerArtworkView::setArtwork(const StickerPackArtwork& artwork)
{
    // Leaving shirt-area mode drops any half-drawn rectangle. While the mode stays on, the preview
    // survives the artwork being replaced mid-drag.
    if (!artwork.settingShirtArea)
        m_drawnArea.reset();
    m_artwork = artwork;
    setToolTip(artwork.settingShirtArea
            ? QStringLiteral("Draw a rectangle on clear shirt fabric, avoiding arms and hands")
            : QStringLiteral("Drag the head effect to adjust it"));
    update();
}

QPointF StickerArtworkView::toSquare(QPointF point) const
{
    // The widget is fixed at the square's side, so the factor is 1 unless the size changes. Width
    // is used for both axes.
    return point * (StickerArtworkSquare::side / width());
}

bool StickerArtworkView::pressedOnAccent(QPointF square) const
{
    if (!m_artwork.showsAccent())
        return false;
    // The accent box is drawn inside the content, which is scaled about the bottom centre.
    const double f = m_artwork.fitFactor();
    // Maps the accent centre through the same scaling about the bottom centre (160, 320) that
    // paint uses: with f = 0.9, a centre at (160, 20) is drawn at (160, 320 − 300 · 0.9) = (160,
    // 50).
    const QPointF drawn = QPointF(StickerArtworkSquare::side / 2, StickerArtworkSquare::side)
        + (m_artwork.accentCentre() - QPointF(StickerArtworkSquare::side / 2, StickerArtworkSquare::side))
            * f;
    // The hit box shrinks with f, just as the drawn accent does.
    const double half = StickerPackArtwork::accentBoxSide * f / 2;
    return QRectF(drawn.x() - half, drawn.y() - half, 2 * half, 2 * half).contains(square);
}

void StickerArtworkView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.setClipPath(frame);
    paintStickerTransparencyGrid(painter, size());
    // Scaling comes after the grid is filled, so the grid stays in widget pixels while the artwork
    // is laid out in square points.
    painter.scale(width() / StickerArtworkSquare::side, height() / StickerArtworkSquare::side);
    m_artwork.paint(painter, m_drawnArea);
}

void StickerArtworkView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF square = toSquare(event->position());
    m_pressAt = square;
    m_dragStarted = false;
    // Only a press on a shown accent starts an accent drag. In shirt-area mode any left press may
    // start a rectangle.
    m_draggingAccent = !m_artwork.settingShirtArea && pressedOnAccent(square);
}

void StickerArtworkView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressAt)
        return;
    const QPointF square = toSquare(event->position());
    const double travelled = QLineF(*m_pressAt, square).length();
    if (m_artwork.settingShirtArea) {
        // Travel below the threshold is ignored until the drag starts, so a plain click draws no
        // rectangle. Once the drag has started, every move updates the preview.
        if (!m_dragStarted && travelled < kDrawingDragStart)
            return;
        m_dragStarted = true;
        m_drawnArea = StickerPackArtwork::drawnRectangle(*m_pressAt, square);
        update();
    } else if (m_draggingAccent) {
        if (!m_dragStarted && travelled < kAccentDragStart)
            return;
        m_dragStarted = true;
        // Reports the pointer clamped to the drag region and divided by the side, giving a
        // fraction of the square. Nothing moves until the owner passes new artwork back.
        if (moveAccent)
            moveAccent(StickerPackArtwork::accentDragPosition(m_artwork.contentBounds, square));
    }
}

void StickerArtworkView::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with no recorded press, such as after a press with another button, is ignored.
    if (event->button() != Qt::LeftButton || !m_pressAt)
        return;
    m_pressAt.reset();
    m_draggingAccent = false;
    if (!m_artwork.settingShirtArea)
        return;
    // The rectangle is copied before the reset, so the callback still receives it after the
    // preview is cleared. A rectangle under 24 points in either direction is dropped without a
    // callback.
    const std::optional<QRectF> drawn = m_drawnArea;
    m_drawnArea.reset();
    update();
    if (drawn && StickerPackArtwork::isUsableShirtArea(*drawn) && setShirtArea)
        setShirtArea(*drawn);
}

} // namespace glimplet
