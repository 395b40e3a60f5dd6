/*
 * Detects regions to redact in an image, using the system engines by default or injected ones, and
 * turns detector errors into a message string.
 */
#include "editor/window/OnDeviceRedactionDetector.h"

namespace glimplet {

OnDeviceRedactionDetector::OnDeviceRedactionDetector()
    : OnDeviceRedactionDetector(RedactionDetector::systemEngines())
{ }

// The thread pool is read from the engines before they are moved into the detector. This holds
// only while m_threadPool is declared before m_detector.
OnDeviceRedactionDetector::OnDeviceRedactionDetector(RedactionDetector::Engines engines)
    : m_threadPool(engines.threadPool)
    , m_detector(std::move(engines))
{ }

std::expected<QList<RedactionRegion>, QString> OnDeviceRedactionDetector::detect(
    const QImage& image, std::stop_token stop) const
{
    // A failure keeps only its message.
    RedactionDetectionResult found = m_detector.detectRedactionRegions(image, std::move(stop));
    if (!found)
        return std::unexpected(found.error().message);
    return std::move(*found);
}

} // namespace glimplet
