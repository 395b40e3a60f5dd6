/*
 * Holds the fixed backdrop catalogue (gradient presets, named solid colours and the gradient
 * sample points) as function-local statics built on first use, and applies each choice through the
 * document's setters. Loading a picture reads its bytes, then decodes them, and touches the
 * document only when both steps succeed. The open-panel path also records the chosen file in user
 * defaults, which recentBackgroundImage reads back for the Recent row. Gradient sampling reads the
 * backdrop picture at fixed fractions of its size in sRGB and applies the colours it finds at 36°.
 */
#include "editor/panels/backdrop/BackdropSources.h"

#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dialogs/FilePanels.h"
#include "platform/images/ImageLoader.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

namespace glimplet {

QString BackdropSources::lastImageKey()
{
    return QStringLiteral("Glimplet.lastBackgroundImageURL");
}

const QList<GradientPreset>& BackdropSources::gradientPresets()
{
    // Each preset is a name, two colours given as red, green, blue and alpha fractions from 0 to
    // 1, and the angle passed to applyGradientColors.
    static const QList<GradientPreset> presets {
        { QStringLiteral("Night"), { { 0.05, 0.05, 0.2, 1 }, { 0.1, 0.05, 0.3, 1 } }, 36 },
        { QStringLiteral("Sunset"), { { 1, 0.4, 0.2, 1 }, { 0.8, 0.1, 0.4, 1 } }, 36 },
        { QStringLiteral("Ocean"), { { 0, 0.3, 0.6, 1 }, { 0, 0.6, 0.8, 1 } }, 45 },
        { QStringLiteral("Forest"), { { 0.05, 0.25, 0.1, 1 }, { 0.1, 0.4, 0.2, 1 } }, 45 },
        { QStringLiteral("Vapor"), { { 0.6, 0, 0.8, 1 }, { 0, 0.8, 0.9, 1 } }, 30 },
        { QStringLiteral("Candy"), { { 1, 0.7, 0.8, 1 }, { 0.8, 0.5, 1, 1 } }, 36 },
        { QStringLiteral("Dusk"), { { 0.2, 0.1, 0.4, 1 }, { 0.6, 0.3, 0.2, 1 } }, 55 },
        { QStringLiteral("Ice"), { { 0.7, 0.9, 1, 1 }, { 0.4, 0.7, 0.9, 1 } }, 45 },
    };
    return presets;
}

const QList<NamedColor>& BackdropSources::solidColors()
{
    // These use the same four-fraction colour form. applySolidColor puts one colour at both ends
    // of the backdrop.
    static const QList<NamedColor> colors {
        { QStringLiteral("Black"), { 0, 0, 0, 1 } },
        { QStringLiteral("Charcoal"), { 0.08, 0.08, 0.08, 1 } },
        { QStringLiteral("Navy"), { 0.05, 0.1, 0.25, 1 } },
        { QStringLiteral("Purple"), { 0.15, 0.05, 0.3, 1 } },
        { QStringLiteral("Graphite"), { 0.25, 0.25, 0.25, 1 } },
        { QStringLiteral("Slate"), { 0.18, 0.2, 0.25, 1 } },
        { QStringLiteral("Cream"), { 0.95, 0.95, 0.95, 1 } },
        { QStringLiteral("White"), { 1, 1, 1, 1 } },
        { QStringLiteral("Sand"), { 0.93, 0.87, 0.75, 1 } },
        { QStringLiteral("Blush"), { 0.97, 0.88, 0.88, 1 } },
        { QStringLiteral("Blue"), { 0.12, 0.36, 0.82, 1 } },
        { QStringLiteral("Mint"), { 0.18, 0.68, 0.55, 1 } },
    };
    return colors;
}

const QList<QPointF>& BackdropSources::gradientSamplePoints()
{
    // The three points run from the upper left to the lower right, so the sampled colours follow
    // the picture's diagonal.
    static const QList<QPointF> points { { 0.16, 0.2 }, { 0.5, 0.55 }, { 0.84, 0.8 } };
    return points;
}

BackdropSources::BackdropSources(EditorDocument& document, UserDefaults& defaults, FilePanels& panels)
    : m_document(document)
    , m_defaults(defaults)
    , m_panels(panels)
{ }

void BackdropSources::applyPreset(const GradientPreset& preset) const
{
    m_document.applyGradientColors(preset.colors, preset.angle);
}

void BackdropSources::applySolidColor(const LayerColor& color) const
{
    // Setting both ends to the same colour makes a gradient backdrop show a flat colour without
    // changing the mode.
    m_document.setBackgroundStartColor(color);
    m_document.setBackgroundEndColor(color);
}

std::expected<void, QString> BackdropSources::loadBackgroundImage(
    const QString& path, BackgroundMode mode) const
{
    const QString name = QFileInfo(path).fileName();
    // Reading and decoding are separate steps so the error message can tell an unreadable file
    // from one that is not a picture.
    const ImageResult<QByteArray> bytes = ImageLoader::readFile(path);
    if (!bytes)
        return std::unexpected(QStringLiteral("“%1” could not be read.").arg(name));
    const ImageResult<QImage> image = ImageLoader::loadData(*bytes);
    // A decode that reports success but yields a null image is rejected the same way.
    if (!image || image->isNull())
        return std::unexpected(QStringLiteral("“%1” is not a picture Glimplet can open.").arg(name));
    // The raw bytes are passed along with the decoded image and the file name.
    m_document.setBackgroundImage(*image, name, *bytes);
    // The setter stores the presentation style again, now with the new kind.
    m_document.setBackgroundMode(mode);
    return {};
}

std::expected<void, QString> BackdropSources::chooseBackgroundImage(QWidget* parent) const
{
    OpenPanelOptions options;
    options.allowedTypes = { QStringLiteral("image/*") };
    const std::optional<QStringList> chosen = m_panels.openFiles(options, parent);
    // A cancelled panel (nullopt) and an empty selection both return success and leave everything
    // as it is.
    if (!chosen || chosen->isEmpty())
        return {};
    const QString path = chosen->first();
    std::expected<void, QString> loaded = loadBackgroundImage(path, BackgroundMode::image);
    // The URL is stored after the load attempt whatever its result, so even a file that failed to
    // load is offered as Recent while it exists.
    m_defaults.setUrl(lastImageKey(), QUrl::fromLocalFile(path));
    return loaded;
}

std::optional<QString> BackdropSources::recentBackgroundImage() const
{
    const std::optional<QUrl> url = m_defaults.url(lastImageKey());
    // A missing key or a URL that is not a local file gives nothing.
    if (!url || !url->isLocalFile())
        return std::nullopt;
    const QString path = url->toLocalFile();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

std::optional<LayerColor> BackdropSources::sampleImageColor(const QImage& image, QPointF point)
{
    if (image.isNull())
        return std::nullopt;
    // Example: with a 100-pixel-wide image and x at 0.16, int(0.16 × 99) = 15. The clamp keeps
    // points outside 0 to 1 on the picture, and a width of 1 always gives column 0.
    const int column = std::clamp(int(point.x() * (image.width() - 1)), 0, image.width() - 1);
    const int row = std::clamp(int(point.y() * (image.height() - 1)), 0, image.height() - 1);
    QImage source = image;
    // The image is converted only when it has a valid colour space other than sRGB; an image
    // without a colour space is read as it is.
    if (source.colorSpace().isValid() && source.colorSpace() != QColorSpace(QColorSpace::SRgb))
        source = source.convertedToColorSpace(QColorSpace::SRgb);
    // toRgb ensures redF, greenF and blueF are RGB components. The pixel's alpha is dropped in
    // favour of 1.
    const QColor color = source.pixelColor(column, row).toRgb();
    if (!color.isValid())
        return std::nullopt;
    return LayerColor { color.redF(), color.greenF(), color.blueF(), 1 };
}

QList<LayerColor> BackdropSources::sampledGradientColors(const QImage& image)
{
    QList<LayerColor> colors;
    // A null picture, or one narrower or shorter than 2 pixels, gives an empty list.
    if (image.width() < 2 || image.height() < 2)
        return colors;
    for (const QPointF& point : gradientSamplePoints()) {
        if (const std::optional<LayerColor> color = sampleImageColor(image, point))
            colors.append(*color);
    }
    return colors;
}

void BackdropSources::sampleGradientFromImage() const
{
    const QList<LayerColor> colors = sampledGradientColors(m_document.backgroundImage());
    // With three readable points, all three colours form the gradient. With fewer than two, the
    // document is left unchanged.
    if (colors.size() >= 2)
        m_document.applyGradientColors(colors, 36);
}

} // namespace glimplet
