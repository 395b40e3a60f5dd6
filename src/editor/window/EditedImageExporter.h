#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <expected>

namespace glimplet {

class EditorDocument;

// The finished picture of a page: the document drawn by the canvas's own renderer, not interactive (no
// handles, no checkerboard, no overlays), from the full-resolution screenshot with the redaction covers
// burned in while the redacted view is shown.
class EditedImageExporter {
public:
    static constexpr double outputScale = 2;
    static constexpr QSize thumbnailSize { 116, 80 };

    // The composition at its design size times `scale`. `original` is the screenshot at `imageSize` points;
    // `exportSource`, when given, is the full-resolution bitmap the covers are burned into.
    static std::expected<QImage, QString> render(const EditorDocument& document, const QImage& original,
        QSizeF imageSize, double scale = outputScale, const QImage* exportSource = nullptr);
    // A stack page's preview, fitted into 116 × 80.
    static QImage thumbnail(const EditorDocument& document, const QImage& original, QSizeF imageSize);
    static std::expected<QByteArray, QString> pngData(const QImage& image);
};

} // namespace glimplet
