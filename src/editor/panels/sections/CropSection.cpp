/*
 * Defines the crop aspect presets, converts them to ratios in the unit crop space and builds the
 * crop section. Choosing a preset stores it in the view state and then recentres the document's
 * crop at that ratio. free leaves the crop as it is. The section also binds the corner radius and
 * offers a reset to the whole image.
 */
#include "editor/panels/sections/CropSection.h"

#include "core/Binding.h"
#include "editor/model/CanvasGeometry.h"
#include "editor/model/EditorDocument.h"
#include "editor/panels/kit/SegmentedControl.h"
#include "editor/panels/kit/SliderRow.h"
#include "editor/window/EditorViewModel.h"

#include <algorithm>
#include <array>

namespace glimplet {

namespace {
// The order here is the order of the segments in the Aspect control.
constexpr std::array presets { CropAspectPreset::free, CropAspectPreset::square, CropAspectPreset::fourThree,
    CropAspectPreset::sixteenNine, CropAspectPreset::nineSixteen };
} // namespace

// Ratios are width over height in pixels; free has none.
std::optional<double> cropAspectRatio(CropAspectPreset preset)
{
    switch (preset) {
    case CropAspectPreset::free:
        return std::nullopt;
    case CropAspectPreset::square:
        return 1.0;
    case CropAspectPreset::fourThree:
        return 4.0 / 3.0;
    case CropAspectPreset::sixteenNine:
        return 16.0 / 9.0;
    case CropAspectPreset::nineSixteen:
        return 9.0 / 16.0;
    }
    return std::nullopt;
}

// The crop rect is in unit coordinates, so the pixel ratio is divided by the image's own aspect.
// For square on a 1600×900 image that gives 1 / 1.778 ≈ 0.5625, and 16:9 on the same image gives
// 1.0. The max calls keep a zero height or aspect from dividing by zero.
std::optional<double> unitCropAspectRatio(CropAspectPreset preset, QSizeF imageSize)
{
    const std::optional<double> ratio = cropAspectRatio(preset);
    if (!ratio)
        return std::nullopt;
    const double aspect = imageSize.width() / std::max(1.0, imageSize.height());
    return *ratio / std::max(0.001, aspect);
}

void applyCropAspect(EditorDocument& document, CropAspectPreset preset, QSizeF imageSize)
{
    const std::optional<double> ratio = unitCropAspectRatio(preset, imageSize);
    // free changes nothing, so the current crop stays.
    if (!ratio)
        return;
    document.setCropRect(centeredCropRect(document.cropRect(), *ratio));
}

void resetCrop(EditorDocument& document)
{
    // The unit rect covering the whole image.
    document.setCropRect(QRectF(0, 0, 1, 1));
}

CropSection::CropSection(EditorViewModel& model, QWidget* parent)
    : InspectorSection(QStringLiteral("Crop"), parent)
{
    EditorDocument& document = model.document();
    // The preset is the page's view state; the crop follows only when the choice changes.
    add(makeSegmentedControl<CropAspectPreset>(
        QStringLiteral("Aspect"), presets, [](CropAspectPreset preset) { return toRaw(preset); },
        Binding<CropAspectPreset> { [&model] { return model.state().cropAspect; },
            [&model](const CropAspectPreset& preset) {
                // The preset is stored before the crop is recentred, and the crop changes only on
                // this write, never on refresh.
                model.update([&](EditorViewState& state) { state.cropAspect = preset; });
                applyCropAspect(model.document(), preset, model.imageSize());
            } }));
    // Binds the same document corner radius that the background section's Rounded corners row
    // writes.
    add(new SliderRow(QStringLiteral("Corner radius"), false, QStringLiteral("px"), 0, 80,
        { [&document] { return document.cornerRadius(); },
            [&document](const double& radius) { document.setCornerRadius(radius); } }));
    addCaption(QStringLiteral("Drag the crop handles. The dimmed area remains visible so you can restore any "
                              "part of the original image."));
    addButton(QStringLiteral("Reset Crop"), true, [&document] { resetCrop(document); });
}

} // namespace glimplet
