#include "platform/vision/TesseractTextRecognizer.h"
#include "platform/vision/TextBands.h"

#include <QCoroTask>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

#include "support/QtPrinters.h"
#include "support/RunTask.h"

using namespace glimplet;

namespace {

struct TextLine {
    QString text;
    int pixelSize;
    QString family;
    bool bold = false;
};

// Lines of interface text, one below the other, in the given colours.
QImage drawLines(const QList<TextLine>& lines, QColor background, QColor ink, QList<QRect>* drawnAt = nullptr)
{
    int height = 12;
    for (const TextLine& line : lines)
        height += line.pixelSize * 2 + 4;
    QImage image(420, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    int y = 6;
    for (const TextLine& line : lines) {
        QFont font(line.family);
        font.setPixelSize(line.pixelSize);
        font.setBold(line.bold);
        painter.setFont(font);
        painter.setPen(ink);
        const QRect box(12, y, 396, line.pixelSize * 2);
        QRect bounds;
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, line.text, &bounds);
        if (drawnAt)
            drawnAt->append(bounds);
        y += line.pixelSize * 2 + 4;
    }
    return image;
}

const QList<TextLine> kInterfaceLines = {
    { QStringLiteral("Open the project settings"), 12, QStringLiteral("DejaVu Sans") },
    { QStringLiteral("Invoice total: 42.50 EUR"), 13, QStringLiteral("Nimbus Sans") },
    { QStringLiteral("Meeting with the client at 10:30"), 14, QStringLiteral("DejaVu Sans") },
    { QStringLiteral("Pull request merged into main"), 16, QStringLiteral("Nimbus Sans"), true },
};

QStringList textsOf(const TextRecognitionResult& result)
{
    QStringList texts;
    for (const RecognizedLine& line : result.value())
        texts.append(line.text);
    return texts;
}

QStringList expectedTexts(const QList<TextLine>& lines)
{
    QStringList texts;
    for (const TextLine& line : lines)
        texts.append(line.text);
    return texts;
}

} // namespace

TEST(TesseractTextRecognizer, readsInterfaceTextDarkOnLightAndLightOnDark)
{
    struct Case {
        const char* name;
        QColor background;
        QColor ink;
    };
    const Case cases[] = {
        { "dark on light", QColor(250, 250, 252), QColor(40, 40, 40) },
        { "light on dark", QColor(30, 30, 34), QColor(235, 235, 235) },
        { "grey on white", Qt::white, QColor(140, 140, 140) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextRecognitionResult result
            = TesseractTextRecognizer::recognizeNow(drawLines(kInterfaceLines, c.background, c.ink));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(textsOf(result), expectedTexts(kInterfaceLines));
        for (const RecognizedLine& line : *result)
            EXPECT_GT(line.confidence, 0.8f) << line.text.toStdString();
    }
}

// A settings page: a dark title bar, a sidebar, a light body and a coloured button, all in one image.
TEST(TesseractTextRecognizer, readsMixedPanelsInReadingOrder)
{
    QImage image(640, 260, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(242, 245, 250));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(0, 0, 640, 50, QColor(41, 41, 41));
    painter.fillRect(0, 50, 150, 210, QColor(235, 237, 242));
    QFont font(QStringLiteral("DejaVu Sans"));
    auto write = [&](int pixelSize, bool bold, QColor ink, QPoint at, const QString& text) {
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(at, text);
    };
    write(14, true, Qt::white, { 20, 31 }, QStringLiteral("Checkout settings"));
    write(13, false, QColor(60, 60, 60), { 16, 84 }, QStringLiteral("General"));
    write(13, false, QColor(60, 60, 60), { 16, 140 }, QStringLiteral("Payments"));
    write(24, true, QColor(33, 33, 33), { 180, 100 }, QStringLiteral("Publishing"));
    write(14, false, QColor(115, 115, 115), { 180, 130 }, QStringLiteral("Choose what happens after checkout."));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 89, 235));
    painter.drawRoundedRect(180, 170, 150, 44, 10, 10);
    write(14, true, Qt::white, { 200, 197 }, QStringLiteral("Save changes"));
    painter.end();

    const TextRecognitionResult result = TesseractTextRecognizer::recognizeNow(image);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(textsOf(result),
        QStringList({ "Checkout settings", "General", "Publishing", "Choose what happens after checkout.",
            "Payments", "Save changes" }));
}

