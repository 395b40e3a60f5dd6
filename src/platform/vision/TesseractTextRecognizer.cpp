#include "platform/vision/TesseractTextRecognizer.h"

#include "platform/log/Log.h"
#include "platform/vision/TextBands.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <malloc.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace glimplet {

namespace {

    // Screen text up to about 15 px (capitals and ascenders up to 11 px high) is below what the recogniser
    // reads reliably: read as it is, lines lose words or gain stray quotes. An image whose tall glyphs are
    // shorter than this is enlarged twice before reading; larger text is read as it is, which costs the
    // engine a quarter of the pixels and reads every word just as well.
    // Enlarging stops at the pixel budget: a full-HD screen at twice its size. The engine's working memory
    // grows with the pixels it reads (several hundred megabytes for a tall capture read whole), and a
    // larger screen has larger text.
    constexpr double kUpscale = 2.0;
    constexpr double kSmallGlyphHeight = 12;
    constexpr double kMaxPreparedPixels = 9.0e6;
    // A line whose box comes this close to a band's inner edge may be cut; the neighbouring band reads it.
    constexpr double kBandEdgeMargin = 2.0;
    // Wider than a glyph of body text, so the median of the window is the background around the text.
    constexpr int kBackgroundWindow = 31;
    // Contrast gain and noise floor applied to the distance from the background.
    constexpr double kContrastGain = 3.0;
    constexpr double kNoiseFloor = 8.0;
    // Icons and control edges come out as words of very low confidence; real words score far higher.
    constexpr float kMinimumWordConfidence = 0.60f;
    // The antialiased rim of a rounded panel differs from the background beside it as much as a letter
    // does, and read at its own size it can come out as a word of middling confidence ("Va" over a dark
    // header's corner). Such a "word" lies across the edge between two panels, where the background
    // itself steps by far more than under any line of text; below this confidence a word whose box holds
    // such a step is taken for the edge it is.
    constexpr float kSureWordConfidence = 0.80f;
    constexpr int kPanelStep = 64;

    struct PreparedImage {
        cv::Mat pixels; // 8-bit grey, dark text on white
        double scale = 1;
        cv::Mat background; // the local background of each pixel, before enlarging
        double backgroundScale = 1; // its pixels per pixel of the image
    };

