/*
 * Wraps the subclass's showPanel and removePanel with the two button callbacks and a shown flag,
 * and updates the shared model when a shot arrives.
 */
#include "capture/service/RepeatedCaptureControls.h"

#include <utility>

namespace glimplet {

void RepeatedCaptureControls::show(const ShareableDisplay& display, std::optional<QRectF> region,
    std::function<void()> onCapture, std::function<void()> onDone)
{
    // The callbacks are stored before showPanel, so a subclass that presses a button from inside
    // showPanel reaches them.
    m_onCapture = std::move(onCapture);
    m_onDone = std::move(onDone);
    m_shown = true;
    showPanel(display, region);
}

void RepeatedCaptureControls::add(const QUrl& url)
{
    // The count is raised separately from the URL list, and each model setter signals its own
    // change.
    m_model->setCount(m_model->count() + 1);
    auto urls = m_model->urls();
    urls.append(url);
    m_model->setUrls(urls);
    m_model->setBusy(false);
    m_model->setError(std::nullopt);
}

void RepeatedCaptureControls::close()
{
    m_onCapture = nullptr;
    m_onDone = nullptr;
    // removePanel runs only on the first close after a show; later closes only clear the
    // callbacks.
    if (std::exchange(m_shown, false))
        removePanel();
}

void RepeatedCaptureControls::takeScreenshotPressed()
{
    // A copy: the action may close this panel and drop the stored callback while it runs.
    if (auto action = m_onCapture)
        action();
}

void RepeatedCaptureControls::donePressed()
{
    if (auto action = m_onDone)
        action();
}

} // namespace glimplet
