#pragma once

namespace glimplet {

// What a composition is drawn for. Only the interactive canvas shows handles, overlays and the
// transparency checkerboard; an export keeps a clear backdrop transparent.
enum class RenderMode { interactive, exportImage, thumbnail };

} // namespace glimplet