    // The height of the page's tall glyphs (capitals, ascenders, digits): the upper quartile of the heights
    // of its dark blobs shaped like letters (taller than a dot, not much wider than tall, shorter than a
    // picture); letters without ascenders make up the lower half. 0 when there are none.
    double tallGlyphHeight(const cv::Mat& page)
    {
        cv::Mat ink;
        cv::threshold(page, ink, 160, 255, cv::THRESH_BINARY_INV);
        cv::Mat labels, stats, centroids;
        const int count = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 8, CV_32S);
        std::vector<int> heights;
        heights.reserve(size_t(count));
        for (int i = 1; i < count; ++i) {
            const int height = stats.at<int>(i, cv::CC_STAT_HEIGHT);
            const int width = stats.at<int>(i, cv::CC_STAT_WIDTH);
            if (height >= 4 && height <= 80 && width <= 2 * height)
                heights.push_back(height);
        }
        if (heights.empty())
            return 0;
        const auto upper = heights.begin() + std::ptrdiff_t(heights.size() * 3 / 4);
        std::nth_element(heights.begin(), upper, heights.end());
        return *upper;
    }

    // The image in 8-bit grey. Screenshots come as 32-bit pixels, which OpenCV converts many times faster
    // than QImage does; other formats go through QImage.
    cv::Mat greyPixels(const QImage& image)
    {
        cv::Mat grey;
        const QImage::Format format = image.format();
        if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
            || format == QImage::Format_ARGB32_Premultiplied) {
            // 0xAARRGGBB words: blue, green, red, alpha in memory on a little-endian machine.
            const cv::Mat pixels(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                static_cast<size_t>(image.bytesPerLine()));
            cv::cvtColor(pixels, grey, Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? cv::COLOR_BGRA2GRAY : cv::COLOR_RGBA2GRAY);
            return grey;
        }
        const QImage converted = image.convertToFormat(QImage::Format_Grayscale8);
        const cv::Mat view(converted.height(), converted.width(), CV_8UC1, const_cast<uchar*>(converted.constBits()),
            static_cast<size_t>(converted.bytesPerLine()));
        view.copyTo(grey);
        return grey;
    }

    // Each pixel as its distance from the local background, the median around it, with the contrast gain
    // and noise floor applied and inverted: dark ink on a white page. One pass writes the page from the
    // image and its background: every large intermediate image costs more in fresh memory than in
    // arithmetic.
    cv::Mat pageFrom(const cv::Mat& source, cv::Mat& background)
    {
        cv::medianBlur(source, background, kBackgroundWindow);
        std::array<uchar, 256> ink; // distance → page value
        for (int d = 0; d < 256; ++d)
            ink[size_t(d)] = cv::saturate_cast<uchar>(255.0 - (d - kNoiseFloor) * kContrastGain);
        cv::Mat page(source.size(), CV_8UC1);
        for (int y = 0; y < source.rows; ++y) {
            const uchar* in = source.ptr<uchar>(y);
            const uchar* around = background.ptr<uchar>(y);
            uchar* out = page.ptr<uchar>(y);
            for (int x = 0; x < source.cols; ++x)
                out[x] = ink[size_t(std::abs(in[x] - around[x]))];
        }
        return page;
    }

    // Turns any mix of dark-on-light and light-on-dark text into dark text on a white page: each pixel
    // becomes its distance from the local background (the median around it), so panels, buttons and
    // dark headers all flatten to white while the letters on them turn dark. An image beyond the pixel
    // budget (a band of a huge image) is reduced before anything else, so no step holds more than that.
    PreparedImage prepare(const QImage& image)
    {
        cv::Mat source = greyPixels(image);
        const double pixels = double(image.width()) * image.height();
        const double budget = std::sqrt(kMaxPreparedPixels / pixels);
        if (budget < 1.0)
            cv::resize(cv::Mat(source), source, cv::Size(), budget, budget, cv::INTER_AREA);
        PreparedImage prepared;
        const cv::Mat page = pageFrom(source, prepared.background);
        prepared.backgroundScale = std::min(budget, 1.0);

        double scale = std::min(budget, 1.0);
        const double glyphHeight = tallGlyphHeight(page);
        if (glyphHeight > 0 && glyphHeight < kSmallGlyphHeight)
            scale = std::min(budget, kUpscale);

        prepared.scale = scale;
        if (scale > 1.0)
            cv::resize(page, prepared.pixels, cv::Size(), scale, scale, cv::INTER_CUBIC);
        else
            prepared.pixels = page;
        return prepared;
    }

    std::atomic<int> memoryReleased { 0 };

    // The freed memory of a recognition stays in the malloc arena of the thread that did it, and each
    // worker thread has an arena of its own; hand it back to the system once recognition goes quiet (see
    // QuietRelease) and when an engine is unloaded, so what the process holds between captures stays flat.
    void releaseFreedMemory()
    {
        malloc_trim(0);
        ++memoryReleased;
    }

    struct EngineDeleter {
        void operator()(tesseract::TessBaseAPI* api) const
        {
            api->End();
            delete api;
            releaseFreedMemory();
        }
    };
    using Engine = std::unique_ptr<tesseract::TessBaseAPI, EngineDeleter>;

    // Tesseract parallelises inside one image with OpenMP; with several images in flight that only
    // oversubscribes the cores. The environment variable is read when libgomp loads (before main, since
    // the library is linked), so it only reaches processes we start; the active-levels limit is what holds
    // parallel regions to one thread here. OpenCV's loops would likewise start a worker pool of its own
    // (one thread per core, kept for the life of the process, each with its own malloc arena) for
    // filters that take milliseconds; they run on the calling thread instead.
    void limitThreads()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            qputenv("OMP_THREAD_LIMIT", "1");
            cv::setNumThreads(1);
        });
        omp_set_max_active_levels(0);
    }

    std::atomic<int> enginesMade { 0 };

    // A loaded engine, or null when the model would not load.
    Engine makeEngine(const TesseractModel& model)
    {
        if (!model.isAvailable())
            return nullptr;
        // Loading a model writes Tesseract's global parameters (the debug file among them), so engines are
        // made one at a time.
        static std::mutex creation;
        const std::lock_guard lock(creation);
        Engine made(new tesseract::TessBaseAPI);
        ++enginesMade;
        if (made->Init(model.dataDirectory.toLocal8Bit().constData(),
                model.languageString().toUtf8().constData(), tesseract::OEM_LSTM_ONLY)
            != 0) {
            qCWarning(logPlatform) << "Tesseract could not load the models" << model.languageString()
                                   << "from" << model.dataDirectory;
            return nullptr;
        }
        made->SetVariable("debug_file", "/dev/null");
        // Full layout analysis. The sparse-text mode suits scattered labels better but drops the first
        // letters of small lines that share an image with large headings.
        made->SetPageSegMode(tesseract::PSM_AUTO);
        return made;
    }

    // The loaded engines that no recognition is using. One stays loaded for the life of the program, so a
    // recognition after a quiet spell starts at once rather than loading its model again; engines made
    // for recognitions that ran at the same time are released as they finish, so idle engines never hold
    // more than one model's memory. An engine serves one recognition at a time, on any thread; each
    // recognition ends with the engine cleared, so nothing of one image reaches the next.
    class IdleEngines {
    public:
        static IdleEngines& shared()
        {
            // Never destroyed: a recognition may still run on a worker thread while the program ends.
            static IdleEngines& engines = *new IdleEngines;
            return engines;
        }

        // An idle engine for `model`, else a new one; null when the model would not load (a model that
        // failed once is not tried again).
        Engine take(const TesseractModel& model)
        {
            {
                const std::lock_guard lock(m_mutex);
                if (m_idle && m_idleModel == model)
                    return std::move(m_idle);
                if (m_failed.contains(model))
                    return nullptr;
            }
            Engine made = makeEngine(model);
            if (!made) {
                const std::lock_guard lock(m_mutex);
                if (!m_failed.contains(model))
                    m_failed.append(model);
            }
            return made;
        }

        void giveBack(const TesseractModel& model, Engine engine)
        {
            Engine released; // unloaded after the lock is let go
            const std::lock_guard lock(m_mutex);
            if (m_idle && m_idleModel == model) {
                released = std::move(engine);
                return;
            }
            released = std::move(m_idle);
            m_idle = std::move(engine);
            m_idleModel = model;
        }

    private:
        std::mutex m_mutex;
        Engine m_idle;
        TesseractModel m_idleModel;
        QList<TesseractModel> m_failed;
    };

    // An engine for the length of one recognition.
    class EngineLease {
    public:
        explicit EngineLease(const TesseractModel& model)
            : m_model(model)
            , m_engine(IdleEngines::shared().take(model))
        { }
        ~EngineLease()
        {
            if (m_engine)
                IdleEngines::shared().giveBack(m_model, std::move(m_engine));
        }
        EngineLease(const EngineLease&) = delete;
        EngineLease& operator=(const EngineLease&) = delete;

        tesseract::TessBaseAPI* get() const { return m_engine.get(); }

    private:
        const TesseractModel& m_model;
        Engine m_engine;
    };

    // Whether the background under `box` (in the image's pixels) steps from one panel to another.
    bool liesAcrossPanelEdge(const PreparedImage& prepared, const QRectF& box)
    {
        const double s = prepared.backgroundScale;
        const cv::Rect area = cv::Rect(int(std::floor(box.left() * s)), int(std::floor(box.top() * s)),
                                  int(std::ceil(box.width() * s)) + 1, int(std::ceil(box.height() * s)) + 1)
            & cv::Rect(0, 0, prepared.background.cols, prepared.background.rows);
        if (area.empty())
            return false;
        double lowest = 0, highest = 0;
        cv::minMaxLoc(prepared.background(area), &lowest, &highest);
        return highest - lowest > kPanelStep;
    }

    // Handing freed memory back walks every arena and costs a tenth of a recognition (70–130 ms for a
    // full-HD screenshot), and the next recognition then faults the same pages in again. So it is done
    // once recognition has been quiet for a moment, on the recogniser's threads, rather than after each
    // image: a burst of captures or a redaction scan pays it once, after its last recognition. Without an
    // application to time the quiet, it is done at once.
    class QuietRelease {
    public:
        static constexpr int kQuietMilliseconds = 500;

        static QuietRelease& shared()
        {
            // Never destroyed: a recognition may still end on a worker thread while the program ends.
            static QuietRelease& release = *new QuietRelease;
            return release;
        }

        void begin()
        {
            ++m_generation;
            ++m_running;
        }

        void end()
        {
            const int generation = ++m_generation;
            if (--m_running > 0)
                return;
            QCoreApplication* application = QCoreApplication::instance();
            if (!application) {
                releaseFreedMemory();
                return;
            }
            // The timer lives on the application's thread, which has an event loop; it only starts the
            // release, which runs on the recogniser's threads.
            QMetaObject::invokeMethod(
                application,
                [this, generation, application] {
                    QTimer::singleShot(kQuietMilliseconds, application, [this, generation] {
                        if (!isQuietSince(generation))
                            return;
                        TesseractTextRecognizer::threadPool().start([this, generation] {
                            if (isQuietSince(generation))
                                releaseFreedMemory();
                        });
                    });
                },
                Qt::QueuedConnection);
        }

    private:
        bool isQuietSince(int generation) const { return m_running.load() == 0 && m_generation.load() == generation; }

        std::atomic<int> m_running { 0 };
        std::atomic<int> m_generation { 0 };
    };

    // One recognition, for QuietRelease.
    class RecognitionInFlight {
    public:
        RecognitionInFlight() { QuietRelease::shared().begin(); }
        ~RecognitionInFlight() { QuietRelease::shared().end(); }
        RecognitionInFlight(const RecognitionInFlight&) = delete;
        RecognitionInFlight& operator=(const RecognitionInFlight&) = delete;
    };

    bool hasLetterOrDigit(const QString& text)
    {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
    }

    QRectF boxAt(const tesseract::ResultIterator& iterator, tesseract::PageIteratorLevel level, double scale)
    {
        int left = 0, top = 0, right = 0, bottom = 0;
        iterator.BoundingBox(level, &left, &top, &right, &bottom);
        return QRectF(left / scale, top / scale, (right - left) / scale, (bottom - top) / scale);
    }

    QString textAt(const tesseract::ResultIterator& iterator, tesseract::PageIteratorLevel level)
    {
        std::unique_ptr<char[]> text(iterator.GetUTF8Text(level));
        return text ? QString::fromUtf8(text.get()).trimmed() : QString();
    }

    RecognizedWord readWord(tesseract::ResultIterator& iterator, double scale)
    {
        RecognizedWord word;
        word.box = boxAt(iterator, tesseract::RIL_WORD, scale);
        word.confidence = iterator.Confidence(tesseract::RIL_WORD) / 100.0f;
        do {
            RecognizedGlyph glyph { textAt(iterator, tesseract::RIL_SYMBOL),
                boxAt(iterator, tesseract::RIL_SYMBOL, scale) };
            word.text += glyph.text;
            word.glyphs.append(glyph);
        } while (!iterator.IsAtFinalElement(tesseract::RIL_WORD, tesseract::RIL_SYMBOL)
            && iterator.Next(tesseract::RIL_SYMBOL));
        return word;
    }

    // Reading order: rows from top to bottom, each row from left to right. A line joins the row of the
    // line above it when its middle lies within that line's height.
    void sortIntoReadingOrder(QList<RecognizedLine>& lines)
    {
        std::stable_sort(lines.begin(), lines.end(),
            [](const RecognizedLine& a, const RecognizedLine& b) { return a.box.top() < b.box.top(); });
        qsizetype rowStart = 0;
        while (rowStart < lines.size()) {
            const QRectF& first = lines[rowStart].box;
            qsizetype rowEnd = rowStart + 1;
            while (rowEnd < lines.size() && lines[rowEnd].box.center().y() < first.bottom())
                ++rowEnd;
            std::stable_sort(lines.begin() + rowStart, lines.begin() + rowEnd,
                [](const RecognizedLine& a, const RecognizedLine& b) { return a.box.left() < b.box.left(); });
            rowStart = rowEnd;
        }
    }

    // The lines of one image (or band), boxes in its pixels; nullopt when the engine failed.
    std::optional<QList<RecognizedLine>> readLines(
        tesseract::TessBaseAPI& engine, const QImage& image, double minimumHeight)
    {
        const PreparedImage prepared = prepare(image);
        engine.SetImage(prepared.pixels.data, prepared.pixels.cols, prepared.pixels.rows, 1,
            static_cast<int>(prepared.pixels.step));
        engine.SetSourceResolution(static_cast<int>(std::lround(96 * prepared.scale)));
        const bool recognised = engine.Recognize(nullptr) == 0;
        std::unique_ptr<tesseract::ResultIterator> iterator(recognised ? engine.GetIterator() : nullptr);
        if (!recognised) {
            engine.Clear();
            return std::nullopt;
        }

        QList<RecognizedLine> lines;
        if (iterator && !iterator->Empty(tesseract::RIL_SYMBOL)) {
            do {
                RecognizedLine line;
                float confidenceSum = 0;
                do {
                    if (iterator->Empty(tesseract::RIL_WORD))
                        continue;
                    RecognizedWord word = readWord(*iterator, prepared.scale);
                    if (word.text.isEmpty() || word.confidence < kMinimumWordConfidence)
                        continue;
                    if (word.confidence < kSureWordConfidence && liesAcrossPanelEdge(prepared, word.box))
                        continue;
                    line.text += (line.words.isEmpty() ? QString() : QStringLiteral(" ")) + word.text;
                    line.box = line.words.isEmpty() ? word.box : line.box.united(word.box);
                    confidenceSum += word.confidence;
                    line.words.append(std::move(word));
                } while (!iterator->IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD)
                    && iterator->Next(tesseract::RIL_WORD));
                if (line.words.isEmpty() || !hasLetterOrDigit(line.text) || line.box.height() < minimumHeight)
                    continue;
                line.confidence = confidenceSum / line.words.size();
                lines.append(std::move(line));
            } while (iterator->Next(tesseract::RIL_TEXTLINE));
        }
        iterator.reset();
        engine.Clear();
        return lines;
    }

    void moveLine(RecognizedLine& line, qreal dy)
    {
        line.box.translate(0, dy);
        for (RecognizedWord& word : line.words) {
            word.box.translate(0, dy);
            for (RecognizedGlyph& glyph : word.glyphs)
                glyph.box.translate(0, dy);
        }
    }

    // Two bands read the lines of their overlap twice, with boxes a pixel or so apart.
    bool sameLine(const RecognizedLine& a, const RecognizedLine& b)
    {
        const QRectF common = a.box.intersected(b.box);
        const double smaller = std::min(a.box.width() * a.box.height(), b.box.width() * b.box.height());
        return !common.isEmpty() && common.width() * common.height() > 0.5 * smaller;
    }

} // namespace

