/*
 * Produces, caches and paints studio images through a swappable renderer. renderStudioImage builds
 * a text key from the style, returns a cached copy when one exists, and otherwise calls the
 * installed renderer and caches any non-null result. The renderer and cache are statics shared by
 * every AvatarStudioRender, so setRenderer, setUnavailable and clearCache affect all callers.
 */
#include "mascot/AvatarStudioRender.h"

#include "mascot/MascotPainting.h"
#include "mascot/StudioScene.h"
#include "platform/icons/Icons.h"

#include <QCache>
#include <QPainter>
#include <cmath>

namespace glimplet {

namespace {

QImage renderWithRayCaster(const TuvoMascotStyle& style, const QString& reaction)
{
    return renderStudioScene(makeStudioScene(style, reaction), QSize(640, 960));
}

AvatarStudioRender::Renderer& installedRenderer()
{
    static AvatarStudioRender::Renderer renderer = renderWithRayCaster;
    return renderer;
}

QCache<QString, QImage>& cache()
{
    static QCache<QString, QImage> images(24);
    return images;
}

// The shortest text that reads back as the same number, always with a fractional part.
QString decimalText(double value)
{
    // 17 significant digits read back exactly for any finite double, so this is kept only when the
    // loop finds no shorter form.
    QString text = QString::number(value, 'g', 17);
    for (int precision = 1; precision <= 17; ++precision) {
        const QString candidate = QString::number(value, 'g', precision);
        if (candidate.toDouble() == value) {
            text = candidate;
            break;
        }
    }
    // Whole numbers gain ".0": 1.0 prints as "1" at precision 1 and becomes "1.0"; exponent forms
    // such as "1e+20" are left alone.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

void AvatarStudioRender::setRenderer(Renderer renderer)
{
    // An empty renderer is replaced by the ray caster, so the installed one is always callable.
    installedRenderer() = renderer ? std::move(renderer) : Renderer(renderWithRayCaster);
}

void AvatarStudioRender::setUnavailable()
{
    installedRenderer() = [](const TuvoMascotStyle&, const QString&) { return QImage(); };
}

QString AvatarStudioRender::renderKey(const TuvoMascotStyle& style, const QString& reaction)
{
    // An unset field and its default spelled out give the same text, so both share one cache
    // entry.
    const QStringList parts {
        style.skinTone ? toRaw(*style.skinTone) : QStringLiteral("warm"),
        style.bodyBuild ? toRaw(*style.bodyBuild) : QStringLiteral("balanced"),
        style.chestProfile ? toRaw(*style.chestProfile) : QStringLiteral("balanced"),
        decimalText(style.clampedBodyWidth()),
        style.studioOutfit.value_or(QStringLiteral("overshirt")),
        style.pose ? toRaw(*style.pose) : QStringLiteral("freeArms"),
        reaction,
    };
    return parts.join(QLatin1Char('-'));
}

std::optional<QImage> AvatarStudioRender::renderStudioImage(
    const TuvoMascotStyle& style, const QString& reaction)
{
    const QString key = renderKey(style, reaction);
    // The returned copy stays valid after the entry is evicted.
    if (const QImage* cached = cache().object(key))
        return *cached;
    const Renderer& renderer = installedRenderer();
    if (!renderer)
        return std::nullopt;
    QImage image = renderer(style, reaction);
    // Failed renders are not cached, so each later call tries the renderer again.
    if (image.isNull())
        return std::nullopt;
    // Each entry costs 1 by default, so up to 24 images are kept; QCache owns the new copy and
    // deletes it on eviction.
    cache().setMaxCost(24);
    cache().insert(key, new QImage(image));
    return image;
}

void AvatarStudioRender::clearCache()
{
    cache().clear();
}

void AvatarStudioRender::paint(QPainter& painter, const QRectF& frame) const
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const auto image = renderStudioImage(style, reaction)) {
        painter.drawImage(MascotPainting::fittedRect(image->size(), frame), *image);
    } else {
        // A 12-wide symbol, a 4 gap and the notice are centred as one group on a 16-tall line. For
        // example, a notice 100 wide gives a total of 116 and starts the symbol 58 left of the
        // centre.
        const QColor text = QColor::fromRgbF(0.4, 0.4, 0.4);
        const double symbol = 12;
        const QRectF line(frame.left(), frame.center().y() - 8, frame.width(), 16);
        QFont font;
        font.setPointSizeF(10 * MascotPainting::figureUnitsToPoints(painter));
        const QString notice = QStringLiteral("3D preview unavailable");
        const double textWidth = QFontMetricsF(font, painter.device()).horizontalAdvance(notice);
        const double total = symbol + 4 + textWidth;
        const double left = line.center().x() - total / 2;
        MascotPainting::drawSymbol(painter, Icons::symbol("exclamationmark.triangle"),
            { left + symbol / 2, line.center().y() }, symbol, text);
        painter.setFont(font);
        painter.setPen(text);
        painter.drawText(QRectF(left + symbol + 4, line.top(), textWidth + 2, line.height()),
            Qt::AlignVCenter | Qt::AlignLeft, notice);
    }
    painter.restore();
}

} // namespace glimplet
