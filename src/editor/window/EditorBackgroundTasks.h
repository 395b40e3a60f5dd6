#pragma once

#include "editor/model/ScreenshotRedactionMask.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <optional>
#include <stop_token>

namespace glimplet {

class EditorViewModel;

// The work that runs beside one page's editing while the page is shown: decoding the capture file into
// the source raster (then a first redaction scan when the page was never scanned), rendering the redacted
// preview for the current covers (restarted whenever they change), the redaction scan itself, and
// re-checking the character service until it is available (restarted whenever the availability's reason
// changes). Decoding, rendering and detection run on worker threads and hand back only their results;
// every continuation first checks that the editor still exists and that its task was not called off, so
// nothing is written into a page that is no longer shown. Owned by the page's view model.
class EditorBackgroundTasks : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds availabilityRecheck { 20 };

    explicit EditorBackgroundTasks(EditorViewModel& model);
    // Calls off every task; their workers give up at their next check and nothing they return is used.
    ~EditorBackgroundTasks() override;

    // Starts the source raster load, the redacted preview and the availability check.
    void start();
    void startRedactionScan();

private:
    void restartPreviewIfMaskChanged(bool force = false);
    void restartAvailabilityIfReasonChanged(bool force = false);

    static QCoro::Task<> loadSourceRaster(QPointer<EditorBackgroundTasks> self, std::stop_token stop);
    static QCoro::Task<> refreshRedactedPreview(QPointer<EditorBackgroundTasks> self, std::stop_token stop);
    static QCoro::Task<> scanForRedactions(
        QPointer<EditorBackgroundTasks> self, QImage image, std::stop_token stop);
    static QCoro::Task<> checkCharacterServiceAvailability(
        QPointer<EditorBackgroundTasks> self, std::stop_token stop);

    EditorViewModel& m_model;
    bool m_started = false;
    std::stop_source m_lifetime; // called off when the page goes away
    std::stop_source m_preview; // the preview task of the current covers
    std::stop_source m_availability; // the availability check of the current reason
    std::optional<ScreenshotRedactionMask> m_previewMask;
    std::optional<QString> m_availabilityReason;
};

} // namespace glimplet
