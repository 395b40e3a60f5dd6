#include "capture/overlays/area/AreaSelectionModel.h"

#include "platform/dialogs/AlertPresenter.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace glimplet {

namespace {

constexpr qreal kPrecisionButtonWidth = 124;
constexpr qreal kPrecisionRowWidth = 356; // 124 + 6 + 100 + 6 + 120
constexpr qreal kMagnifierZoom = 7;

qreal maxX(const QRectF& r)
{
    return r.x() + r.width();
}
qreal maxY(const QRectF& r)
{
    return r.y() + r.height();
}
qreal midX(const QRectF& r)
{
    return r.x() + r.width() / 2;
}
qreal midY(const QRectF& r)
{
    return r.y() + r.height() / 2;
}

qreal alignedEdge(qreal edge, qreal scale)
{
    return std::round(edge * scale) / scale;
}

// A decimal whole number as people type it: an optional sign and digits, nothing else, no overflow.
std::optional<int> parseWholeNumber(const QString& text)
{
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

QRectF pixelAlignedRect(const QRectF& r, qreal scale, const QRectF& bounds)
{
    const qreal left = std::clamp(alignedEdge(r.x(), scale), bounds.x(), maxX(bounds));
    const qreal right = std::clamp(alignedEdge(maxX(r), scale), bounds.x(), maxX(bounds));
    const qreal bottom = std::clamp(alignedEdge(r.y(), scale), bounds.y(), maxY(bounds));
    const qreal top = std::clamp(alignedEdge(maxY(r), scale), bounds.y(), maxY(bounds));
    return { left, bottom, right - left, top - bottom };
}

bool rectContains(const QRectF& r, QPointF p)
{
    return p.x() >= r.x() && p.x() < maxX(r) && p.y() >= r.y() && p.y() < maxY(r);
}

// ---- Layout ----

QRectF AreaSelectionModel::controlArea() const
{
    return safeArea.isEmpty() ? bounds : safeArea;
}

QRectF AreaSelectionModel::precisionButtonRect() const
{
    const QRectF a = controlArea();
    const qreal k = precision ? kPrecisionRowWidth / 2 : kPrecisionButtonWidth / 2;
    return { midX(a) - k, maxY(a) - 51, kPrecisionButtonWidth, 31 };
}

QRectF AreaSelectionModel::snapButtonRect() const
{
    const QRectF button = precisionButtonRect();
    return { button.x() + 130, button.y(), 100, 31 };
}

QRectF AreaSelectionModel::confirmButtonRect() const
{
    const QRectF button = precisionButtonRect();
    return { button.x() + 236, button.y(), 120, 31 };
}

QRectF AreaSelectionModel::statusLineRect() const
{
    return { precisionButtonRect().x(), maxY(controlArea()) - 87, showsUseSnapButton() ? 230.0 : 356.0, 29 };
}

QRectF AreaSelectionModel::useSnapButtonRect() const
{
    return { precisionButtonRect().x() + 236, maxY(controlArea()) - 87, 120, 29 };
}

QRectF AreaSelectionModel::aspectBarRect() const
{
    const QRectF a = controlArea();
    const qreal width = allowExactSize ? 458 : 338;
    return { midX(a) - width / 2, a.y() + 14, width, 40 };
}

QRectF AreaSelectionModel::aspectButtonRect(int index) const
{
    const QRectF bar = aspectBarRect();
    return { bar.x() + 68 + 52.0 * index, bar.y() + 5, 48, 30 };
}

QRectF AreaSelectionModel::exactSizeButtonRect() const
{
    const QRectF bar = aspectBarRect();
    return { bar.x() + 337, bar.y() + 5, 108, 30 };
}

QRectF AreaSelectionModel::lockedCaptureButtonRect() const
{
    const QRectF bar = aspectBarRect();
    return { midX(bar) - 75, maxY(bar) + 8, 150, 34 };
}

bool AreaSelectionModel::showsUseSnapButton() const
{
    return precision && confirmPrecisionSelection && suggestion && !isDragging();
}

bool AreaSelectionModel::showsLockedCaptureButton() const
{
    return fixedPixelSize && !(precision && confirmPrecisionSelection);
}

bool AreaSelectionModel::snapAvailable() const
{
    return !fixedPixelSize && aspectRatioPreset == CaptureAspectRatioPreset::free;
}

// ---- Texts ----

QString AreaSelectionModel::precisionButtonTitle() const
{
    return precision ? QStringLiteral("Precision On · P") : QStringLiteral("Precision · P / S");
}

QString AreaSelectionModel::snapButtonTitle() const
{
    if (!snapAvailable())
        return QStringLiteral("Snap unavailable");
    return smartSnap ? QStringLiteral("Snap On · S") : QStringLiteral("Snap Off · S");
}

QString AreaSelectionModel::confirmButtonTitle() const
{
    return startsRecording ? QStringLiteral("Record ↵") : QStringLiteral("Capture ↵");
}

QString AreaSelectionModel::statusLineText() const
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

QString AreaSelectionModel::sizeBadgeText() const
{
    QString text = areaSizeBadgeText(aspectRatioPreset, selectionRect, pixelScale);
    if (fixedPixelSize)
        text += QStringLiteral("  ·  Locked");
    return text;
}

QRectF AreaSelectionModel::sizeBadgeRect(QSizeF badgeSize) const
{
    const QRectF& s = selectionRect;
    qreal y = maxY(s) + 10;
    if (y + badgeSize.height() > maxY(bounds) - 8)
        y = std::max<qreal>(8, s.y() - badgeSize.height() - 10);
    qreal x = std::max<qreal>(8, midX(s) - badgeSize.width() / 2);
    x = std::min(x, maxX(bounds) - badgeSize.width() - 8);
    return { QPointF(x, y), badgeSize };
}

std::optional<QPointF> AreaSelectionModel::magnifierPoint() const
{
    if (selectionRect.isEmpty())
        return focus;
    return QPointF(trailingX ? maxX(selectionRect) : selectionRect.x(),
        trailingY ? maxY(selectionRect) : selectionRect.y());
}

std::optional<AreaSelectionModel::MagnifierLayout> AreaSelectionModel::magnifierLayout(QPointF point) const
{
    if (!previewImage || previewImage->width() < magnifierPixels || previewImage->height() < magnifierPixels)
        return std::nullopt;
    const int imageWidth = previewImage->width();
    const int imageHeight = previewImage->height();
    const int cx = std::clamp(int(std::lround(point.x() * pixelScale)), 0, imageWidth - 1);
    const int cy
        = std::clamp(int(std::lround((bounds.height() - point.y()) * pixelScale)), 0, imageHeight - 1);
    const int half = magnifierPixels / 2;
    const int left = std::min(imageWidth - magnifierPixels, std::max(0, cx - half));
    const int top = std::min(imageHeight - magnifierPixels, std::max(0, cy - half));

    const QRectF a = controlArea();
    qreal x = maxX(a) >= point.x() + 138 ? point.x() + 19 : point.x() - 138;
    qreal y = point.y() - 138;
    x = std::min(std::max(x, a.x()), maxX(a) - magnifierSize);
    y = std::min(std::max(y, a.y()), maxY(a) - magnifierSize);

    MagnifierLayout layout;
    layout.source = QRect(left, top, magnifierPixels, magnifierPixels);
    layout.target = QRectF(x, y, magnifierSize, magnifierSize);
    layout.centreMarker = QRectF(x + (cx - left) * kMagnifierZoom,
        y + (top - cy + magnifierPixels - 1) * kMagnifierZoom, kMagnifierZoom, kMagnifierZoom);
    return layout;
}

// ---- Events ----

void AreaSelectionModel::mouseMoved(QPointF p)
{
    if (precision && selectionRect.isEmpty())
        focus = p;
}

void AreaSelectionModel::mouseDown(QPointF p)
{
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
        focus = p;
        snapSuppressed = false;
        suggestion.reset();
        dragNudge = {};
    }
    if (allowExactSize && rectContains(exactSizeButtonRect(), p)) {
        startPoint.reset();
        showExactSizeDialog();
        return;
    }
    if (showsLockedCaptureButton() && rectContains(lockedCaptureButtonRect(), p)) {
        confirmSelection();
        return;
    }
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
    const QPointF start = *std::exchange(startPoint, std::nullopt);
    QRectF r = aspectConstrainedRect(start, p, aspectRatio(aspectRatioPreset));
    const qreal minimum = precision ? 1 / pixelScale : 6;
    if (r.width() < minimum || r.height() < minimum) {
        selectionRect = {};
        return;
    }
    if (precision)
        r = precisionAdjustedRect(r);
    selectionRect = r;
    if (!precision) {
        confirmSelection();
        return;
    }
    trailingX = start.x() <= p.x();
    trailingY = start.y() <= p.y();
    updateSnapSuggestion();
    if (!confirmPrecisionSelection) {
        if (suggestion)
            acceptSuggestion();
        confirmSelection();
    }
}

bool AreaSelectionModel::keyDown(Key key)
{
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
    if ((precision || fixedPixelSize) && (key == Key::returnKey || key == Key::enter) && !isDragging()) {
        confirmSelection();
        return true;
    }
    const bool arrow = key == Key::left || key == Key::right || key == Key::down || key == Key::up;
    if (precision && arrow && !selectionRect.isEmpty() && !fixedDragOffset) {
        nudgeSelection(key);
        return true;
    }
    return false;
}

// ---- Confirmation ----

void AreaSelectionModel::confirmSelection()
{
    const qreal minimum = precision ? 1 / pixelScale : 1;
    if (selectionRect.width() < minimum || selectionRect.height() < minimum || !hooks.onSelection)
        return;
    const QRectF rect(selectionRect.x(), bounds.height() - maxY(selectionRect), selectionRect.width(),
        selectionRect.height());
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
    if (hooks.becomeKey)
        hooks.becomeKey();
    precision = !precision;
    suggestion.reset();
    startPoint.reset();
    if (!precision) {
        previewImage.reset();
        snapRaster.reset();
        if (!fixedPixelSize)
            selectionRect = {};
        return;
    }
    record(smartSnap ? UsagePrecision::smartSnap : UsagePrecision::magnifier);
    selectionRect = pixelAlignedRect(selectionRect, pixelScale, bounds);
    if (hooks.pointerLocation) {
        if (const auto pointer = hooks.pointerLocation())
            focus = pointer;
    }
    if (!previewLoading) {
        previewLoading = true;
        if (hooks.onPrecisionImage)
            hooks.onPrecisionImage();
    }
}

void AreaSelectionModel::setPreviewImage(std::optional<QImage> image)
{
    previewLoading = false;
    if (!precision)
        return;
    if (image && image->isNull())
        image.reset();
    previewImage = std::move(image);
    snapRaster.reset();
    if (smartSnap)
        updateSnapSuggestion();
}

QRectF AreaSelectionModel::keptInside(QRectF r) const
{
    qreal x = std::max(r.x(), bounds.x());
    qreal y = std::max(r.y(), bounds.y());
    x = std::min(x, maxX(bounds) - r.width());
    y = std::min(y, maxY(bounds) - r.height());
    return { x, y, r.width(), r.height() };
}

QRectF AreaSelectionModel::precisionAdjustedRect(const QRectF& r) const
{
    const QRectF a = pixelAlignedRect(r, pixelScale, bounds);
    return keptInside(QRectF(
        a.x() + dragNudge.x() / pixelScale, a.y() + dragNudge.y() / pixelScale, a.width(), a.height()));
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
        step = { 0, -1 };
        break;
    case Key::up:
        step = { 0, 1 };
        break;
    default:
        return;
    }
    const QRectF old = selectionRect;
    const QRectF moved = keptInside(old.translated(step.x() / pixelScale, step.y() / pixelScale));
    selectionRect = moved;
    if (moved.topLeft() != old.topLeft() && !didNudgeForAnalytics) {
        didNudgeForAnalytics = true;
        record(UsagePrecision::nudge);
    }
    if (startPoint) {
        dragNudge += QPoint(int(std::lround((moved.x() - old.x()) * pixelScale)),
            int(std::lround((moved.y() - old.y()) * pixelScale)));
    }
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
    const QRectF inRaster(selectionRect.x() * s, (bounds.height() - maxY(selectionRect)) * s,
        selectionRect.width() * s, selectionRect.height() * s);
    const int radius = int(6 * s);
    if (const auto q = snapRaster->snappedRect(inRaster, radius)) {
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
    snapSuppressed = true;
}

// ---- Aspect presets and the exact size ----

std::optional<CaptureAspectRatioPreset> AreaSelectionModel::aspectPresetAt(QPointF p) const
{
    const auto presets = allCases<CaptureAspectRatioPreset>();
    for (int i = 0; i < int(presets.size()); ++i) {
        if (rectContains(aspectButtonRect(i), p))
            return presets[std::size_t(i)];
    }
    return std::nullopt;
}

void AreaSelectionModel::showExactSizeDialog()
{
    if (!hooks.alerts)
        return;
    QSize proposal;
    if (fixedPixelSize) {
        proposal = *fixedPixelSize;
    } else {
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
    if (answer.button != 0)
        return;

    const auto width = answer.fieldTexts.size() > 0 ? parseWholeNumber(answer.fieldTexts[0]) : std::nullopt;
    const auto height = answer.fieldTexts.size() > 1 ? parseWholeNumber(answer.fieldTexts[1]) : std::nullopt;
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
    QRectF r(QPointF(midX(bounds) - points.width() / 2, midY(bounds) - points.height() / 2), points);
    r = keptInside(r);
    if (precision)
        r = pixelAlignedRect(r, pixelScale, bounds);
    selectionRect = r;
}

void AreaSelectionModel::lockedPress(QPointF p)
{
    QRectF r = selectionRect;
    if (!rectContains(selectionRect, p) && pixelScale > 0) {
        const QSizeF points(fixedPixelSize->width() / pixelScale, fixedPixelSize->height() / pixelScale);
        if (points.width() > 0 && points.height() > 0 && points.width() <= bounds.width()
            && points.height() <= bounds.height())
            r = keptInside(QRectF(QPointF(p.x() - points.width() / 2, p.y() - points.height() / 2), points));
    }
    if (precision)
        r = pixelAlignedRect(r, pixelScale, bounds);
    selectionRect = r;
    fixedDragOffset = p - r.topLeft();
}

void AreaSelectionModel::lockedDrag(QPointF p)
{
    const QPointF origin = p - *fixedDragOffset;
    QRectF r = keptInside(QRectF(origin, selectionRect.size()));
    if (precision)
        r = pixelAlignedRect(r, pixelScale, bounds);
    selectionRect = r;
}

void AreaSelectionModel::lockedRelease()
{
    const bool pressedOnLocked = std::exchange(fixedDragOffset, std::nullopt).has_value();
    if (pressedOnLocked && precision && !confirmPrecisionSelection)
        confirmSelection();
}

} // namespace glimplet
