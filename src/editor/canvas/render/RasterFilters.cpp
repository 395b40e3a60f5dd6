/*
 * Adjusts colours and blurs images. The blur hands pixels to OpenCV by wrapping the images' own
 * buffers. Above sigma 4 it blurs a copy reduced by 4/radius at sigma 4; gaussianBlur enlarges
 * that back, and gaussianBlurReduced leaves it small.
 */
#include "editor/canvas/render/RasterFilters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace glimplet::RasterFilters {

namespace {

// Beyond this standard deviation the blur runs on a reduced copy.
constexpr double reducedBlurSigma = 4;

int clampByte(double value)
{
    // Maps 0–1 to 0–255, rounded and clamped.
    return std::clamp(int(std::lround(value * 255)), 0, 255);
}

} // namespace

QImage adjustColors(const QImage& image, double brightness, double contrast, double saturation)
{
    // Straight (not premultiplied) colour so that half-transparent pixels shift like opaque ones.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // Brightness and contrast depend only on a channel's 8-bit value, so they are computed once
    // for each value. Brightness 0.1 and contrast 1.2 map 128 to (0.502 + 0.1 − 0.5) × 1.2 + 0.5 ≈
    // 0.622.
    std::array<double, 256> level {};
    for (int i = 0; i < 256; ++i)
        level[i] = (i / 255.0 + brightness - 0.5) * contrast + 0.5;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb pixel = line[x];
            const double r = level[qRed(pixel)];
            const double g = level[qGreen(pixel)];
            const double b = level[qBlue(pixel)];
            // Luma comes from the adjusted channels. Saturation 0 gives that grey; 1 leaves the
            // channels as they are.
            const double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            line[x]
                = qRgba(clampByte(luma + (r - luma) * saturation), clampByte(luma + (g - luma) * saturation),
                    clampByte(luma + (b - luma) * saturation), qAlpha(pixel));
        }
    }
    // The result is converted back to premultiplied alpha.
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage gaussianBlur(const QImage& image, double radius)
{
    const QImage blurred = gaussianBlurReduced(image, radius);
    // The size stays the same when the radius was 4 or less or nothing was blurred.
    if (blurred.size() == image.size())
        return blurred;
    return blurred.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage gaussianBlurReduced(const QImage& image, double radius)
{
    QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A zero, negative or NaN radius, or a null image, returns an unblurred premultiplied copy.
    if (!(radius > 0) || source.isNull())
        return source;
    double sigma = radius;
    if (radius > reducedBlurSigma) {
        // 800 × 600 at radius 20 gives factor 0.2, so 160 × 120 is blurred at sigma 4, which
        // matches sigma 20 at full size.
        const double factor = reducedBlurSigma / radius;
        const QSize reduced(std::max(1, int(std::lround(source.width() * factor))),
            std::max(1, int(std::lround(source.height() * factor))));
        source = source.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        sigma = reducedBlurSigma;
    }
    QImage blurred(source.size(), QImage::Format_ARGB32_Premultiplied);
    // The Mats wrap the images' memory without copying. The row stride is taken from bytesPerLine,
    // so padded rows are handled, and the blur writes straight into `blurred`.
    const cv::Mat in(source.height(), source.width(), CV_8UC4, source.bits(), size_t(source.bytesPerLine()));
    cv::Mat out(blurred.height(), blurred.width(), CV_8UC4, blurred.bits(), size_t(blurred.bytesPerLine()));
    // A kernel size of zero lets OpenCV derive it from sigma. The constant border is zero, which
    // is transparent black.
    cv::GaussianBlur(in, out, cv::Size(0, 0), sigma, sigma, cv::BORDER_CONSTANT);
    return blurred;
}

} // namespace glimplet::RasterFilters
