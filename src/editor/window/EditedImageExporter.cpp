/*
 * Renders an edited page through CompositionRenderer and encodes it as PNG. Both render and
 * thumbnail first ask the renderer for a fallback source image, then pass the document and that
 * source to it in export or thumbnail mode. pngData encodes a finished image in memory. Failures
 * come back as user-facing messages, not exceptions.
 */
#include "editor/window/EditedImageExporter.h"

#include "editor/canvas/core/CompositionInputs.h"
#include "editor/canvas/render/CompositionRenderer.h"
#include "editor/model/EditorDocument.h"

#include <QBuffer>

namespace glimplet {

std::expected<QImage, QString> EditedImageExporter::render(const EditorDocument& document,
    const QImage& original, QSizeF imageSize, double scale, const QImage* exportSource)
{
    // With no source, export stops here with a message instead of rendering.
    const std::optional<QImage> source = CompositionRenderer::fallbackImage(document, original, exportSource);
    if (!source)
        return std::unexpected(
            QStringLiteral("The redaction covers could not be burned into the screenshot."));
    const CompositionInputs inputs { document, imageSize, nullptr, &*source, RenderMode::exportImage };
    std::optional<QImage> image = CompositionRenderer::renderImage(inputs, scale);
    if (!image)
        return std::unexpected(QStringLiteral("The edited image is too large to draw."));
    return std::move(*image);
}

QImage EditedImageExporter::thumbnail(
    const EditorDocument& document, const QImage& original, QSizeF imageSize)
{
    // Unlike render, a missing source is no error here: the thumbnail is drawn with a null source
    // pointer.
    const std::optional<QImage> source = CompositionRenderer::fallbackImage(document, original);
    const CompositionInputs inputs { document, imageSize, nullptr, source ? &*source : nullptr,
        RenderMode::thumbnail };
    return CompositionRenderer::renderThumbnail(inputs, thumbnailSize);
}

std::expected<QByteArray, QString> EditedImageExporter::pngData(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null image is refused before saving is tried; the buffer writes into bytes, so on success
    // they are returned as they are.
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return std::unexpected(QStringLiteral("The edited image could not be encoded as PNG."));
    return bytes;
}

} // namespace glimplet
