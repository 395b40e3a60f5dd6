#pragma once

namespace glimplet {

// Which corner handle of the crop overlay is being dragged.
enum class CropCorner { topLeft, topRight, bottomLeft, bottomRight };

} // namespace glimplet
