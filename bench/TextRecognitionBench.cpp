// Text recognition of a 1920 × 1080 screenshot: the program's recogniser, and the editor's text recognition
// service on top of it, against Tesseract's own API reading the same image in the same run (the same
// installed English model, its default page layout analysis, one thread). The ratios are what our
// preparation, scale choice, word boxes and thread hop cost. Each reports how many of the mail pane's
// words it found.
#include "BenchSupport.h"
#include "editor/window/ocr/TextRecognitionService.h"
#include "platform/vision/TesseractModel.h"
#include "platform/vision/TesseractTextRecognizer.h"

#include <QEventLoop>
#include <QHash>
#include <QThreadPool>
#include <chrono>
#include <memory>
#include <omp.h>
#include <optional>
#include <vector>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

namespace glimplet {
namespace {

struct Fixture {
    QImage image;
    QHash<QString, int> mailWords; // each word of the mail pane, with how often it was drawn
};

const Fixture& fixture()
{
    static const Fixture made = [] {
        Fixture f;
        QStringList lines;
        f.image = bench::mailScreenshot(&lines);
        for (const QString& line : lines) {
            for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                ++f.mailWords[word];
        }
        return f;
    }();
    return made;
}

// How many of `words` are words of the mail pane, each drawn word counted at most as often as drawn.
int mailWordsAmong(const QStringList& words)
{
    QHash<QString, int> left = fixture().mailWords;
    int found = 0;
    for (const QString& word : words) {
        auto it = left.find(word);
        if (it != left.end() && *it > 0) {
            --*it;
            ++found;
        }
    }
    return found;
}

QStringList wordsOf(const QList<RecognizedLine>& lines)
{
    QStringList words;
    for (const RecognizedLine& line : lines) {
        for (const RecognizedWord& word : line.words)
            words.append(word.text);
    }
    return words;
}

// Tesseract as its documentation shows it: an engine made once, the screenshot's pixels as they are, its
// default page segmentation, and the words read back with their text.
class PlainTesseract {
public:
    bool load()
    {
        omp_set_max_active_levels(0); // one thread, as the program's recogniser runs
        const TesseractModel model
            = TesseractModel::forLanguages({ QStringLiteral("en") }, TesseractModel::defaultDataDirectory());
        if (m_api.Init(model.dataDirectory.toLocal8Bit().constData(), "eng", tesseract::OEM_LSTM_ONLY) != 0)
            return false;
        m_api.SetVariable("debug_file", "/dev/null");
        return true;
    }

    QStringList read(const QImage& rgb)
    {
        m_api.SetImage(rgb.constBits(), rgb.width(), rgb.height(), 3, int(rgb.bytesPerLine()));
        m_api.SetSourceResolution(96);
        m_api.Recognize(nullptr);
        QStringList words;
        std::unique_ptr<tesseract::ResultIterator> it(m_api.GetIterator());
        if (it && !it->Empty(tesseract::RIL_WORD)) {
            do {
                std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
                if (text)
                    words.append(QString::fromUtf8(text.get()));
            } while (it->Next(tesseract::RIL_WORD));
        }
        m_api.Clear();
        return words;
    }

private:
    tesseract::TessBaseAPI m_api;
};

// The editor's service, as the text selection sheet calls it: from the main thread to the recogniser's
// threads and back.
std::expected<TextAnalysis, OCRTextRecognitionError> recogniseThroughService(
    const TextRecognitionService& service, const QImage& image)
{
    std::optional<std::expected<TextAnalysis, OCRTextRecognitionError>> result;
    QEventLoop loop;
    auto run = [&]() -> QCoro::Task<> {
        auto task = service.recognizeText(image);
        result.emplace(co_await task);
        loop.quit();
    };
    run();
    if (!result)
        loop.exec();
    return std::move(*result);
}

// The three side by side in every iteration, so a busy machine slows all of them alike; the counters are
// each one's median time and the medians of the rounds' ratios to plain Tesseract; the recogniser's ratio
// is also given in processor time (plain Tesseract and the recogniser both run on the calling thread).
void BM_SideBySide1920x1080(benchmark::State& state)
{
    const QImage& image = fixture().image;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    PlainTesseract plain;
    if (!plain.load()) {
        state.SkipWithError("no English model");
        return;
    }
    TesseractTextRecognizer recognizer;
    const TextRecognitionService service(recognizer);
    // Every engine loads once before the clock runs.
    (void)plain.read(rgb);
    (void)TesseractTextRecognizer::recognizeNow(image);
    (void)recogniseThroughService(service, image);

    std::vector<double> plainTimes, recognizerTimes, serviceTimes, recognizerRatios, serviceRatios, cpuRatios;
    QStringList plainWords, recognizerWords, serviceWords;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        double cpuStart = bench::processorMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        plainWords = plain.read(rgb);
        plainTimes.push_back(bench::millisecondsSince(start));
        const double plainCpu = bench::processorMilliseconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;

        start = std::chrono::steady_clock::now();
        cpuStart = bench::processorMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        const TextRecognitionResult lines = TesseractTextRecognizer::recognizeNow(image);
        recognizerTimes.push_back(bench::millisecondsSince(start));
        cpuRatios.push_back((bench::processorMilliseconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart) / plainCpu);
        if (!lines) {
            state.SkipWithError(lines.error().message.toStdString().c_str());
            return;
        }
        recognizerWords = wordsOf(*lines);

        start = std::chrono::steady_clock::now();
        const auto analysis = recogniseThroughService(service, image);
        serviceTimes.push_back(bench::millisecondsSince(start));
        if (!analysis) {
            state.SkipWithError(analysis.error().message.toStdString().c_str());
            return;
        }
        serviceWords = wordsOf(analysis->lines);
        recognizerRatios.push_back(recognizerTimes.back() / plainTimes.back());
        serviceRatios.push_back(serviceTimes.back() / plainTimes.back());
    }
    state.counters["tesseractMs"] = bench::median(plainTimes);
    state.counters["recognizerMs"] = bench::median(recognizerTimes);
    state.counters["serviceMs"] = bench::median(serviceTimes);
    state.counters["recognizerRatio"] = bench::median(recognizerRatios);
    state.counters["serviceRatio"] = bench::median(serviceRatios);
    state.counters["recognizerCpuRatio"] = bench::median(cpuRatios);
    state.counters["tesseractMailWords"] = double(mailWordsAmong(plainWords));
    state.counters["recognizerMailWords"] = double(mailWordsAmong(recognizerWords));
    state.counters["serviceMailWords"] = double(mailWordsAmong(serviceWords));
    state.counters["mailWordsDrawn"] = [] {
        int drawn = 0;
        for (int count : fixture().mailWords)
            drawn += count;
        return double(drawn);
    }();
}
// Nine rounds: a loaded machine slows single rounds by a third and more; the median of nine holds.
BENCHMARK(BM_SideBySide1920x1080)->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace
} // namespace glimplet

int main(int argc, char** argv)
{
    return glimplet::bench::runBenchmarks(argc, argv);
}