// Text of 18 px is read at its own size, where the antialiased rim of a rounded panel looks much like a
// stroke of ink: cards with rounded dark headers and rounded buttons give their words and nothing else.
TEST(TesseractTextRecognizer, roundedPanelsAroundLargeTextAddNoWords)
{
    struct Case {
        const char* name;
        QColor page;
        QColor panel;
        int radius;
    };
    const Case cases[] = {
        { "dark header on a light page", QColor(242, 245, 250), QColor(41, 41, 41), 28 },
        { "light card on a dark page", QColor(30, 30, 34), QColor(250, 250, 250), 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(900, 420, QImage::Format_ARGB32_Premultiplied);
        image.fill(c.page);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(c.panel);
        painter.drawRoundedRect(QRectF(60, 40, 780, 110), c.radius, c.radius);
        painter.drawRoundedRect(QRectF(60, 250, 300, 90), c.radius, c.radius);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(18);
        painter.setFont(font);
        painter.setPen(c.page);
        painter.drawText(QPoint(110, 102), QStringLiteral("Checkout settings"));
        painter.drawText(QPoint(100, 302), QStringLiteral("Save changes"));
        painter.setPen(c.panel);
        painter.drawText(QPoint(110, 210), QStringLiteral("Choose what happens after a successful checkout."));
        painter.end();

        const TextRecognitionResult result = TesseractTextRecognizer::recognizeNow(image);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(textsOf(result),
            QStringList({ "Checkout settings", "Choose what happens after a successful checkout.", "Save changes" }));
    }
}

TEST(TesseractTextRecognizer, blankImagesHoldNoText)
{
    for (QColor colour : { QColor(Qt::white), QColor(20, 20, 20), QColor(120, 89, 235) }) {
        QImage blank(300, 200, QImage::Format_RGB32);
        blank.fill(colour);
        const TextRecognitionResult result = TesseractTextRecognizer::recognizeNow(blank);
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->isEmpty()) << textsOf(result).join('|').toStdString();
    }
}

TEST(TesseractTextRecognizer, aNullImageIsAnError)
{
    EXPECT_FALSE(TesseractTextRecognizer::recognizeNow(QImage()).has_value());
}

TEST(TesseractTextRecognizer, boxesLieWhereTheTextWasDrawn)
{
    QList<QRect> drawnAt;
    const QImage image = drawLines(kInterfaceLines, Qt::white, Qt::black, &drawnAt);
    const TextRecognitionResult result = TesseractTextRecognizer::recognizeNow(image);
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->size(), kInterfaceLines.size());
    for (qsizetype i = 0; i < result->size(); ++i) {
        const RecognizedLine& line = result->at(i);
        const QRect drawn = drawnAt[i];
        // The drawn rectangle is the font's line box; the ink lies inside it, give or take a pixel.
        EXPECT_TRUE(QRectF(drawn).adjusted(-2, -2, 2, 2).contains(line.box)) << line.text.toStdString();
        EXPECT_GT(line.box.width(), drawn.width() * 0.8);
        EXPECT_GT(line.box.height(), kInterfaceLines[i].pixelSize * 0.5);
    }
    // "total:" in the second line: its box sits inside the line, right of "Invoice".
    const RecognizedLine& invoice = result->at(1);
    const auto invoiceBox = invoice.boxForRange(0, 7);
    const auto totalBox = invoice.boxForRange(8, 6);
    ASSERT_TRUE(invoiceBox && totalBox);
    EXPECT_LT(invoiceBox->right(), totalBox->left());
    EXPECT_TRUE(invoice.box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(*totalBox));
    EXPECT_EQ(invoice.words.at(1).text, QStringLiteral("total:"));
}

TEST(TesseractTextRecognizer, leavesOutLinesBelowTheMinimumHeight)
{
    QImage image(420, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("Nimbus Sans"));
    font.setPixelSize(44);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QPoint(12, 56), QStringLiteral("Heading"));
    font.setPixelSize(13);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QPoint(12, 110), QStringLiteral("small print under the heading"));
    painter.end();

    const auto all = TesseractTextRecognizer::recognizeNow(image);
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(textsOf(all), QStringList({ "Heading", "small print under the heading" }));
    // The small line is about 10 px high; 0.1 of 160 px is 16 px.
    const auto tall = TesseractTextRecognizer::recognizeNow(image, { .minimumTextHeight = 0.1 });
    ASSERT_TRUE(tall.has_value());
    EXPECT_EQ(textsOf(tall), QStringList({ "Heading" }));
}

