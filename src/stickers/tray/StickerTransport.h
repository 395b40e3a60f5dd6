#pragma once

#include "platform/net/HttpClient.h"

#include <functional>

namespace glimplet {

// Carries one request of the sticker tray (Fluent downloads, GIPHY) and gives the whole response. The
// program sends through its HttpClient; tests answer from a script or a local server.
using StickerTransport = std::function<QCoro::Task<HttpResult>(HttpRequest)>;

} // namespace glimplet
