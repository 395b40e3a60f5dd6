/*
 * Shows a frameless, always-on-top panel of display tiles and turns a tile choice or a cancel into
 * a call to finish. With no previews it finishes with no display, and with one it finishes with
 * that display's id without showing anything. The panel is centred on the available area of the
 * screen under the pointer. It is held through a guarded pointer, and removePicker is the one
 * place it is torn down; it runs before each new panel and from the destructor.
 */
#include "capture/overlays/display/QtDisplaySelectionController.h"

#include "capture/overlays/CaptureSelectionPanel.h"
#include "capture/overlays/display/DisplaySelectionView.h"

#include <QGuiApplication>
#include <QScreen>

namespace glimplet {

QtDisplaySelectionController::QtDisplaySelectionController(std::function<QPointF()> pointerLocation)
    : m_pointerLocation(std::move(pointerLocation))
{ }

QtDisplaySelectionController::~QtDisplaySelectionController()
{
    removePicker();
}

DisplaySelectionView* QtDisplaySelectionController::panel() const
{
    return m_panel;
}

void QtDisplaySelectionController::showPicker(const std::vector<DisplaySelectionPreview>& previews)
{
    if (previews.size() < 2) {
        finish(previews.empty() ? std::nullopt : std::optional(previews.front().id));
        return;
    }
    const QPointF pointer = m_pointerLocation ? m_pointerLocation() : QPointF();
    QScreen* reference = CaptureSelectionPanel::screenUnderPointer(pointer);
    // With no screen under the pointer, both the layout limit and the centring use an 800 × 600
    // area at the origin.
    const QRectF visible = reference ? QRectF(reference->availableGeometry()) : QRectF(0, 0, 800, 600);

    std::vector<QRectF> bounds;
    bounds.reserve(previews.size());
    for (const DisplaySelectionPreview& preview : previews)
        bounds.push_back(preview.bounds);
    const DisplaySelectionLayout layout(bounds, DisplaySelectionLayout::maximumSize(visible.size()));

    removePicker();
    // The panel goes with the controller (removePicker), so `this` is never left dangling in its actions.
    auto* panel = new DisplaySelectionView(
        previews, layout, [this](quint32 id) { finish(id); }, [this] { finish(std::nullopt); });
    panel->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    if (reference)
        panel->setScreen(reference);
    const QSizeF size = layout.panelSize();
    // Centring example: a visible area of (0, 0, 1920, 1080) and a 600 × 200 panel give a top-left
    // corner of (660, 440).
    panel->move((visible.center() - QPointF(size.width() / 2, size.height() / 2)).toPoint());
    m_panel = panel;
    panel->show();
    panel->raise();
    panel->activateWindow();
}

void QtDisplaySelectionController::removePicker()
{
    if (!m_panel)
        return;
    // Actions are cut before the panel is scheduled for deletion, so a click handled late cannot
    // call finish on a picker that is already gone.
    m_panel->disconnectActions();
    m_panel->hide();
    // Later: the click that ends the picker is still being handled by one of the panel's buttons.
    m_panel->deleteLater();
    m_panel = nullptr;
}

} // namespace glimplet
