#pragma once

#include "analytics/UsageEvent.h"
#include "capture/overlays/area/AreaSelectionLayout.h"
// The rectangle helpers the model works with (pixelAlignedRect, rectContains) come with it for its users.
#include "platform/geometry/RectEdges.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <functional>
#include <optional>

namespace glimplet {

class AlertPresenter;

// What one display's area-selection overlay knows and decides, without pixels: the selection and the
// drag, precision mode, smart snap, aspect presets and the locked exact size, where the controls sit and
// what they read, and what each press, drag, release and key does.
//
// It is built in three layers, one job each: AreaSelectionState holds the data, AreaSelectionLayout answers
// where things sit and what they read, and this class handles the events and changes the state.
class AreaSelectionModel : public AreaSelectionLayout {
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

    AreaSelectionModel() = default;

    Hooks hooks;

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
    void showExactSizeDialog();

private:
    void lockedPress(QPointF p);
    void lockedDrag(QPointF p);
    void lockedRelease();
    void record(UsagePrecision action);
};

} // namespace glimplet
