// Renders the Fluent starter stickers from an Iconify icon set into the sticker atlas: 9 columns and 8 rows
// of square cells, sticker i in column i mod 9 and row i div 9. Writes the atlas PNG and a JSON list of the
// cells (name and source icon), which records what the atlas holds.
//
// render <icons.json> <cell pixels> <atlas.png> <cells.json> then one "Name=icon-id" argument per sticker
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: render icons.json cell atlas.png cells.json Name=icon-id...\n");
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly))
        return std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1])), 1;
    const QJsonObject set = QJsonDocument::fromJson(source.readAll()).object();
    const QJsonObject icons = set.value("icons").toObject();
    const int defaultWidth = set.value("width").toInt(16);
    const int defaultHeight = set.value("height").toInt(16);
    const int cell = args[2].toInt();
    constexpr int columns = 9, rows = 8;
    QImage atlas(cell * columns, cell * rows, QImage::Format_ARGB32_Premultiplied);
    atlas.fill(Qt::transparent);
    QPainter painter(&atlas);
    painter.setRenderHint(QPainter::Antialiasing);
    QJsonArray cells;
    for (int i = 0; i + 5 < args.size(); ++i) {
        const QStringList pair = args[i + 5].split('=');
        const QJsonObject icon = icons.value(pair.value(1)).toObject();
        if (pair.size() != 2 || icon.isEmpty() || i >= columns * rows)
            return std::fprintf(stderr, "no icon for %s\n", qPrintable(args[i + 5])), 1;
        const int width = icon.value("width").toInt(defaultWidth);
        const int height = icon.value("height").toInt(defaultHeight);
        const QString svg
            = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\">%3</svg>")
                  .arg(width)
                  .arg(height)
                  .arg(icon.value("body").toString());
        QSvgRenderer renderer(svg.toUtf8());
        if (!renderer.isValid())
            return std::fprintf(stderr, "invalid SVG for %s\n", qPrintable(pair[1])), 1;
        renderer.render(&painter, QRectF((i % columns) * cell, (i / columns) * cell, cell, cell));
        cells.append(QJsonObject { { "index", i }, { "name", pair[0] }, { "icon", pair[1] } });
    }
    painter.end();
    QImageWriter writer(args[3], "png");
    writer.setQuality(0); // the strongest compression
    if (!writer.write(atlas.convertToFormat(QImage::Format_ARGB32)))
        return std::fprintf(stderr, "cannot write %s\n", qPrintable(args[3])), 1;
    QFile list(args[4]);
    if (!list.open(QIODevice::WriteOnly))
        return 1;
    list.write(QJsonDocument(QJsonObject { { "cellPixels", cell }, { "columns", columns }, { "rows", rows },
                                 { "source", "@iconify-json/fluent-emoji" }, { "cells", cells } })
                   .toJson(QJsonDocument::Indented));
    return 0;
}