// A scrolling capture of a long document: hundreds of lines of body text in an image twenty screens tall.
// The minimum height is the one the library uses; as a fraction of the whole image it would be 96 px and
// leave every line out, so tall images are read a screen-sized band at a time.
TEST(TesseractTextRecognizer, readsEveryLineOfATallCaptureInOrder)
{
    const QStringList words = { "invoice", "project", "meeting", "delivery", "balance", "article", "garden",
        "window", "summer", "letter", "market", "planet", "silver", "orange", "pencil", "rocket" };
    QStringList expected;
    for (int i = 0; i < 400; ++i)
        expected.append(QStringLiteral("Line %1 %2 %3 %4")
                            .arg(i + 1)
                            .arg(words[i % words.size()], words[(i * 7 + 3) % words.size()],
                                words[(i * 5 + 11) % words.size()]));
    constexpr int kPitch = 30;
    QImage image(600, 12000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    for (int i = 0; i < expected.size(); ++i)
        painter.drawText(QPoint(16, 20 + i * kPitch), expected[i]);
    painter.end();

    const TextRecognitionResult result
        = TesseractTextRecognizer::recognizeNow(image, { .minimumTextHeight = 0.008 });
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(textsOf(result), expected);
    // Boxes are in the whole image's pixels, around the baseline each line was drawn on.
    for (qsizetype i = 0; i < result->size(); ++i) {
        const int baseline = 20 + int(i) * kPitch;
        EXPECT_TRUE(QRectF(0, baseline - 16, 600, 22).contains(result->at(i).box))
            << expected[i].toStdString();
    }
}

TEST(TextBands, screenSizedImagesAreReadWholeAndTallOnesInOverlappingBands)
{
    struct Case {
        QSize size;
        int bandHeight; // 0: read whole
    };
    const Case cases[] = {
        { { 1920, 1080 }, 0 },
        { { 1920, 1200 }, 0 },
        { { 610, 1296 }, 0 },
        { { 610, 1297 }, 1080 },
        { { 1080, 1920 }, 1080 }, // a portrait screen
        { { 600, 12000 }, 1080 },
        { { 610, 17542 }, 1080 },
        { { 3840, 30000 }, 2160 }, // as tall as a 16:9 screen of that width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
        const TextBands bands = TextBands::forImage(c.size);
        if (c.bandHeight == 0) {
            EXPECT_EQ(bands.bands, QList<TextBands::Band>({ { 0, c.size.height() } }));
            EXPECT_EQ(bands.referenceHeight, c.size.height());
            continue;
        }
        EXPECT_EQ(bands.referenceHeight, c.bandHeight);
        ASSERT_GE(bands.bands.size(), 2);
        EXPECT_EQ(bands.bands.first().top, 0);
        EXPECT_EQ(bands.bands.last().top + bands.bands.last().height, c.size.height());
        for (qsizetype i = 0; i < bands.bands.size(); ++i) {
            EXPECT_EQ(bands.bands[i].height, c.bandHeight);
            if (i == 0)
                continue;
            const int overlap = bands.bands[i - 1].top + bands.bands[i - 1].height - bands.bands[i].top;
            EXPECT_GE(overlap, c.bandHeight / 5);
        }
        // No more bands than needed: one band fewer, spread alike, would overlap by less.
        const qsizetype fewer = bands.bands.size() - 1;
        if (fewer >= 2) {
            EXPECT_LT(c.bandHeight - double(c.size.height() - c.bandHeight) / (fewer - 1), c.bandHeight / 5);
        }
    }
    EXPECT_TRUE(TextBands::forImage({}).bands.isEmpty());
}

// The filters run on the calling thread and the engine does not fan out: reading one image leaves no
// pool of idle threads (and their memory) behind for the rest of the run.
TEST(TesseractTextRecognizer, startsNoThreadsOfItsOwn)
{
    const auto threadCount = [] {
        return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    const qsizetype before = threadCount();
    const QImage image = drawLines(kInterfaceLines, Qt::white, Qt::black);
    ASSERT_TRUE(TesseractTextRecognizer::recognizeNow(image).has_value());
    EXPECT_EQ(threadCount(), before);
}

// Loading a model takes a good part of a second: a recognition on a thread that has never read anything
// (the pool's threads come and go) still finds a loaded engine.
TEST(TesseractTextRecognizer, theNextRecognitionFindsAnEngineLoadedOnAnyThread)
{
    const QImage image = drawLines(kInterfaceLines.mid(0, 1), Qt::white, Qt::black);
    ASSERT_TRUE(TesseractTextRecognizer::recognizeNow(image).has_value());
    const int loaded = TesseractTextRecognizer::enginesLoaded();
    for (int i = 0; i < 3; ++i) {
        std::thread reader([&] {
            const TextRecognitionResult result = TesseractTextRecognizer::recognizeNow(image);
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(textsOf(result), expectedTexts(kInterfaceLines.mid(0, 1)));
        });
        reader.join();
    }
    EXPECT_EQ(TesseractTextRecognizer::enginesLoaded(), loaded);
}

// Handing freed memory back costs about a tenth of a recognition: recognitions back to back do not pay
// it between them, and it follows once, when recognition has gone quiet.
TEST(TesseractTextRecognizer, handsFreedMemoryBackOnceRecognitionGoesQuiet)
{
    const QImage image = drawLines(kInterfaceLines.mid(0, 1), Qt::white, Qt::black);
    ASSERT_TRUE(TesseractTextRecognizer::recognizeNow(image).has_value());
    int released = TesseractTextRecognizer::memoryReleases();
    ASSERT_TRUE(QTest::qWaitFor([&] { return TesseractTextRecognizer::memoryReleases() > released; }, 10'000));
    released = TesseractTextRecognizer::memoryReleases();

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(TesseractTextRecognizer::recognizeNow(image).has_value());
    EXPECT_EQ(TesseractTextRecognizer::memoryReleases(), released);
    EXPECT_TRUE(QTest::qWaitFor([&] { return TesseractTextRecognizer::memoryReleases() > released; }, 10'000));
    EXPECT_EQ(TesseractTextRecognizer::memoryReleases(), released + 1);
}

TEST(TesseractTextRecognizer, recognisesAwayFromTheMainThreadAndResumesOnIt)
{
    TesseractTextRecognizer recognizer;
    const QImage light = drawLines(kInterfaceLines, Qt::white, Qt::black);
    const QImage dark = drawLines(kInterfaceLines.mid(0, 2), Qt::black, Qt::white);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(1);

    QThread* resumedOn = nullptr;
    auto both = [&]() -> QCoro::Task<std::pair<TextRecognitionResult, TextRecognitionResult>> {
        auto first = recognizer.recognize(light);
        auto second = recognizer.recognize(dark);
        auto a = co_await first;
        auto b = co_await second;
        resumedOn = QThread::currentThread();
        co_return std::pair { a, b };
    };
    const auto results = runTask(both(), std::chrono::seconds(60));
    ASSERT_TRUE(results.has_value());
    const auto& [a, b] = *results;
    ASSERT_TRUE(a.has_value() && b.has_value());
    EXPECT_EQ(textsOf(a), expectedTexts(kInterfaceLines));
    EXPECT_EQ(textsOf(b), expectedTexts(kInterfaceLines.mid(0, 2)));
    EXPECT_EQ(resumedOn, QThread::currentThread());
    // The main loop went on turning while the engines worked.
    EXPECT_GT(ticks, 0);
}

TEST(RecognizedLine, boxForRangeCoversTheGlyphsOfTheRange)
{
    auto glyphs = [](const QString& text, qreal x) {
        QList<RecognizedGlyph> made;
        for (QChar c : text) {
            made.append({ QString(c), QRectF(x, 0, 10, 10) });
            x += 10;
        }
        return made;
    };
    RecognizedLine line;
    line.text = QStringLiteral("ab cd");
    line.words = { { "ab", {}, 1, glyphs("ab", 0) }, { "cd", {}, 1, glyphs("cd", 30) } };
    struct Case {
        qsizetype start, length;
        std::optional<QRectF> box;
    };
    const Case cases[] = {
        { 0, 1, QRectF(0, 0, 10, 10) },
        { 1, 3, QRectF(10, 0, 30, 10) }, // "b c": the space has no glyph of its own
        { 3, 2, QRectF(30, 0, 20, 10) },
        { 2, 1, std::nullopt }, // only the space
        { 4, 2, std::nullopt }, // past the end
        { 0, 0, std::nullopt },
        { -1, 2, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(line.boxForRange(c.start, c.length), c.box) << c.start << "+" << c.length;
}
