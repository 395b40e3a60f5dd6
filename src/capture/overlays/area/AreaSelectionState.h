#pragma once

#include "capture/overlays/area/CaptureAspectRatioPreset.h"
#include "capture/overlays/area/CaptureSnapRaster.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>

namespace glimplet {

// What one display's area-selection overlay holds: how it was opened and where the selection stands. Plain
// data; AreaSelectionLayout reads it and AreaSelectionModel changes it.
//
// Coordinates are the display's view space in points, y up: (0, 0) is the bottom-left corner and
// `bounds` is (0, 0, display width, display height). A rectangle's y() is its lower edge.
struct AreaSelectionState {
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

    bool isDragging() const { return startPoint.has_value(); }
};

} // namespace glimplet
