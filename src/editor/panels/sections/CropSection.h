#pragma once

#include "editor/panels/InspectorSection.h"
#include "editor/window/CropAspectPreset.h"

#include <QRectF>
#include <QSizeF>
#include <optional>

namespace glimplet {

class EditorDocument;
class EditorViewModel;

// The preset's width-to-height ratio of the cropped image; none for "Free".
std::optional<double> cropAspectRatio(CropAspectPreset preset);
// The same ratio in the screenshot's unit square, for a screenshot of `imageSize` points (a height below
// one point counts as one, an aspect below 0.001 as 0.001); none for "Free".
std::optional<double> unitCropAspectRatio(CropAspectPreset preset, QSizeF imageSize);
// Fits the preset's ratio inside the current crop, centred on it, in one write; "Free" changes nothing.
void applyCropAspect(EditorDocument& document, CropAspectPreset preset, QSizeF imageSize);
// The whole screenshot again, in one write.
void resetCrop(EditorDocument& document);

// "Crop": aspect presets, the screenshot's corner radius, a hint about the handles and "Reset Crop".
class CropSection final : public InspectorSection {
    Q_OBJECT
public:
    explicit CropSection(EditorViewModel& model, QWidget* parent = nullptr);
};

} // namespace glimplet
