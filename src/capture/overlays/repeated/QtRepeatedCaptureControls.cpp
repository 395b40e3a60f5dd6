/*
 * Shows the repeated-capture panel and works out where it goes. panelPosition takes the display's
 * full and visible frames, the pointer and the optional region into y-up coordinates, asks
 * RepeatedCapturePlacement for an origin there, and converts that back to a Qt top-left corner.
 * showPanel removes any existing panel before making a new one wired to takeScreenshotPressed and
 * donePressed. removePanel cuts the buttons' connections before the panel is deleted, and the
 * destructor runs it too.
 */
#include "capture/overlays/repeated/QtRepeatedCaptureControls.h"

#include "capture/overlays/CaptureSelectionPanel.h"
#include "capture/overlays/repeated/RepeatedCapturePlacement.h"
#include "capture/overlays/repeated/RepeatedCaptureView.h"
#include "platform/geometry/ScreenSpace.h"
#include "platform/x11/AllDesktops.h"
#include "platform/x11/DisplayRegistry.h"

#include <QPushButton>
#include <QScreen>

namespace glimplet {

QtRepeatedCaptureControls::QtRepeatedCaptureControls(
    std::shared_ptr<RepeatedCaptureModel> model, std::function<QPointF()> pointerLocation)
    : RepeatedCaptureControls(std::move(model))
    , m_pointerLocation(std::move(pointerLocation))
{ }

QtRepeatedCaptureControls::~QtRepeatedCaptureControls()
{
    removePanel();
}

RepeatedCaptureView* QtRepeatedCaptureControls::panel() const
{
    return m_panel;
}

QPoint QtRepeatedCaptureControls::panelPosition(
    const ShareableDisplay& display, const std::optional<QRectF>& anchor, QPointF pointer)
{
    const ScreenSpace space = ScreenSpace::current();
    QRectF frame;
    QRectF visible;
    if (const QScreen* screen = DisplayRegistry::screen(display.displayID)) {
        frame = space.frame(*screen);
        visible = space.visibleFrame(*screen);
    } else {
        // Without a matching QScreen, the display's own frame serves as both the full and the
        // visible frame.
        frame = visible = space.toYUp(display.frame);
    }
    const QPointF origin = RepeatedCapturePlacement::origin(visible, frame, space.toYUp(pointer), anchor);
    const QRectF yUp(origin, QSizeF(RepeatedCapturePlacement::kWidth, RepeatedCapturePlacement::kHeight));
    // The whole rectangle is converted because in y-up coordinates the origin is its bottom-left
    // corner, and finding the Qt top-left needs the height.
    return space.toQt(yUp).topLeft().toPoint();
}

void QtRepeatedCaptureControls::showPanel(const ShareableDisplay& display, std::optional<QRectF> region)
{
    removePanel();
    const QPointF pointer = m_pointerLocation ? m_pointerLocation() : QPointF();
    // The panel goes with the controls (removePanel), so `this` never dangles in its buttons.
    auto* panel = new RepeatedCaptureView(
        model(), [this] { takeScreenshotPressed(); }, [this] { donePressed(); });
    panel->setWindowFlags(Qt::Window | Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
        | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    // Together with WindowDoesNotAcceptFocus, this keeps the keyboard focus where it was while the
    // panel shows.
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    AllDesktops::pin(*panel); // the session goes on whichever desktop the user turns to
    // Translucency is turned on only when CaptureSelectionPanel::canBeTranslucent reports that it
    // can be.
    if (CaptureSelectionPanel::canBeTranslucent())
        panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->setWindowTitle(QStringLiteral("Glimplet"));
    if (QScreen* screen = DisplayRegistry::screen(display.displayID))
        panel->setScreen(screen);
    panel->move(panelPosition(display, region, pointer));
    m_panel = panel;
    panel->show();
    panel->raise();
}

void QtRepeatedCaptureControls::removePanel()
{
    if (!m_panel)
        return;
    // Every connection to clicked is removed, so a click handled late cannot call back into the
    // controls after removal.
    QObject::disconnect(m_panel->captureButton(), &QPushButton::clicked, nullptr, nullptr);
    QObject::disconnect(m_panel->doneButton(), &QPushButton::clicked, nullptr, nullptr);
    m_panel->hide();
    // Later: "Done" ends the session from inside the panel's own click handler.
    m_panel->deleteLater();
    m_panel = nullptr;
}

} // namespace glimplet
