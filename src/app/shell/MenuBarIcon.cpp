/*
 * Builds the tray icon's picture and its faded copies for the pulse. Normally a built-in SVG is
 * recoloured to the palette's text colour at several pixel sizes. When that resource is absent, a
 * named symbol icon is used instead, with the same accessibility description either way. Both
 * helpers add one pixmap for each side in the same list of sizes, so the resulting QIcon can pick
 * the nearest size on any display.
 */
#include "app/shell/MenuBarIcon.h"

#include "platform/icons/Icons.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

namespace glimplet {

namespace {
    constexpr int sidePoints = 18;

    // Black strokes recoloured to the panel's text colour, so the icon follows light and dark panels.
    QIcon templateIcon(const QString& resource)
    {
        QSvgRenderer renderer(resource);
        QIcon icon;
        const QColor tint = QGuiApplication::palette().color(QPalette::WindowText);
        // One pixmap per side lets QIcon choose the closest size. The tint is read once, before
        // the loop, so a later palette change needs a new call.
        for (int side : { sidePoints, 22, 24, 36, 48 }) {
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            // SourceIn keeps only the pixels the SVG drew, with their alpha, and replaces their
            // colour with the tint.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), tint);
            painter.end();
            icon.addPixmap(QPixmap::fromImage(image));
        }
        return icon;
    }
}

MenuBarIconImage menuBarIcon(bool capturing)
{
    const QString resource = capturing ? QStringLiteral(":/glimplet/images/MenuBarIconCapturing.svg")
                                       : QStringLiteral(":/glimplet/images/MenuBarIcon.svg");
    const QString description = capturing ? QStringLiteral("Glimplet is capturing") : QStringLiteral("Glimplet");
    // A missing resource falls back to the symbol icon; the description does not change.
    if (QFile::exists(resource))
        return { templateIcon(resource), description };
    return { capturing ? Icons::icon(QStringLiteral("record.circle")) : Icons::icon(QStringLiteral("plus.square")),
        description };
}

QIcon iconWithOpacity(const QIcon& icon, qreal opacity)
{
    QIcon faded;
    for (int side : { sidePoints, 22, 24, 36, 48 }) {
        // pixmap() can return a smaller image than asked for, so the faded copy takes the source's
        // size rather than `side`.
        const QPixmap source = icon.pixmap(side, side);
        QPixmap pixmap(source.size());
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setOpacity(opacity);
        painter.drawPixmap(0, 0, source);
        painter.end();
        faded.addPixmap(pixmap);
    }
    return faded;
}

} // namespace glimplet
