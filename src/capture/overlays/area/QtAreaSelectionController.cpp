/*
 * Opens one AreaSelectionView on each screen that has a display id, sets each model up from the
 * options and its screen's frame, and passes a selection or a cancel on to finish. When no
 * compositor is running, it first captures each display as a backdrop, asynchronously. A
 * generation counter, bumped when the panels are torn down, lets an awaiting task see that its
 * presentation is gone and stop. Precision mode asks for a still picture of the display with the
 * overlays left out; loadPreview captures it and hands it to the view.
 */
#include "capture/overlays/area/QtAreaSelectionController.h"

#include "capture/overlays/area/AreaSelectionView.h"
#include "platform/geometry/Flip.h"
#include "platform/geometry/ScreenSpace.h"
#include "platform/x11/DisplayRegistry.h"
#include "platform/x11/ScreenSource.h"
#include "platform/x11/X11Connection.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <algorithm>
#include <map>

namespace glimplet {

namespace {

Q_LOGGING_CATEGORY(logAreaSelector, "glimplet.capture.area")

struct Placement {
    QScreen* screen = nullptr;
    quint32 displayID = 0;
};

// The screens that can carry an overlay, in the desktop's order; a screen no display id names is skipped.
std::vector<Placement> placements()
{
    std::vector<Placement> result;
    for (QScreen* screen : ScreenSpace::orderedScreens()) {
        if (const auto id = DisplayRegistry::displayID(screen))
            result.push_back({ screen, *id });
    }
    return result;
}

} // namespace

// Backdrop pictures keyed by display id. A display without one gets a translucent overlay.
struct QtAreaSelectionController::Backdrops {
    std::map<quint32, QImage> images;
};

QtAreaSelectionController::QtAreaSelectionController(
    ScreenSource& screens, RecordUsage recordUsage, AlertPresenter& alerts, qint64 ownProcessID)
    : m_screens(screens)
    , m_recordUsage(std::move(recordUsage))
    , m_ownProcessID(ownProcessID)
    , m_alerts(alerts)
{ }

QtAreaSelectionController::~QtAreaSelectionController()
{
    // The views are deleted at once rather than later, since the controller is going away. Entries
    // whose view is already gone are null, and deleting null does nothing.
    ++m_generation;
    for (const auto& view : m_views)
        delete view.data();
}

std::vector<AreaSelectionView*> QtAreaSelectionController::views() const
{
    std::vector<AreaSelectionView*> result;
    for (const auto& view : m_views) {
        // Views already destroyed leave null QPointers, which are skipped.
        if (view)
            result.push_back(view.data());
    }
    return result;
}

void QtAreaSelectionController::showPanels(const Options& options)
{
    // The task is started and left to run. The generation at this moment identifies this
    // presentation.
    present(options, m_generation);
}

QCoro::Task<> QtAreaSelectionController::present(Options options, int generation)
{
    Backdrops backdrops;
    // Without a compositing manager a window cannot be see-through, so each overlay shows its display as
    // it was a moment before, dimmed.
    X11Connection* x11 = X11Connection::application();
    // With no X connection, or with a compositor running, the panels open at once without
    // backdrops.
    if (x11 && !x11->compositorRunning()) {
        QPointer<QtAreaSelectionController> self(this);
        auto content = co_await m_screens.shareableContent();
        // Both the controller and the generation are checked after every await, because
        // removePanels or destruction may happen in the meantime.
        if (!self || generation != m_generation)
            co_return;
        if (content) {
            for (const Placement& placement : placements()) {
                const ShareableDisplay* display = content->display(placement.displayID);
                if (!display)
                    continue;
                ScreenshotConfiguration configuration;
                // Each display is captured at its full pixel size, at least 1 × 1, without the
                // cursor.
                configuration.width = std::max(1, display->pixelFrame.width());
                configuration.height = std::max(1, display->pixelFrame.height());
                configuration.showsCursor = false;
                const ContentFilter filter = ContentFilter::display(*display);
                auto image = co_await m_screens.captureImage(filter, configuration);
                if (!self || generation != m_generation)
                    co_return;
                // A failed capture is only logged, and that display then gets a translucent
                // overlay.
                if (image)
                    backdrops.images[placement.displayID] = std::move(*image);
                else
                    qCWarning(logAreaSelector)
                        << "No backdrop for the area selector:" << image.error().message;
            }
        }
    }
    openPanels(options, backdrops);
}

void QtAreaSelectionController::openPanels(const Options& options, const Backdrops& backdrops)
{
    const ScreenSpace space = ScreenSpace::current();
    // Bounds are the frame's size in points. The safe area is the visible frame moved to the
    // frame's origin: a frame at (1920, 0) with a 1920 × 1040 visible frame at (1920, 40) gives
    // (0, 40, 1920, 1040).
    const QPointF pointer = space.pointerLocation();
    AreaSelectionView* keyCandidate = nullptr;

    for (const Placement& placement : placements()) {
        QScreen* screen = placement.screen;
        const QRectF frame = space.frame(*screen);
        const QRectF visible = space.visibleFrame(*screen);

        auto* view = new AreaSelectionView(m_alerts);
        AreaSelectionModel& model = view->model();
        model.instruction = options.instruction;
        model.allowExactSize = options.allowExactSize;
        model.allowPrecision = options.allowPrecision;
        model.confirmPrecisionSelection = options.confirmPrecisionSelection;
        model.startsRecording = options.startsRecording;
        model.displayID = placement.displayID;
        // At least 1, so a ratio below 1 never shrinks the pixel sizes.
        model.pixelScale = std::max<qreal>(1, screen->devicePixelRatio());
        model.bounds = QRectF(0, 0, frame.width(), frame.height());
        model.safeArea
            = QRectF(visible.x() - frame.x(), visible.y() - frame.y(), visible.width(), visible.height());
        if (const auto backdrop = backdrops.images.find(placement.displayID);
            backdrop != backdrops.images.end())
            view->setBackdrop(backdrop->second);
        else
            view->setAttribute(Qt::WA_TranslucentBackground);

        const QPointer<QtAreaSelectionController> self(this);
        const QPointer<AreaSelectionView> weakView(view);
        // The hooks hold QPointers, so a selection or cancel that comes after the controller is
        // gone does nothing.
        model.hooks.onSelection = [self](quint32 displayID, QRectF rect, std::optional<QSize> pixels) {
            if (self)
                self->finish(AreaSelection { displayID, rect, pixels });
        };
        model.hooks.onCancel = [self] {
            if (self)
                self->finish(std::unexpected(CaptureError::cancelled()));
        };
        // Needs both the controller and this view to be alive.
        model.hooks.onPrecisionImage = [self, weakView] {
            if (self && weakView)
                self->capturePrecisionPreview(weakView.data());
        };
        model.hooks.recordUsage = m_recordUsage;

        // Plain mouse moves reach the widget only when precision is allowed.
        view->setMouseTracking(options.allowPrecision);
        view->setGeometry(screen->geometry());
        m_views.emplace_back(view);
        view->show();

        // The last overlay whose frame holds the pointer takes the keyboard; if none does, the
        // first one takes it.
        if (Flip::pointerInRect(pointer, frame, false))
            keyCandidate = view;
    }

    if (m_views.empty()) {
        // Nothing to drag on: end now rather than leave the capture waiting for an answer that never comes.
        finish(std::unexpected(
            CaptureError::failed(QStringLiteral("Glimplet could not show the area selector."))));
        return;
    }
    AreaSelectionView* key = keyCandidate ? keyCandidate : m_views.front().data();
    key->becomeKey();
}

void QtAreaSelectionController::removePanels()
{
    // Bumping the generation stops pending backdrop tasks. The list is emptied before the views
    // go, and deleteLater defers each deletion to the event loop.
    ++m_generation;
    auto views = std::exchange(m_views, {});
    for (const auto& view : views) {
        if (!view)
            continue;
        view->resignKey();
        view->hide();
        view->deleteLater();
    }
}

void QtAreaSelectionController::capturePrecisionPreview(AreaSelectionView* view)
{
    if (!view)
        return;
    std::vector<quint32> overlayWindows;
    for (const auto& panel : m_views) {
        // Native ids are collected only from overlays whose native window exists, since calling
        // winId() on any other would create one.
        if (panel && panel->testAttribute(Qt::WA_WState_Created))
            overlayWindows.push_back(quint32(panel->winId()));
    }
    const AreaSelectionModel& model = view->model();
    // The picture is asked for at the display's size in device pixels.
    const QSize pixels(scaledPixelLength(model.bounds.width(), model.pixelScale),
        scaledPixelLength(model.bounds.height(), model.pixelScale));
    loadPreview(QPointer<AreaSelectionView>(view), model.displayID, pixels, std::move(overlayWindows));
}

QCoro::Task<> QtAreaSelectionController::loadPreview(
    QPointer<AreaSelectionView> view, quint32 displayID, QSize pixels, std::vector<quint32> overlayWindows)
{
    // The screen source outlives the controller; the controller may go while this waits.
    ScreenSource& screens = m_screens;
    // Copied into locals because the coroutine may go on after the controller is destroyed. After
    // each await only the view is checked.
    const qint64 ownProcess = m_ownProcessID;
    auto content = co_await screens.shareableContent();
    if (!view)
        co_return;
    if (!content) {
        qCWarning(logAreaSelector) << "No magnifier picture:" << content.error().message;
        view->setPreviewImage(std::nullopt);
        co_return;
    }
    const ShareableDisplay* display = content->display(displayID);
    if (!display) {
        qCWarning(logAreaSelector) << "No magnifier picture: the selected display is unavailable.";
        view->setPreviewImage(std::nullopt);
        co_return;
    }
    const auto isOverlay = [&](quint32 window) {
        return std::find(overlayWindows.begin(), overlayWindows.end(), window) != overlayWindows.end();
    };
    // Applications owned by this process are collected for the display filter.
    std::vector<ShareableApplication> ownApplications;
    for (const ShareableApplication& application : content->applications) {
        if (application.processID == ownProcess)
            ownApplications.push_back(application);
    }
    // The program's other windows (an editor, say) stay in the picture; only the overlays go.
    std::vector<quint32> keptWindows;
    for (const ShareableWindow& window : content->windows) {
        if (window.owningApplication && window.owningApplication->processID == ownProcess
            && !isOverlay(window.windowID))
            keptWindows.push_back(window.windowID);
    }
    ContentFilter filter
        = ContentFilter::display(*display, std::move(ownApplications), std::move(keptWindows));
    // The overlays are no managed windows, so the window list may not name them: leave them out by id too.
    filter.excludedWindows = overlayWindows;
    ScreenshotConfiguration configuration;
    configuration.width = pixels.width();
    configuration.height = pixels.height();
    configuration.showsCursor = false;
    auto image = co_await screens.captureImage(filter, configuration);
    if (!view)
        co_return;
    // Every failure path hands the view no image, after logging why.
    if (!image) {
        qCWarning(logAreaSelector) << "No magnifier picture:" << image.error().message;
        view->setPreviewImage(std::nullopt);
        co_return;
    }
    view->setPreviewImage(std::move(*image));
}

} // namespace glimplet
