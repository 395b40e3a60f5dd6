#pragma once

#include "capture/overlays/area/AreaSelectionState.h"

#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace glimplet {

// Where the area selector's controls sit and what they read, decided from its state alone: every member is
// a const question, so the view paints from it and the model hit-tests against it.
class AreaSelectionLayout : public AreaSelectionState {
public:
    // Where the magnifier draws and what it shows.
    struct MagnifierLayout {
        // The 17 × 17 pixels of the picture it enlarges (picture pixels, rows from the top).
        QRect source;
        // Where they go: 119 × 119 points, y up.
        QRectF target;
        // The square around the pixel under the point, y up.
        QRectF centreMarker;
    };

    static constexpr int magnifierPixels = 17;
    static constexpr qreal magnifierSize = 119;

    // ---- Layout ----
    QRectF controlArea() const;
    QRectF precisionButtonRect() const;
    QRectF snapButtonRect() const;
    QRectF confirmButtonRect() const;
    QRectF statusLineRect() const;
    QRectF useSnapButtonRect() const;
    QRectF aspectBarRect() const;
    QRectF aspectButtonRect(int index) const;
    QRectF exactSizeButtonRect() const;
    QRectF lockedCaptureButtonRect() const;
    // The preset whose button holds `p`, if any.
    std::optional<CaptureAspectRatioPreset> aspectPresetAt(QPointF p) const;

    bool showsUseSnapButton() const;
    bool showsLockedCaptureButton() const;
    bool snapAvailable() const;

    // ---- What the controls read ----
    QString precisionButtonTitle() const;
    QString snapButtonTitle() const;
    QString confirmButtonTitle() const;
    QString statusLineText() const;
    QString sizeBadgeText() const;
    // Where the size badge of `badgeSize` goes: above the selection, or below it near the top, and never
    // closer than 8 points to the sides.
    QRectF sizeBadgeRect(QSizeF badgeSize) const;
    // The point the crosshair and the magnifier follow: the dragged corner, or the pointer while nothing
    // is selected.
    std::optional<QPointF> magnifierPoint() const;
    // None without a picture of at least 17 × 17 pixels.
    std::optional<MagnifierLayout> magnifierLayout(QPointF point) const;
};

} // namespace glimplet
