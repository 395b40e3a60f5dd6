#pragma once

#include "editor/model/redaction/RedactionDetector.h"
#include "editor/window/EditorRedactionDetector.h"

namespace glimplet {

// The editor's redaction scan through the on-device detector: faces, lines of text, addresses, numbers,
// phone numbers and names. A scan that fails or is stopped gives its reason and no partial list.
class OnDeviceRedactionDetector final : public EditorRedactionDetector {
public:
    // The system's engines (OpenCV, Tesseract, libphonenumber, the name list).
    OnDeviceRedactionDetector();
    explicit OnDeviceRedactionDetector(RedactionDetector::Engines engines);

    std::expected<QList<RedactionRegion>, QString> detect(
        const QImage& image, std::stop_token stop) const override;
    QThreadPool* threadPool() const override { return m_threadPool; }

private:
    QThreadPool* m_threadPool = nullptr;
    RedactionDetector m_detector;
};

} // namespace glimplet
