#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace glimplet {

// One sticker with the pack's decorations in the 320-point square: the image fitted and centred, a head
// accent above the head, and a round badge and a line of text inside the sticker's shirt area. The same
// painting serves the studio's pane (with the shirt-area overlay while it is being drawn) and every render
// for copying, sharing and export.
struct StickerPackArtwork {
    // The square box the accent is drawn in and grabbed by.
    static constexpr double accentBoxSide = 55;

    QImage image;
    QRectF contentBounds;
    std::optional<QRectF> faceBounds;
    QString accent = QStringLiteral("none");
    QString badgeText;
    QString shirtText;
    std::optional<QPointF> accentPosition; // a moved accent's centre, as fractions of the side
    std::optional<QRectF> shirtArea;
    bool settingShirtArea = false;

    // Where a badge sits and how large it is.
    struct Badge {
        QPointF centre;
        double diameter = 0;
    };

    // The head when a face was found, else the visible content.
    QRectF referenceBox() const;
    QPointF accentCentre() const;
    bool showsAccent() const;
    // An accent near or above the top edge shrinks the whole sticker towards its bottom centre.
    double fitFactor() const;

    // Where a dragged accent may go: 18 points beyond the content's sides, from 35 points above it (not
    // above the square) down over 38 % of its height, at least 60 points.
    static QRectF accentDragRegion(const QRectF& contentBounds);
    // The accent centre that a drag to `location` (square points) reports, as fractions of the side.
    static QPointF accentDragPosition(const QRectF& contentBounds, QPointF location);
    static Badge badgeLayout(const QRectF& shirtArea);
    static QRectF shirtTextFrame(const QRectF& shirtArea);
    // The rectangle spanned by a drawing drag, both ends kept inside the square.
    static QRectF drawnRectangle(QPointF start, QPointF current);
    // Only areas at least 24 points wide and high are kept.
    static bool isUsableShirtArea(const QRectF& area);

    // Paints in square points; `drawnArea` is the rectangle being drawn in shirt-area mode.
    void paint(QPainter& painter, std::optional<QRectF> drawnArea = std::nullopt) const;
    // Rendered to a transparent square of `pixels` per side; null when it cannot be made.
    QImage render(int pixels) const;
};

// The symbol of an accent drawn from the symbol set; nothing for "halo" and "cupid", which are drawn as
// shapes, and for any other name.
std::optional<QString> stickerAccentSymbolName(const QString& accent);

// The light checkerboard behind a sticker on screen, in 20-point cells, the top-left one grey.
void paintStickerTransparencyGrid(QPainter& painter, const QSizeF& size);

} // namespace glimplet
