#pragma once

#include "capture/service/RepeatedCaptureModel.h"
#include "platform/x11/ShareableContent.h"

#include <QRectF>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace glimplet {

// The floating panel of a repeated-capture session: "Take screenshot" and "Done", with the shots taken so
// far. A subclass shows the panel; its buttons call onCapture() and onDone().
class RepeatedCaptureControls {
public:
    explicit RepeatedCaptureControls(std::shared_ptr<RepeatedCaptureModel> model)
        : m_model(std::move(model))
    { }
    RepeatedCaptureControls(const RepeatedCaptureControls&) = delete;
    RepeatedCaptureControls& operator=(const RepeatedCaptureControls&) = delete;
    virtual ~RepeatedCaptureControls() = default;

    RepeatedCaptureModel& model() const { return *m_model; }

    // Shows the panel on `display` beside `region` (that display's points, origin at its top left), or near
    // the pointer when there is no region.
    void show(const ShareableDisplay& display, std::optional<QRectF> region, std::function<void()> onCapture,
        std::function<void()> onDone);

    // One more shot: counts it, lists it, and clears the busy state and the error.
    void add(const QUrl& url);

    // Drops the callbacks and orders the panel out.
    void close();

    bool isShown() const { return m_shown; }

protected:
    virtual void showPanel(const ShareableDisplay& display, std::optional<QRectF> region) = 0;
    virtual void removePanel() = 0;

    // What the panel's buttons call; nothing once the panel is closed.
    void takeScreenshotPressed();
    void donePressed();

private:
    std::shared_ptr<RepeatedCaptureModel> m_model;
    std::function<void()> m_onCapture;
    std::function<void()> m_onDone;
    bool m_shown = false;
};

} // namespace glimplet
