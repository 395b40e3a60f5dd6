#pragma once

#include "capture/encoding/CaptureError.h"

#include <QUrl>
#include <expected>
#include <functional>

namespace glimplet {

// The file URL of a written capture, or why there is none.
using CaptureResult = std::expected<QUrl, CaptureError>;
using CaptureCompletion = std::function<void(CaptureResult)>;

} // namespace glimplet
