#pragma once

#include "editor/model/RedactionRegion.h"

#include <QImage>
#include <QList>
#include <QString>
#include <expected>
#include <stop_token>

class QThreadPool;

namespace glimplet {

// The on-device detector that proposes redaction covers for a screenshot. Runs on a worker thread.
class EditorRedactionDetector {
public:
    virtual ~EditorRedactionDetector() = default;
    // The regions found in `image` (unit square, origin top left), in the detector's order; an error text
    // when the detection failed or `stop` was requested before it finished.
    virtual std::expected<QList<RedactionRegion>, QString> detect(
        const QImage& image, std::stop_token stop) const = 0;
    // The threads a scan should run on, so that engines kept per thread are reused; the global pool when
    // null.
    virtual QThreadPool* threadPool() const { return nullptr; }
};

} // namespace glimplet
