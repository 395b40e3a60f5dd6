// Applying a whole treatment to the document, and setting or clearing its backdrop image.

#include "editor/model/EditorDocument.h"
#include "editor/model/EditorProjectStore.h"
#include "editor/model/MacRecipeTreatment.h"
#include "platform/images/ImageEncoder.h"
#include "platform/images/ImageLoader.h"

namespace glimplet {

void EditorDocument::applyTreatment(const MacRecipeTreatment& treatment)
{
    setBackground(treatment.background);
    setBackgroundMode(treatment.backgroundMode);
    setGradientKind(treatment.gradientKind);
    setBackgroundStartColor(treatment.backgroundStartColor);
    setBackgroundEndColor(treatment.backgroundEndColor);
    setBackgroundGradientStops(treatment.backgroundGradientStops);
    setGradientAngle(treatment.gradientAngle);
    setBackgroundBlur(treatment.backgroundBlur);
    setPadding(treatment.padding);
    setCornerRadius(treatment.cornerRadius);
    setShadow(treatment.shadow);
    setImageAdjustments(treatment.imageAdjustments);

    std::optional<QImage> image;
    if (treatment.backgroundImageData) {
        if (auto decoded = ImageLoader::loadData(*treatment.backgroundImageData))
            image = *decoded;
    }
    if (image) {
        setBackgroundImage(*image,
            treatment.backgroundImageName.value_or(QStringLiteral("Recipe background")),
            treatment.backgroundImageData);
    } else {
        clearBackgroundImage();
        // An image or wallpaper backdrop without its image would draw nothing useful.
        if (treatment.backgroundMode == BackgroundMode::image
            || treatment.backgroundMode == BackgroundMode::wallpaper)
            setBackgroundMode(BackgroundMode::gradient);
    }
    setSelection(EditorSelection::none());
}

void EditorDocument::setBackgroundImage(
    const QImage& image, const std::optional<QString>& name, const std::optional<QByteArray>& data)
{
    m_backgroundImageData = data ? data : ImageEncoder::png(image);
    // A new name every time, so the project store writes the new bytes to a sidecar of their own.
    m_backgroundImageAssetName = EditorProjectStore::makeAssetName();
    assignBackgroundImage(image);
    setBackgroundImageName(name);
    storePresentationStyle();
}

void EditorDocument::clearBackgroundImage()
{
    m_backgroundImageData.reset();
    m_backgroundImageAssetName.reset();
    assignBackgroundImage(QImage());
    setBackgroundImageName(std::nullopt);
    storePresentationStyle();
}

} // namespace glimplet
