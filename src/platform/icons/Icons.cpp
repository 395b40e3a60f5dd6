/*
 * Draws one-colour SVG symbols from the resources as icons and pixmaps, tinted with a given colour
 * or the palette's. Each symbol's renderer is parsed once and shared through a static cache that
 * also remembers missing or invalid files as null. Icons wrap the shared renderer in an engine
 * that renders on demand at the painter's device pixel ratio, while pixmaps are rendered once per
 * name, size, colour and ratio and kept in Qt's pixmap cache.
 */
#include "platform/icons/Icons.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <memory>

namespace glimplet {

namespace {

// Renderers are parsed once per symbol and shared by every icon of it (GUI thread only, as all icons).
std::shared_ptr<QSvgRenderer> rendererFor(const QString& symbolName)
{
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    const auto found = cache.constFind(symbolName);
    if (found != cache.constEnd())
        return *found;
    std::shared_ptr<QSvgRenderer> renderer;
    const QString path = Icons::resourcePath(symbolName);
    if (QFile::exists(path)) {
        renderer = std::make_shared<QSvgRenderer>(path);
        if (!renderer->isValid())
            renderer.reset();
    }
    // Failures are cached too, as a null renderer, so a missing or broken file is not reopened on
    // each request.
    cache.insert(symbolName, renderer);
    return renderer;
}

QColor paletteColor(QIcon::Mode mode)
{
    const QPalette palette = QGuiApplication::palette();
    switch (mode) {
    case QIcon::Disabled:
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    case QIcon::Selected:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    default:
        // Normal, Active and any other mode draw in the active window text colour.
        return palette.color(QPalette::Active, QPalette::WindowText);
    }
}

// The line art in black, then recoloured: every drawn pixel takes the tint, keeping its coverage.
QImage render(QSvgRenderer& renderer, QSize pixels, const QColor& color)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int side = std::min(pixels.width(), pixels.height());
    // The art is fitted into the largest centred square: 32×24 pixels draws into a 24×24 square
    // starting at x 4.
    const QRectF square((pixels.width() - side) / 2.0, (pixels.height() - side) / 2.0, side, side);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, square);
    // SourceIn keeps each pixel's coverage from the black line art and takes its colour from the
    // tint, so antialiased edges stay smooth.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(QString name, std::shared_ptr<QSvgRenderer> renderer, QColor tint)
        : m_name(std::move(name))
        , m_renderer(std::move(renderer))
        , m_tint(tint)
    { }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Rendering at the device's ratio keeps the symbol sharp on high-density screens; a
        // painter without a device draws at ratio 1.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap drawn = scaledPixmap(rect.size(), mode, state, scale);
        painter->drawPixmap(rect, drawn);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        if (size.isEmpty())
            return {};
        // The palette is read on every render, so a theme change shows at the next paint.
        const QColor color = m_tint.isValid() ? m_tint : paletteColor(mode);
        // Multiplying the size by the scale rounds to whole device pixels: 24 at 1.5 gives 36.
        QPixmap result = QPixmap::fromImage(render(*m_renderer, size * scale, color));
        result.setDevicePixelRatio(scale);
        return result;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return { QSize(24, 24) }; }
    QString key() const override { return QStringLiteral("glimplet-symbol"); }
    QString iconName() override { return m_name; }
    // icon() returns early when there is no renderer, so engines it builds are never null.
    bool isNull() override { return !m_renderer; }
    // Clones share the parsed renderer instead of parsing the file again.
    QIconEngine* clone() const override { return new SymbolIconEngine(m_name, m_renderer, m_tint); }

private:
    QString m_name;
    std::shared_ptr<QSvgRenderer> m_renderer;
    QColor m_tint;
};

} // namespace

QString Icons::resourcePath(const QString& symbolName)
{
    return QStringLiteral(":/glimplet/icons/") + symbolName + QStringLiteral(".svg");
}

bool Icons::hasSymbol(const QString& symbolName)
{
    // Names with a path separator or a leading dot are never symbols.
    if (symbolName.isEmpty() || symbolName.contains(QLatin1Char('/'))
        || symbolName.startsWith(QLatin1Char('.')))
        return false;
    return QFile::exists(resourcePath(symbolName));
}

QIcon Icons::icon(const QString& symbolName, const QColor& tint)
{
    if (!hasSymbol(symbolName))
        return {};
    auto renderer = rendererFor(symbolName);
    // A file that exists but does not parse as SVG still yields a null icon.
    if (!renderer)
        return {};
    return QIcon(new SymbolIconEngine(symbolName, std::move(renderer), tint));
}

QPixmap Icons::pixmap(const QString& symbolName, int size, const QColor& tint, qreal devicePixelRatio)
{
    // The negated comparison also turns away a NaN ratio.
    if (!hasSymbol(symbolName) || size <= 0 || !(devicePixelRatio > 0))
        return {};
    auto renderer = rendererFor(symbolName);
    if (!renderer)
        return {};
    const QColor color = tint.isValid() ? tint : paletteColor(QIcon::Normal);
    // Buttons draw their symbol on every frame of a hover or press animation: render each look once.
    const QString key = QStringLiteral("glimplet-symbol:%1:%2:%3:%4")
                            .arg(symbolName)
                            .arg(size)
                            .arg(color.rgba(), 0, 16)
                            .arg(devicePixelRatio);
    QPixmap result;
    if (QPixmapCache::find(key, &result))
        return result;
    result = QPixmap::fromImage(render(*renderer, QSize(size, size) * devicePixelRatio, color));
    result.setDevicePixelRatio(devicePixelRatio);
    // Qt's pixmap cache can evict entries under its size limit; a later call then simply renders
    // again.
    QPixmapCache::insert(key, result);
    return result;
}

} // namespace glimplet