TesseractTextRecognizer::TesseractTextRecognizer(TesseractModel model)
    : m_model(std::move(model))
{ }

const TesseractModel& TesseractTextRecognizer::systemModel()
{
    static const TesseractModel model = TesseractModel::forUser();
    return model;
}

TextRecognitionResult TesseractTextRecognizer::recognizeNow(
    const QImage& image, const TextRecognitionOptions& options, const TesseractModel& model)
{
    if (image.isNull())
        return std::unexpected(TextRecognitionError { QStringLiteral("The image is empty.") });
    limitThreads();
    const RecognitionInFlight inFlight;
    const EngineLease lease(model);
    tesseract::TessBaseAPI* engine = lease.get();
    if (!engine)
        return std::unexpected(TextRecognitionError {
            QStringLiteral("Text recognition is not available."), TextRecognitionError::Kind::unavailable });

    const TextBands bands = TextBands::forImage(image.size());
    const double minimumHeight = options.minimumTextHeight * bands.referenceHeight;
    QList<RecognizedLine> lines;
    qsizetype previousBandStart = 0;
    for (const TextBands::Band& band : bands.bands) {
        const bool bandAbove = band.top > 0;
        const bool bandBelow = band.top + band.height < image.height();
        std::optional<QList<RecognizedLine>> read = readLines(*engine,
            band.height == image.height() ? image : image.copy(0, band.top, image.width(), band.height),
            minimumHeight);
        if (!read)
            return std::unexpected(TextRecognitionError { QStringLiteral("Text recognition failed.") });
        const qsizetype bandStart = lines.size();
        for (RecognizedLine& line : *read) {
            // A line touching a cut edge is read whole by the neighbouring band.
            if ((bandAbove && line.box.top() < kBandEdgeMargin)
                || (bandBelow && line.box.bottom() > band.height - kBandEdgeMargin))
                continue;
            moveLine(line, band.top);
            const auto previousBand = lines.cbegin() + previousBandStart;
            const auto thisBand = lines.cbegin() + bandStart;
            if (std::any_of(
                    previousBand, thisBand, [&](const RecognizedLine& kept) { return sameLine(kept, line); }))
                continue;
            lines.append(std::move(line));
        }
        previousBandStart = bandStart;
    }
    sortIntoReadingOrder(lines);
    return lines;
}

int TesseractTextRecognizer::memoryReleases()
{
    return memoryReleased.load();
}

int TesseractTextRecognizer::enginesLoaded()
{
    return enginesMade.load();
}

QThreadPool& TesseractTextRecognizer::threadPool()
{
    static QThreadPool pool;
    static std::once_flag configured;
    std::call_once(configured, [] {
        pool.setObjectName(QStringLiteral("TextRecognition"));
        pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
        // Idle threads go after a minute; the engines are not theirs (see IdleEngines).
        pool.setExpiryTimeout(60'000);
        // Recognition is background work; the interface comes first.
        pool.setThreadPriority(QThread::LowPriority);
    });
    return pool;
}

QCoro::Task<TextRecognitionResult> TesseractTextRecognizer::recognize(QImage image, TextRecognitionOptions options)
{
    // g++ 12 destroys temporaries inside a co_await expression twice, so the future is a named local.
    QFuture<TextRecognitionResult> recognition = QtConcurrent::run(
        &threadPool(), [image = std::move(image), options, model = m_model] {
            return recognizeNow(image, options, model);
        });
    co_return co_await recognition;
}

} // namespace glimplet
