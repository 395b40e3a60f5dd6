#pragma once

#include "capture/service/RepeatedCaptureControls.h"

#include <QPointF>
#include <QPointer>
#include <functional>

namespace glimplet {

class RepeatedCaptureView;

// The repeated-capture panel on the desktop: a small window above the others that never takes the focus,
// placed beside the selection (or next to the pointer) and movable by its background.
class QtRepeatedCaptureControls final : public RepeatedCaptureControls {
public:
    // `pointerLocation` gives the pointer in global points.
    QtRepeatedCaptureControls(
        std::shared_ptr<RepeatedCaptureModel> model, std::function<QPointF()> pointerLocation);
    ~QtRepeatedCaptureControls() override;

    RepeatedCaptureView* panel() const;

    // The panel's top-left corner in global points for `display` and `anchor` (that display's points).
    static QPoint panelPosition(
        const ShareableDisplay& display, const std::optional<QRectF>& anchor, QPointF pointer);

protected:
    void showPanel(const ShareableDisplay& display, std::optional<QRectF> region) override;
    void removePanel() override;

private:
    std::function<QPointF()> m_pointerLocation;
    QPointer<RepeatedCaptureView> m_panel;
};

} // namespace glimplet
