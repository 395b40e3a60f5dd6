// A redaction scan of a 1920 × 1080 screenshot full of text, against text recognition alone on the same
// image. The scan recognises the text once and adds face detection, the text rules, the phone-number
// finder and the name tagger; the ratio of the two is what those cost.
#include "BenchSupport.h"
#include "editor/model/redaction/RedactionDetector.h"
#include "platform/vision/CascadeFaceDetector.h"
#include "platform/vision/TesseractTextRecognizer.h"

#include <QElapsedTimer>
#include <QPainter>

namespace glimplet {
namespace {

// A mail client's window: a header, then rows of names, addresses, phone numbers and ordinary prose.
QImage mailScreenshot()
{
    QImage image = bench::screenLikePage(1920, 1080, 7);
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
    }
    return image;
}

void BM_TextRecognitionAlone1920x1080(benchmark::State& state)
{
    const QImage image = mailScreenshot();
    (void)TesseractTextRecognizer::recognizeNow(image); // the engine of this thread starts once
    qsizetype lines = 0;
    for (auto _ : state) {
        const TextRecognitionResult result = TesseractTextRecognizer::recognizeNow(image);
        if (!result) {
            state.SkipWithError(result.error().message.toStdString().c_str());
            return;
        }
        lines = result->size();
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_TextRecognitionAlone1920x1080)->Unit(benchmark::kMillisecond)->Iterations(3);

// The other large step of the scan, for reading the difference between the two above.
void BM_FaceDetectionAlone1920x1080(benchmark::State& state)
{
    const QImage image = mailScreenshot();
    (void)CascadeFaceDetector::detectNow(image); // the cascades load once
    for (auto _ : state) {
        const FaceDetectionResult result = CascadeFaceDetector::detectNow(image);
        if (!result) {
            state.SkipWithError(result.error().message.toStdString().c_str());
            return;
        }
    }
}
BENCHMARK(BM_FaceDetectionAlone1920x1080)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RedactionScan1920x1080(benchmark::State& state)
{
    const QImage image = mailScreenshot();
    const RedactionDetector detector(RedactionDetector::systemEngines());
    (void)detector.detectRedactionRegions(image); // engines, cascades and the name list load once
    qsizetype regions = 0;
    for (auto _ : state) {
        const RedactionDetectionResult result = detector.detectRedactionRegions(image);
        if (!result) {
            state.SkipWithError(result.error().message.toStdString().c_str());
            return;
        }
        regions = result->size();
    }
    state.counters["regions"] = double(regions);
}
BENCHMARK(BM_RedactionScan1920x1080)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace glimplet

int main(int argc, char** argv)
{
    return glimplet::bench::runBenchmarks(argc, argv);
}
