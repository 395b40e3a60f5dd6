/*
 * Loads the mascot's named pictures from the resource folder, caches them in a static table and
 * answers lookups with fixed fallbacks. SVGs are rasterised at 2× with a matching device pixel
 * ratio, so they keep their natural logical size; PNGs are used as read. The table is filled on
 * the first call to preloadedMascotImages, which mascotImage triggers.
 */
#include "mascot/MascotImages.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace glimplet {

namespace {

constexpr int kRasterScale = 2;

QImage rasterise(const QString& path)
{
    QSvgRenderer renderer(path);
    // An unreadable SVG, or one with no default size, gives a null image rather than a blank
    // canvas.
    if (!renderer.isValid())
        return {};
    const QSize size = renderer.defaultSize() * kRasterScale;
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    // With the ratio set to 2, deviceIndependentSize equals the SVG's default size, and that is
    // the size drawFitted fits by.
    image.setDevicePixelRatio(kRasterScale);
    return image;
}

} // namespace

QString mascotImageFolder()
{
    return QStringLiteral(":/glimplet/TuvoMascot");
}

const QStringList& mascotImageNames()
{
    static const QStringList names { "torso-pink", "head-imp-happy", "head-imp-concerned",
        "head-imp-confused", "head-imp-surprised", "head-imra", "head-imra-surprised", "head-imra-concerned",
        "head-imra-confused", "head-tuvo", "head-tuvo-surprised", "head-tuvo-concerned", "head-tuvo-confused",
        "head-female", "head-male", "head-creature", "head-happy", "head-surprised", "head-confused",
        "head-concerned", "torso-green", "torso-hoodie", "torso-overshirt", "hand-point", "hand-open",
        "hand-peace", "hand-middle", "hand-thumbsup" };
    return names;
}

QImage loadMascotImage(const QString& name, const QString& folder)
{
    const QString base = folder + QLatin1Char('/') + name;
    // An .svg wins; the .png is tried only when no .svg file exists, not when an existing .svg
    // fails to render.
    if (QFileInfo::exists(base + QStringLiteral(".svg")))
        return rasterise(base + QStringLiteral(".svg"));
    QImageReader reader(base + QStringLiteral(".png"));
    const QImage image = reader.read();
    return image.isNull() ? QImage() : image;
}

const QHash<QString, QImage>& preloadedMascotImages()
{
    static const QHash<QString, QImage> images = [] {
        QHash<QString, QImage> loaded;
        // Filled in list order; a name with no readable file is stored as a null image, so the
        // table always has all 28 keys.
        for (const QString& name : mascotImageNames())
            loaded.insert(name, loadMascotImage(name));
        return loaded;
    }();
    return images;
}

QImage mascotImage(const QString& name)
{
    const auto& images = preloadedMascotImages();
    if (name == QLatin1String("hand-thumbsdown"))
        return images.value(QStringLiteral("hand-thumbsup"));
    const auto found = images.constFind(name);
    if (found != images.constEnd())
        return *found;
    // Also catches names built by headAssetName that were never preloaded; if "head-happy" itself
    // failed to load, the result is a null image.
    return images.value(QStringLiteral("head-happy"));
}

} // namespace glimplet
