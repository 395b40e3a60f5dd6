/*
 * Turns presses, drags, releases and keys on one display's overlay into changes of the inherited
 * selection state. Results leave through the hooks: the confirmed area, cancellation, picture
 * requests, usage events and key focus. In precision mode the selection is aligned to pixels and
 * can be nudged with the arrows. Smart snap turns the preview picture into a raster and proposes a
 * snapped rectangle in y-up points. A locked exact size, entered through the alert presenter,
 * replaces free dragging with moving a fixed rectangle.
 */
#include "capture/overlays/area/AreaSelectionModel.h"

#include "platform/dialogs/AlertPresenter.h"
#include "platform/geometry/RectEdges.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <utility>

namespace glimplet {

namespace {

// A decimal whole number as people type it: an optional sign and digits, nothing else, no overflow.
std::optional<int> parseWholeNumber(const QString& text)
{
    // The pattern rejects spaces, decimals and anything else that toInt might accept, and toInt's
    // ok flag catches values too large for an int.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

// ---- Events ----

void AreaSelectionModel::mouseMoved(QPointF p)
{
    // Focus follows the pointer only in precision mode with nothing selected, which is when
    // magnifierPoint reads it.
    if (precision && selectionRect.isEmpty())
        focus = p;
}

void AreaSelectionModel::mouseDown(QPointF p)
{
    // The order of the tests matters: the precision controls first, then the exact-size button,
    // the locked capture button and the aspect presets, then a press on a locked size, and
    // otherwise a new drag.
    if (allowPrecision && rectContains(precisionButtonRect(), p)) {
        togglePrecision();
        return;
    }
    if (precision) {
        if (rectContains(snapButtonRect(), p)) {
            toggleSmartSnap();
            return;
        }
        if (confirmPrecisionSelection) {
            if (suggestion && rectContains(useSnapButtonRect(), p)) {
                acceptSuggestion();
                return;
            }
            if (!selectionRect.isEmpty() && rectContains(confirmButtonRect(), p)) {
                confirmSelection();
                return;
            }
        }
        // A precision press that hits none of the row's buttons starts fresh: it clears the
        // suggestion and the drag nudge and allows snapping again. It then falls through to the
        // remaining tests.
        focus = p;
        snapSuppressed = false;
        suggestion.reset();
        dragNudge = {};
    }
    if (allowExactSize && rectContains(exactSizeButtonRect(), p)) {
        // Clearing startPoint makes the release that follows the dialog do nothing.
        startPoint.reset();
        showExactSizeDialog();
        return;
    }
    if (showsLockedCaptureButton() && rectContains(lockedCaptureButtonRect(), p)) {
        confirmSelection();
        return;
    }
    // Picking a preset drops the selection and any locked size. isChoosingAspectRatio makes the
    // matching release a no-op.
    if (const auto preset = aspectPresetAt(p)) {
        aspectRatioPreset = *preset;
        fixedPixelSize.reset();
        isChoosingAspectRatio = true;
        startPoint.reset();
        selectionRect = {};
        return;
    }
    if (fixedPixelSize) {
        lockedPress(p);
        return;
    }
    isChoosingAspectRatio = false;
    startPoint = p;
    selectionRect = {};
}

void AreaSelectionModel::mouseDragged(QPointF p)
{
    // A locked rectangle moves only after lockedPress has recorded where it was grabbed.
    if (fixedDragOffset && fixedPixelSize) {
        lockedDrag(p);
        return;
    }
    if (!startPoint)
        return;
    QRectF r = aspectConstrainedRect(*startPoint, p, aspectRatio(aspectRatioPreset));
    if (precision)
        r = precisionAdjustedRect(r);
    selectionRect = r;
    if (precision) {
        // The trailing flags record which corner is under the pointer, for magnifierPoint.
        trailingX = p.x() >= startPoint->x();
        trailingY = p.y() >= startPoint->y();
        updateSnapSuggestion();
    }
}

void AreaSelectionModel::mouseUp(QPointF p)
{
    if (fixedPixelSize) {
        lockedRelease();
        return;
    }
    if (isChoosingAspectRatio) {
        isChoosingAspectRatio = false;
        return;
    }
    if (!startPoint)
        return;
    // exchange clears startPoint, so a second release without a press returns early.
    const QPointF start = *std::exchange(startPoint, std::nullopt);
    QRectF r = aspectConstrainedRect(start, p, aspectRatio(aspectRatioPreset));
    // In precision the minimum is one pixel (0.5 points at scale 2); otherwise it is 6 points, so
    // that a plain click does not capture.
    const qreal minimum = precision ? 1 / pixelScale : 6;
    if (r.width() < minimum || r.height() < minimum) {
        selectionRect = {};
        return;
    }
    if (precision)
        r = precisionAdjustedRect(r);
    selectionRect = r;
    // Outside precision, the release captures at once.
    if (!precision) {
        confirmSelection();
        return;
    }
    trailingX = start.x() <= p.x();
    trailingY = start.y() <= p.y();
    updateSnapSuggestion();
    // Without a confirm step, a pending snap suggestion is applied before confirming.
    if (!confirmPrecisionSelection) {
        if (suggestion)
            acceptSuggestion();
        confirmSelection();
    }
}

bool AreaSelectionModel::keyDown(Key key)
{
    // Escape is always consumed, even when no cancel hook is set.
    if (key == Key::escape) {
        if (hooks.onCancel)
            hooks.onCancel();
        return true;
    }
    if (allowPrecision && !isDragging()) {
        if (key == Key::p) {
            togglePrecision();
            return true;
        }
        if (key == Key::s && snapAvailable()) {
            if (precision) {
                toggleSmartSnap();
            } else {
                // Pressing S outside precision sets smartSnap before entering precision, so
                // togglePrecision records the smartSnap usage.
                smartSnap = true;
                togglePrecision();
            }
            return true;
        }
    }
    if (precision && key == Key::tab && !isDragging() && suggestion) {
        acceptSuggestion();
        return true;
    }
    // Return and Enter confirm only in precision or with a locked size; otherwise they are passed
    // on.
    if ((precision || fixedPixelSize) && (key == Key::returnKey || key == Key::enter) && !isDragging()) {
        confirmSelection();
        return true;
    }
    const bool arrow = key == Key::left || key == Key::right || key == Key::down || key == Key::up;
    // Arrow keys are ignored while a locked rectangle is being dragged.
    if (precision && arrow && !selectionRect.isEmpty() && !fixedDragOffset) {
        nudgeSelection(key);
        return true;
    }
    return false;
}

// ---- Confirmation ----

void AreaSelectionModel::confirmSelection()
{
    // Outside precision the minimum is 1 point; the onSelection hook must also be set.
    const qreal minimum = precision ? 1 / pixelScale : 1;
    if (selectionRect.width() < minimum || selectionRect.height() < minimum || !hooks.onSelection)
        return;
    // Flips y to the display's top-left origin. For example, with a height of 900 and a selection
    // at y 100 with height 200, the result's y is 900 − 300 = 600.
    const QRectF rect(selectionRect.x(), bounds.height() - rectMaxY(selectionRect), selectionRect.width(),
        selectionRect.height());
    // A locked size wins. In precision the pixel size is rounded from points × scale; otherwise no
    // pixel size is sent.
    std::optional<QSize> pixels = fixedPixelSize;
    if (!pixels && precision)
        pixels = QSize(int(std::lround(selectionRect.width() * pixelScale)),
            int(std::lround(selectionRect.height() * pixelScale)));
    hooks.onSelection(displayID, rect, pixels);
}

// ---- Precision ----

void AreaSelectionModel::record(UsagePrecision action)
{
    if (hooks.recordUsage)
        hooks.recordUsage(UsageEvent::precision(action, startsRecording));
}

void AreaSelectionModel::togglePrecision()
{
    // Key focus is taken first, so that P, S and the arrows go to this display's overlay.
    if (hooks.becomeKey)
        hooks.becomeKey();
    precision = !precision;
    suggestion.reset();
    startPoint.reset();
    // Leaving precision drops the picture and the snap raster. The selection survives only as a
    // locked size.
    if (!precision) {
        previewImage.reset();
        snapRaster.reset();
        if (!fixedPixelSize)
            selectionRect = {};
        return;
    }
    record(smartSnap ? UsagePrecision::smartSnap : UsagePrecision::magnifier);
    // The selection already on screen is aligned to whole pixels as precision starts.
    selectionRect = pixelAlignedRect(selectionRect, pixelScale, bounds);
    if (hooks.pointerLocation) {
        if (const auto pointer = hooks.pointerLocation())
            focus = pointer;
    }
    // previewLoading prevents a second picture request while the first is still pending.
    if (!previewLoading) {
        previewLoading = true;
        if (hooks.onPrecisionImage)
            hooks.onPrecisionImage();
    }
}

void AreaSelectionModel::setPreviewImage(std::optional<QImage> image)
{
    // Loading ends even if precision was left meanwhile; the late picture is then dropped.
    previewLoading = false;
    if (!precision)
        return;
    // A null image counts as none, which makes the status line report that the magnifier is
    // unavailable.
    if (image && image->isNull())
        image.reset();
    previewImage = std::move(image);
    // The raster built from the old picture is discarded; updateSnapSuggestion builds a new one
    // when it is needed.
    snapRaster.reset();
    if (smartSnap)
        updateSnapSuggestion();
}

QRectF AreaSelectionModel::precisionAdjustedRect(const QRectF& r) const
{
    // dragNudge is in pixels and is added after alignment, so arrow nudges made during a drag
    // survive each later drag event.
    const QRectF a = pixelAlignedRect(r, pixelScale, bounds);
    return rectKeptInside(
        QRectF(a.x() + dragNudge.x() / pixelScale, a.y() + dragNudge.y() / pixelScale, a.width(), a.height()),
        bounds);
}

void AreaSelectionModel::nudgeSelection(Key arrow)
{
    QPoint step;
    switch (arrow) {
    case Key::left:
        step = { -1, 0 };
        break;
    case Key::right:
        step = { 1, 0 };
        break;
    case Key::down:
        // Down lowers y because view y runs upward.
        step = { 0, -1 };
        break;
    case Key::up:
        step = { 0, 1 };
        break;
    default:
        return;
    }
    const QRectF old = selectionRect;
    const QRectF moved = rectKeptInside(old.translated(step.x() / pixelScale, step.y() / pixelScale), bounds);
    selectionRect = moved;
    // The nudge is recorded once per model, and only when the move took effect rather than being
    // stopped at an edge.
    if (moved.topLeft() != old.topLeft() && !didNudgeForAnalytics) {
        didNudgeForAnalytics = true;
        record(UsagePrecision::nudge);
    }
    // During a drag, the move actually made (after clamping) is kept in pixels so that
    // mouseDragged goes on applying it.
    if (startPoint) {
        dragNudge += QPoint(int(std::lround((moved.x() - old.x()) * pixelScale)),
            int(std::lround((moved.y() - old.y()) * pixelScale)));
    }
    // After a nudge, snapping stays off until the next press or the next snap toggle.
    snapSuppressed = true;
    suggestion.reset();
}

// ---- Smart snap ----

void AreaSelectionModel::updateSnapSuggestion()
{
    suggestion.reset();
    if (!precision || !smartSnap || !snapAvailable() || snapSuppressed || selectionRect.isEmpty()
        || !previewImage)
        return;
    if (!snapRaster) {
        snapRaster = makeSnapRaster(*previewImage);
        if (!snapRaster)
            return;
    }
    const qreal s = pixelScale;
    // Converts the selection to picture pixels with rows from the top. The search radius is 6
    // points, which is 12 pixels at scale 2.
    const QRectF inRaster(selectionRect.x() * s, (bounds.height() - rectMaxY(selectionRect)) * s,
        selectionRect.width() * s, selectionRect.height() * s);
    const int radius = int(6 * s);
    if (const auto q = snapRaster->snappedRect(inRaster, radius)) {
        // The snapped rectangle is converted back to y-up points.
        suggestion = QRectF(
            q->x() / s, bounds.height() - (q->y() + q->height()) / s, q->width() / s, q->height() / s);
    }
}

void AreaSelectionModel::toggleSmartSnap()
{
    if (!snapAvailable())
        return;
    smartSnap = !smartSnap;
    if (smartSnap)
        record(UsagePrecision::smartSnap);
    snapSuppressed = false;
    updateSnapSuggestion();
}

void AreaSelectionModel::acceptSuggestion()
{
    if (!suggestion)
        return;
    record(UsagePrecision::acceptSnap);
    selectionRect = *std::exchange(suggestion, std::nullopt);
    // Accepting a suggestion stops new ones until the next press or toggle.
    snapSuppressed = true;
}

// ---- Aspect presets and the exact size ----

void AreaSelectionModel::showExactSizeDialog()
{
    // Without an alert presenter, no exact size can be entered.
    if (!hooks.alerts)
        return;
    QSize proposal;
    if (fixedPixelSize) {
        proposal = *fixedPixelSize;
    } else {
        // The proposal is the current locked size, or else the display's pixel size capped at 800
        // × 600. For example, 1440 × 900 points at scale 2 gives 2880 × 1800, which is capped to
        // 800 × 600.
        proposal = QSize(int(std::min(800.0, bounds.width() * pixelScale)),
            int(std::min(600.0, bounds.height() * pixelScale)));
    }
    Alert question;
    question.messageText = QStringLiteral("Exact area size");
    question.informativeText
        = QStringLiteral("Enter the width and height in pixels, then drag the locked rectangle into place.");
    question.buttons = { QStringLiteral("Set size"), QStringLiteral("Cancel") };
    question.style = Alert::Style::Informational;
    question.fields = { { QStringLiteral("Width (px)"), QString::number(proposal.width()), {} },
        { QStringLiteral("Height (px)"), QString::number(proposal.height()), {} } };
    const AlertResponse answer = hooks.alerts->run(question);
    // Button 0 is "Set size"; any other answer cancels.
    if (answer.button != 0)
        return;

    const auto width = answer.fieldTexts.size() > 0 ? parseWholeNumber(answer.fieldTexts[0]) : std::nullopt;
    const auto height = answer.fieldTexts.size() > 1 ? parseWholeNumber(answer.fieldTexts[1]) : std::nullopt;
    // The size must fit the display: at scale 2 with a height of 900 points, heights up to 1800
    // pixels are accepted.
    const bool valid = width && height && *width > 0 && *height > 0 && pixelScale > 0
        && *width / pixelScale <= bounds.width() && *height / pixelScale <= bounds.height();
    if (!valid) {
        Alert refusal;
        refusal.messageText = QStringLiteral("That size does not fit this display");
        refusal.informativeText = QStringLiteral(
            "Enter whole-number dimensions that are smaller than this display's pixel size.");
        hooks.alerts->run(refusal);
        return;
    }

    fixedPixelSize = QSize(*width, *height);
    aspectRatioPreset = CaptureAspectRatioPreset::free;
    startPoint.reset();
    const QSizeF points(*width / pixelScale, *height / pixelScale);
    // The locked rectangle starts centred on the display.
    QRectF r(QPointF(rectMidX(bounds) - points.width() / 2, rectMidY(bounds) - points.height() / 2), points);
    r = rectKeptInside(r, bounds);
    if (precision)
        r = pixelAlignedRect(r, pixelScale, bounds);
    selectionRect = r;
}

void AreaSelectionModel::lockedPress(QPointF p)
{
    QRectF r = selectionRect;
    // A press outside the rectangle re-centres it on the pointer when it fits. A press inside
    // keeps it where it is, so the drag moves it from the point where it was grabbed.
    if (!rectContains(selectionRect, p) && pixelScale > 0) {
        const QSizeF points(fixedPixelSize->width() / pixelScale, fixedPixelSize->height() / pixelScale);
        if (points.width() > 0 && points.height() > 0 && points.width() <= bounds.width()
            && points.height() <= bounds.height())
            r = rectKeptInside(
                QRectF(QPointF(p.x() - points.width() / 2, p.y() - points.height() / 2), points), bounds);
    }
    if (precision)
        r = pixelAlignedRect(r, pixelScale, bounds);
    selectionRect = r;
    // The grab offset keeps the same point of the rectangle under the pointer during lockedDrag.
    fixedDragOffset = p - r.topLeft();
}

void AreaSelectionModel::lockedDrag(QPointF p)
{
    const QPointF origin = p - *fixedDragOffset;
    QRectF r = rectKeptInside(QRectF(origin, selectionRect.size()), bounds);
    if (precision)
        r = pixelAlignedRect(r, pixelScale, bounds);
    selectionRect = r;
}

void AreaSelectionModel::lockedRelease()
{
    // exchange clears the offset so that later drags do not move the rectangle. The selection is
    // confirmed at once only in precision without a confirm step.
    const bool pressedOnLocked = std::exchange(fixedDragOffset, std::nullopt).has_value();
    if (pressedOnLocked && precision && !confirmPrecisionSelection)
        confirmSelection();
}

} // namespace glimplet
