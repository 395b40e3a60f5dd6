#pragma once

#include "analytics/UsageEvent.h"
#include "capture/overlays/area/CaptureAspectRatioPreset.h"
#include "capture/overlays/area/CaptureSnapRaster.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

namespace glimplet {

class AlertPresenter;

// `r` with each edge put on the device-pixel grid of `scale` (rounded on its own, halves away from zero) and
// kept inside `bounds`. Any space whose y grows one way works.
QRectF pixelAlignedRect(const QRectF& r, qreal scale, const QRectF& bounds);

// Whether `p` lies in `r`, its lower edges in, its upper edges out.
bool rectContains(const QRectF& r, QPointF p);

// What one display's area-selection overlay knows and decides, without pixels: the selection and the
// drag, precision mode, smart snap, aspect presets and the locked exact size, where the controls sit and
// what they read, and what each press, drag, release and key does.
//
// Coordinates are the display's view space in points, y up: (0, 0) is the bottom-left corner and
// `bounds` is (0, 0, display width, display height). A rectangle's y() is its lower edge.
class AreaSelectionModel {
public:
    enum class Key { escape, returnKey, enter, tab, left, right, down, up, p, s, other };

    // What the model asks of the world around it.
    struct Hooks {
        // The confirmed area: display, rectangle in points from the display's top-left, pixel size.
        std::function<void(quint32, QRectF, std::optional<QSize>)> onSelection;
        std::function<void()> onCancel;
        // Asks for the display's still picture; it comes back through setPreviewImage().
        std::function<void()> onPrecisionImage;
        std::function<void(const UsageEvent&)> recordUsage;
        // Make this display's overlay take the keys.
        std::function<void()> becomeKey;
        // The pointer in view space; none when the overlay is not on screen.
        std::function<std::optional<QPointF>()> pointerLocation;
        // Asks the exact-size questions; none means no exact size can be entered.
        AlertPresenter* alerts = nullptr;
    };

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

    AreaSelectionModel() = default;

    Hooks hooks;

    // Set once when the overlay opens.
    quint32 displayID = 0;
    QString instruction = QStringLiteral("Drag to capture an area  •  Esc to cancel");
    bool allowExactSize = true;
    bool allowPrecision = true;
    bool confirmPrecisionSelection = false;
    bool startsRecording = false;
    qreal pixelScale = 1;
    // The display's usable part (without panels and docks); empty means all of it.
    QRectF safeArea;
    QRectF bounds;

    // The state of the selection.
    std::optional<QPointF> startPoint;
    QRectF selectionRect;
    CaptureAspectRatioPreset aspectRatioPreset = CaptureAspectRatioPreset::free;
    bool isChoosingAspectRatio = false;
    std::optional<QSize> fixedPixelSize;
    std::optional<QPointF> fixedDragOffset;
    bool precision = false;
    bool didNudgeForAnalytics = false;
    bool smartSnap = false;
    bool snapSuppressed = false;
    // Arrow-key offset in device pixels applied to the drag in progress.
    QPoint dragNudge;
    std::optional<QRectF> suggestion;
    std::optional<QImage> previewImage;
    std::optional<CaptureSnapRaster> snapRaster;
    bool previewLoading = false;
    std::optional<QPointF> focus;
    bool trailingX = true;
    bool trailingY = false;

    // ---- Events ----
    void mouseMoved(QPointF p);
    void mouseDown(QPointF p);
    void mouseDragged(QPointF p);
    void mouseUp(QPointF p);
    // False when the key is not the selector's: it goes on to whoever handles keys after the overlay.
    bool keyDown(Key key);

    // ---- Operations ----
    void confirmSelection();
    void togglePrecision();
    void setPreviewImage(std::optional<QImage> image);
    QRectF precisionAdjustedRect(const QRectF& r) const;
    void nudgeSelection(Key arrow);
    void toggleSmartSnap();
    void acceptSuggestion();
    void updateSnapSuggestion();
    std::optional<CaptureAspectRatioPreset> aspectPresetAt(QPointF p) const;
    void showExactSizeDialog();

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

    bool isDragging() const { return startPoint.has_value(); }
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

private:
    void lockedPress(QPointF p);
    void lockedDrag(QPointF p);
    void lockedRelease();
    void record(UsagePrecision action);
    QRectF keptInside(QRectF r) const;
};

} // namespace glimplet
