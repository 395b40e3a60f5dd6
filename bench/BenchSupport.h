#pragma once

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

// What the benchmark programs share: a Qt application without a display, and screen-like content (lines
// of text on a page, a gradient header and a photo-like block of noise), which is what scrolling captures
// and screen recordings mostly hold.
namespace glimplet::bench {

// The body of every benchmark program's main().
inline int runBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Screen-like test content
inline QImage screenLikePage(int width, int height, quint32 seed = 1)
{
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QLinearGradient gradient(0, 0, width, 0);
    gradient.setColorAt(0, QColor(30, 60, 120));
    gradient.setColorAt(1, QColor(200, 80, 40));
    painter.fillRect(0, 0, width, 60, gradient);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    painter.setFont(font);
    QRandomGenerator random(seed);
    for (int y = 80; y < height; y += 22) {
        QString line;
        const int words = 8 + int(random.bounded(10));
        for (int w = 0; w < words; ++w)
            line += QString::number(random.generate(), 36) + QLatin1Char(' ');
        painter.setPen(QColor(20, 20, 20));
        painter.drawText(40, y, line);
        if (y % 900 < 22) {
            for (int py = 0; py < 200 && y + py < height; ++py)
                for (int px = 0; px < 320 && width - 400 + px < width; ++px)
                    page.setPixel(width - 400 + px, y + py,
                        qRgb((px + int(random.bounded(40))) & 255, (py + int(random.bounded(40))) & 255,
                            int(random.bounded(256))));
        }
    }
    return page;
}

} // namespace glimplet::bench
