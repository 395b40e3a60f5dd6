#pragma once

#include "analytics/UsageEvent.h"
#include "capture/service/AreaSelectionController.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScreen;

namespace glimplet {

class AlertPresenter;
class AreaSelectionView;
class ScreenSource;

// The area selector on the desktop: one full-screen overlay per screen, above everything and out of the
// window manager's hands, with the keyboard held by the overlay under the pointer.
//
// Without a compositing manager an overlay cannot be see-through, so each overlay shows a picture of its
// display taken just before it opened, dimmed. The precision magnifier's picture is taken afresh from the
// screen source, leaving the overlays out.
class QtAreaSelectionController final : public QObject, public AreaSelectionController {
    Q_OBJECT
public:
    using RecordUsage = std::function<void(const UsageEvent&)>;

    // `screens` gives the backdrops and the magnifier's pictures; `recordUsage` receives the precision
    // events; `alerts` asks the exact-size questions; windows of `ownProcessID` other than the overlays
    // stay in the magnifier's picture.
    QtAreaSelectionController(
        ScreenSource& screens, RecordUsage recordUsage, AlertPresenter& alerts, qint64 ownProcessID);
    ~QtAreaSelectionController() override;

    // The overlays on screen now, in the order of the screens.
    std::vector<AreaSelectionView*> views() const;

    // Takes the still picture of `view`'s display without the overlays and hands it to the view.
    void capturePrecisionPreview(AreaSelectionView* view);

protected:
    void showPanels(const Options& options) override;
    void removePanels() override;

private:
    struct Backdrops;
    QCoro::Task<> present(Options options, int generation);
    void openPanels(const Options& options, const Backdrops& backdrops);
    QCoro::Task<> loadPreview(QPointer<AreaSelectionView> view, quint32 displayID, QSize pixels,
        std::vector<quint32> overlayWindows);

    ScreenSource& m_screens;
    RecordUsage m_recordUsage;
    qint64 m_ownProcessID = 0;
    AlertPresenter& m_alerts;
    std::vector<QPointer<AreaSelectionView>> m_views;
    // Bumped whenever the panels go, so a presentation still waiting for its backdrops gives up.
    int m_generation = 0;
};

} // namespace glimplet
