/*
 * Computes every rectangle and text of the area selector's controls from the inherited state
 * alone. It also answers the hit tests that the model uses for presses. The bottom row and the
 * status line are centred in the control area, and the aspect bar hangs from its top. The
 * magnifier maps a point in y-up view space to a 17 × 17 window of the preview picture, whose rows
 * run from the top.
 */
#include "capture/overlays/area/AreaSelectionLayout.h"

#include "platform/geometry/RectEdges.h"

#include <algorithm>
#include <cmath>

namespace glimplet {

namespace {

constexpr qreal kPrecisionButtonWidth = 124;
// The widths and gaps match the offsets used below: the snap button starts at 124 + 6 = 130 and
// the confirm button at 130 + 100 + 6 = 236.
constexpr qreal kPrecisionRowWidth = 356; // 124 + 6 + 100 + 6 + 120
constexpr qreal kMagnifierZoom = 7;

} // namespace

// ---- Layout ----

QRectF AreaSelectionLayout::controlArea() const
{
    // An empty safe area means none was given, and the whole bounds are used.
    return safeArea.isEmpty() ? bounds : safeArea;
}

QRectF AreaSelectionLayout::precisionButtonRect() const
{
    const QRectF a = controlArea();
    // With precision on, the whole 356-point row is centred; otherwise only the 124-point
    // precision button is. For example, with a control area from 0 to 1440 and precision on, the
    // button's x is 720 − 178 = 542.
    const qreal k = precision ? kPrecisionRowWidth / 2 : kPrecisionButtonWidth / 2;
    // 51 − 31 leaves the row 20 points off the bottom edge of the control area.
    return { rectMidX(a) - k, rectMaxY(a) - 51, kPrecisionButtonWidth, 31 };
}

QRectF AreaSelectionLayout::snapButtonRect() const
{
    const QRectF button = precisionButtonRect();
    return { button.x() + 130, button.y(), 100, 31 };
}

QRectF AreaSelectionLayout::confirmButtonRect() const
{
    const QRectF button = precisionButtonRect();
    return { button.x() + 236, button.y(), 120, 31 };
}

QRectF AreaSelectionLayout::statusLineRect() const
{
    // The status line sits 36 points further out than the button row (87 − 51). It narrows to 230
    // points when the 120-point use-snap button and its 6-point gap take the rest of the 356-point
    // row.
    return { precisionButtonRect().x(), rectMaxY(controlArea()) - 87, showsUseSnapButton() ? 230.0 : 356.0,
        29 };
}

QRectF AreaSelectionLayout::useSnapButtonRect() const
{
    // The use-snap button shares the status line's height and lines up with the confirm button at
    // offset 236.
    return { precisionButtonRect().x() + 236, rectMaxY(controlArea()) - 87, 120, 29 };
}

QRectF AreaSelectionLayout::aspectBarRect() const
{
    const QRectF a = controlArea();
    // The bar grows by 120 points when exact size is allowed, to make room for the 108-point
    // exact-size button at offset 337.
    const qreal width = allowExactSize ? 458 : 338;
    return { rectMidX(a) - width / 2, a.y() + 14, width, 40 };
}

QRectF AreaSelectionLayout::aspectButtonRect(int index) const
{
    const QRectF bar = aspectBarRect();
    // Preset buttons are 48 points wide and 52 points apart after a 68-point lead: index 0 starts
    // at bar x + 68, and index 1 at bar x + 120.
    return { bar.x() + 68 + 52.0 * index, bar.y() + 5, 48, 30 };
}

QRectF AreaSelectionLayout::exactSizeButtonRect() const
{
    const QRectF bar = aspectBarRect();
    return { bar.x() + 337, bar.y() + 5, 108, 30 };
}

QRectF AreaSelectionLayout::lockedCaptureButtonRect() const
{
    const QRectF bar = aspectBarRect();
    return { rectMidX(bar) - 75, rectMaxY(bar) + 8, 150, 34 };
}

bool AreaSelectionLayout::showsUseSnapButton() const
{
    // The use-snap button appears only in the confirm-step precision mode, only while a suggestion
    // exists, and never during a drag.
    return precision && confirmPrecisionSelection && suggestion && !isDragging();
}

bool AreaSelectionLayout::showsLockedCaptureButton() const
{
    // In confirm-step precision the bottom row already confirms the selection, so the locked
    // capture button is left out.
    return fixedPixelSize && !(precision && confirmPrecisionSelection);
}

bool AreaSelectionLayout::snapAvailable() const
{
    // Snapping would change the size of a locked or aspect-constrained selection, so it is offered
    // only with the free preset and no locked size.
    return !fixedPixelSize && aspectRatioPreset == CaptureAspectRatioPreset::free;
}

// ---- Texts ----

QString AreaSelectionLayout::precisionButtonTitle() const
{
    return precision ? QStringLiteral("Precision On · P") : QStringLiteral("Precision · P / S");
}

QString AreaSelectionLayout::snapButtonTitle() const
{
    if (!snapAvailable())
        return QStringLiteral("Snap unavailable");
    return smartSnap ? QStringLiteral("Snap On · S") : QStringLiteral("Snap Off · S");
}

QString AreaSelectionLayout::confirmButtonTitle() const
{
    return startsRecording ? QStringLiteral("Record ↵") : QStringLiteral("Capture ↵");
}

QString AreaSelectionLayout::statusLineText() const
{
    if (previewLoading)
        return QStringLiteral("Loading magnifier…");
    if (!previewImage)
        return QStringLiteral("Magnifier unavailable · Arrow keys nudge");
    const QString verb = startsRecording ? QStringLiteral("record") : QStringLiteral("capture");
    if (!confirmPrecisionSelection)
        return QStringLiteral("Arrow keys: 1 px · Release to ") + verb;
    return QStringLiteral("Arrow keys: 1 px · Return: ") + verb;
}

QString AreaSelectionLayout::sizeBadgeText() const
{
    QString text = areaSizeBadgeText(aspectRatioPreset, selectionRect, pixelScale);
    if (fixedPixelSize)
        text += QStringLiteral("  ·  Locked");
    return text;
}

QRectF AreaSelectionLayout::sizeBadgeRect(QSizeF badgeSize) const
{
    const QRectF& s = selectionRect;
    qreal y = rectMaxY(s) + 10;
    // In y-up space, rectMaxY + 10 places the badge just above the selection. If it would come
    // within 8 points of the top, it moves under the selection, but never lower than 8.
    if (y + badgeSize.height() > rectMaxY(bounds) - 8)
        y = std::max<qreal>(8, s.y() - badgeSize.height() - 10);
    qreal x = std::max<qreal>(8, rectMidX(s) - badgeSize.width() / 2);
    // The right-hand limit is applied after the left one, so a badge wider than the bounds minus
    // 16 ends up against the right margin.
    x = std::min(x, rectMaxX(bounds) - badgeSize.width() - 8);
    return { QPointF(x, y), badgeSize };
}

std::optional<QPointF> AreaSelectionLayout::magnifierPoint() const
{
    // With no selection the magnifier follows focus, which may itself be empty.
    if (selectionRect.isEmpty())
        return focus;
    // The trailing flags pick the selection corner that follows the pointer during the drag.
    return QPointF(trailingX ? rectMaxX(selectionRect) : selectionRect.x(),
        trailingY ? rectMaxY(selectionRect) : selectionRect.y());
}

std::optional<AreaSelectionLayout::MagnifierLayout> AreaSelectionLayout::magnifierLayout(QPointF point) const
{
    if (!previewImage || previewImage->width() < magnifierPixels || previewImage->height() < magnifierPixels)
        return std::nullopt;
    const int imageWidth = previewImage->width();
    const int imageHeight = previewImage->height();
    // View y runs upward and picture rows run downward, hence bounds.height() − y. For example,
    // with a height of 900, a scale of 2 and the point (100, 850), the pixel is column 200, row
    // 100.
    const int cx = std::clamp(int(std::lround(point.x() * pixelScale)), 0, imageWidth - 1);
    const int cy
        = std::clamp(int(std::lround((bounds.height() - point.y()) * pixelScale)), 0, imageHeight - 1);
    const int half = magnifierPixels / 2;
    // The window starts half = 8 pixels before the centre and is clamped so that all 17 pixels
    // stay inside the picture, even at its edges.
    const int left = std::min(imageWidth - magnifierPixels, std::max(0, cx - half));
    const int top = std::min(imageHeight - magnifierPixels, std::max(0, cy - half));

    const QRectF a = controlArea();
    // The magnifier goes 19 points to the right of the point when 138 points (119 + 19) fit there,
    // and otherwise 138 points to its left. Its y is likewise 138 points lower.
    qreal x = rectMaxX(a) >= point.x() + 138 ? point.x() + 19 : point.x() - 138;
    qreal y = point.y() - 138;
    // Applying max before min means that, in a control area smaller than 119 points, the far edge
    // wins.
    x = std::min(std::max(x, a.x()), rectMaxX(a) - magnifierSize);
    y = std::min(std::max(y, a.y()), rectMaxY(a) - magnifierSize);

    MagnifierLayout layout;
    layout.source = QRect(left, top, magnifierPixels, magnifierPixels);
    layout.target = QRectF(x, y, magnifierSize, magnifierSize);
    // Each picture pixel becomes 7 points (119 / 17). The row offset cy − top counts from the top,
    // so it is flipped to 16 − (cy − top) cells from the bottom in y-up space; when cy equals top,
    // the marker sits in the topmost cell.
    layout.centreMarker = QRectF(x + (cx - left) * kMagnifierZoom,
        y + (top - cy + magnifierPixels - 1) * kMagnifierZoom, kMagnifierZoom, kMagnifierZoom);
    return layout;
}

// ---- Hit tests ----

std::optional<CaptureAspectRatioPreset> AreaSelectionLayout::aspectPresetAt(QPointF p) const
{
    // The order of allCases matches the button index, so button i stands for presets[i].
    const auto presets = allCases<CaptureAspectRatioPreset>();
    for (int i = 0; i < int(presets.size()); ++i) {
        if (rectContains(aspectButtonRect(i), p))
            return presets[std::size_t(i)];
    }
    return std::nullopt;
}

} // namespace glimplet
