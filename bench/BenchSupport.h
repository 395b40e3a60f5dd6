#pragma once

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <time.h>
#include <vector>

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

// Milliseconds on the wall clock since `start`.
inline double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Processor time in milliseconds, of the calling thread (CLOCK_THREAD_CPUTIME_ID) or of the whole process
// (CLOCK_PROCESS_CPUTIME_ID). On a loaded machine it varies far less than the wall clock.
inline double processorMilliseconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The median of rounds measured side by side: single rounds on a loaded machine stray by a third and more.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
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

// A mail client's window: a header, then rows of names, addresses, phone numbers and ordinary prose. The
// rows drawn in the mail's pane go to `drawnLines` when given.
inline QImage mailScreenshot(QStringList* drawnLines = nullptr)
{
    QImage image = screenLikePage(1920, 1080, 7);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 60, 1400, 1020), Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(17);
    painter.setFont(font);
    painter.setPen(QColor(25, 25, 25));
    const QStringList names { QStringLiteral("Anna Berg"), QStringLiteral("Tom Fischer"),
        QStringLiteral("Maria Lopez"), QStringLiteral("David Chen"), QStringLiteral("Laura Novak") };
    const QStringList prose { QStringLiteral("Please find the revised quarterly figures attached below."),
        QStringLiteral("The meeting moved to Thursday afternoon in the small room."),
        QStringLiteral("Invoice 48213 is due at the end of the month."),
        QStringLiteral("See https://example.org/reports/q3 for the full breakdown.") };
    int y = 100;
    for (int row = 0; y < 1060; ++row, y += 30) {
        const QString& name = names[row % names.size()];
        QString line;
        switch (row % 3) {
        case 0:
            line = QStringLiteral("From: %1 <%2@example.com>")
                       .arg(name, name.toLower().replace(QLatin1Char(' '), QLatin1Char('.')));
            break;
        case 1:
            line = QStringLiteral("Call %1 on +44 20 7946 %2 before noon.").arg(name).arg(1000 + row * 37);
            break;
        default:
            line = prose[row % prose.size()];
        }
        painter.drawText(40, y, line);
        if (drawnLines)
            drawnLines->append(line);
    }
    return image;
}

} // namespace glimplet::bench
