#pragma once

#include "editor/window/EditorRedactionDetector.h"

namespace glimplet {

// Stands in for the on-device detector in a build that has none: every scan fails, so the editor reports
// "Detection failed. Try scanning again." and never claims a screenshot was checked.
class UnavailableRedactionDetector final : public EditorRedactionDetector {
public:
    std::expected<QList<RedactionRegion>, QString> detect(const QImage&, std::stop_token) const override
    {
        return std::unexpected(QStringLiteral("No redaction detector is available."));
    }
};

} // namespace glimplet
