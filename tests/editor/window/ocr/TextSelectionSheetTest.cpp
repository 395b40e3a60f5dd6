/*
 * Tests the OCR text sheet at three levels: word selection over a hand-built analysis, the service
 * that turns a recogniser's output into a transcript or an error, and the full
 * OCRTextSelectionView on an image with known words. The sheet tests render three lines of text in
 * a fixed font and record where each word was drawn. They drive drags through the image view's own
 * mouse events and copy into a FakePasteboard that records its calls. Each sheet test waits up to
 * 20 seconds for recognition to end in either an analysis or an error message, and only then
 * inspects pages, buttons and the status label by object name.
 */
#include "editor/window/ocr/LiveTextImageView.h"
#include "editor/window/ocr/LiveTextSelection.h"
#include "editor/window/ocr/OCRTextSelectionView.h"
#include "editor/window/ocr/TextRecognitionService.h"
#include "platform/vision/TesseractTextRecognizer.h"
#include "support/EditorHarness.h"
#include "support/FakePasteboard.h"
#include "support/FakeTextRecognizer.h"
#include "support/QtPrinters.h"
#include "support/RunTask.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimplet;

namespace {

// Three lines of known words drawn in a known font, with the centre of every word where it was drawn.
struct RenderedText {
    // A 720×240 white RGB32 picture holding the three drawn rows.
    QImage image;
    // Keyed by the word itself, in image pixels; this works only because no word repeats across
    // kLines.
    QHash<QString, QPointF> centres;
};

// Every word is distinct, so each has one centre in RenderedText::centres and a drag can name its
// ends by word.
const QStringList kLines = { QStringLiteral("alpha bravo charlie delta"),
    QStringLiteral("echo foxtrot golf hotel"), QStringLiteral("india juliet kilo lima") };

// Rows are drawn with baselines at y 60, 120 and 180, all starting at x 40. A word's centre is the
// row origin, plus the advance of the line text before it, plus half the word's own advance. Its
// height is half the x-height above the baseline, because y grows downward. For "bravo", start is
// 6, so the prefix measured is "alpha " with its trailing space.
RenderedText renderedText()
{
    RenderedText rendered;
    rendered.image = QImage(720, 240, QImage::Format_RGB32);
    rendered.image.fill(Qt::white);
    QPainter painter(&rendered.image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    // Positions are measured with the same QFont the painter draws with, so the centres fall on
    // the rendered glyphs.
    const QFontMetricsF metrics(font);
    for (qsizetype row = 0; row < kLines.size(); ++row) {
        const QPointF origin(40, 60 + row * 60);
        painter.drawText(origin, kLines[row]);
        // start is the character index where the current word begins; adding word.size() + 1 skips
        // the single space separating words.
        qsizetype start = 0;
        for (const QString& word : kLines[row].split(QLatin1Char(' '))) {
            // Measuring the whole prefix string, rather than summing the advances of single words,
            // keeps the space widths exactly as drawText laid them out.
            const qreal left = metrics.horizontalAdvance(kLines[row].left(start));
            rendered.centres.insert(
                word, origin + QPointF(left + metrics.horizontalAdvance(word) / 2, -metrics.xHeight() / 2));
            start += word.size() + 1;
        }
    }
    return rendered;
}

// A left-button drag from one image point to another in `steps` moves, through the widget's own events; no
// moves is a click.
void drag(LiveTextImageView& view, QPointF fromImage, QPointF toImage, int steps = 4)
{
    // Each event maps the image point into widget coordinates through view.mapFromImage, and from
    // there to global coordinates. The changing button is always LeftButton; the held-buttons
    // state is LeftButton for the press and the moves, and NoButton on release.
    const auto send = [&](QEvent::Type type, QPointF imagePoint, Qt::MouseButtons buttons) {
        const QPointF at = view.mapFromImage(imagePoint);
        QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    send(QEvent::MouseButtonPress, fromImage, Qt::LeftButton);
    for (int step = 1; step <= steps; ++step)
        send(QEvent::MouseMove, fromImage + (toImage - fromImage) * step / double(steps), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, toImage, Qt::NoButton);
}

// Recognition counts as over once the sheet holds either an analysis or an error message; the
// sheet tests wait on this.
bool finished(const OCRTextSelectionView& sheet)
{
    return sheet.analysis() || sheet.errorMessage();
}

QWidget* page(const OCRTextSelectionView& sheet)
{
    // The sheet shows its states as pages of the stacked widget named "textSelectionContent"; the
    // current page tells which state is on screen.
    return sheet.findChild<QStackedWidget*>(QStringLiteral("textSelectionContent"))->currentWidget();
}

QPushButton* button(const OCRTextSelectionView& sheet, const char* name)
{
    return sheet.findChild<QPushButton*>(QString::fromLatin1(name));
}

QString status(const OCRTextSelectionView& sheet)
{
    return sheet.findChild<QLabel*>(QStringLiteral("selectionStatus"))->text();
}

// An analysis of lines made of words whose boxes sit side by side, 10 px a letter, 20 px high.
std::shared_ptr<const TextAnalysis> analysisOf(const QList<std::pair<QPointF, QStringList>>& lines)
{
    TextAnalysis analysis { QSize(800, 600), {} };
    for (const auto& [origin, words] : lines) {
        RecognizedLine line;
        qreal x = origin.x();
        for (const QString& text : words) {
            RecognizedWord word { text, QRectF(x, origin.y(), 10.0 * text.size(), 20), 1, {} };
            line.text += (line.words.isEmpty() ? QString() : QStringLiteral(" ")) + text;
            line.box = line.words.isEmpty() ? word.box : line.box.united(word.box);
            line.words.append(word);
            x += word.box.width() + 10;
        }
        analysis.lines.append(line);
    }
    return std::make_shared<const TextAnalysis>(analysis);
}

} // namespace

TEST(LiveTextSelection, aDragSelectsTheWordsBetweenItsEndsInReadingOrder)
{
    // Two columns side by side, then a full-width line below.
    LiveTextSelection selection;
    // The resulting boxes are "one two three" at x 10–140 and y 10–30; "side" at x 400–440 and
    // "note" at 450–490 on the same y; and "four", "five" and "six" at x 10–50, 60–100 and 110–140
    // with y 60–80.
    selection.setAnalysis(analysisOf({ { { 10, 10 }, { "one", "two", "three" } },
        { { 400, 10 }, { "side", "note" } }, { { 10, 60 }, { "four", "five", "six" } } }));
    struct Case {
        const char* name;
        QPointF from;
        QPointF to;
        QString selected;
    };
    // Reading order puts the second column after the first line and before the third line, since
    // both start at y 10. The drag to (47, 20) ends in the gap between "one" (ending at 40) and
    // "two" (starting at 50), yet it still includes "two". The point (95, 70) lies inside "five".
    const Case cases[] = {
        { "within a word", { 55, 20 }, { 58, 20 }, "two" },
        { "along a line", { 15, 20 }, { 90, 20 }, "one two three" },
        { "backwards", { 90, 20 }, { 15, 20 }, "one two three" },
        { "across lines", { 55, 20 }, { 60, 70 }, "two three\nside note\nfour five" },
        { "up across lines", { 60, 70 }, { 55, 20 }, "two three\nside note\nfour five" },
        { "into the gap between words", { 15, 20 }, { 47, 20 }, "one two" },
        { "past the line's end", { 95, 70 }, { 700, 70 }, "five six" },
        { "below all text", { 15, 20 }, { 20, 500 }, "one two three\nside note\nfour" },
        { "the second column only", { 405, 15 }, { 460, 25 }, "side note" },
    };
    for (const Case& c : cases) {
        // Each case begins a fresh selection, so no result depends on the case before it.
        selection.begin(c.from);
        selection.extend(c.to);
        EXPECT_EQ(selection.selectedText(), c.selected) << c.name;
    }

    // A press without a move selects nothing; a new analysis clears the selection.
    selection.begin({ 15, 20 });
    // begin alone, with no extend, leaves the selection empty.
    EXPECT_EQ(selection.selectedText(), QString());
    selection.extend({ 90, 20 });
    // The selection from the extend just above is dropped when a new analysis arrives.
    selection.setAnalysis(analysisOf({ { { 10, 10 }, { "fresh" } } }));
    EXPECT_EQ(selection.selectedText(), QString());
    selection.setAnalysis(nullptr);
    // With no analysis, no point hits a word.
    EXPECT_EQ(selection.wordAt({ 0, 0 }), std::nullopt);
}

TEST(OCRTextSelectionView, theStatusLineCountsRunsOfNonWhitespace)
{
    // Empty text gives the prompt, while text made only of whitespace gives a count of zero.
    // Exactly one run uses the singular "word", and a count of two or more uses "words".
    const std::pair<const char*, const char*> cases[] = {
        { "", "Select any words you want to copy." },
        { " \n ", "0 words selected" },
        { "word", "1 word selected" },
        { "  word\n", "1 word selected" },
        { "two words", "2 words selected" },
        { "one\ntwo  three\n\nfour", "4 words selected" },
    };
    for (const auto& [selected, line] : cases)
        EXPECT_EQ(OCRTextSelectionView::statusLine(QString::fromUtf8(selected)), QString::fromUtf8(line))
            << selected;
}

TEST(TextRecognitionService, theTranscriptIsTrimmedAtBothEndsOnly)
{
    // Builds an analysis from one FakeTextRecognizer line per string and returns the service's
    // transcript for it, which is either text or an error.
    const auto transcriptOf = [](const QStringList& lines) {
        TextAnalysis analysis;
        for (const QString& text : lines)
            analysis.lines.append(FakeTextRecognizer::line(text));
        return TextRecognitionService::recognizedTranscript(analysis);
    };
    // Only the start of the first line and the end of the last are trimmed. The empty middle line
    // and the double space are kept, and the final " " line disappears as trailing whitespace.
    EXPECT_EQ(transcriptOf({ "  first line ", "", "second  line", " " }),
        QStringLiteral("first line \n\nsecond  line"));
    // An analysis with no lines and one whose lines hold only whitespace both report noText.
    for (const QStringList& empty : { QStringList(), QStringList({ " ", "\t", "" }) }) {
        const auto none = transcriptOf(empty);
        ASSERT_FALSE(none.has_value());
        EXPECT_EQ(none.error().kind, OCRTextRecognitionError::Kind::noText);
        EXPECT_EQ(none.error().localizedDescription(),
            QStringLiteral("No readable text was found in this screenshot."));
    }
}

TEST(TextRecognitionService, passesTheRecognisersFailuresOnAsTheirKind)
{
    FakeTextRecognizer recognizer;
    const TextRecognitionService service(recognizer);
    // The recogniser's own text "no model" is not passed on; an unavailable kind becomes the
    // service's fixed unavailable error and message.
    recognizer.setHandler([](const QImage&, const TextRecognitionOptions&) -> TextRecognitionResult {
        return std::unexpected(TextRecognitionError { "no model", TextRecognitionError::Kind::unavailable });
    });
    auto unavailable = runTask(service.recognizeText(QImage(10, 10, QImage::Format_RGB32)));
    ASSERT_TRUE(unavailable && !unavailable->has_value());
    EXPECT_EQ(unavailable->error(), OCRTextRecognitionError::unavailable());
    EXPECT_EQ(unavailable->error().localizedDescription(),
        QStringLiteral("Text recognition is not available on this computer."));

    // For a plain failure, the recogniser's message becomes the localized description unchanged.
    recognizer.setFailure(QStringLiteral("The engine stopped."));
    auto failed = runTask(service.recognizeText(QImage(10, 10, QImage::Format_RGB32)));
    ASSERT_TRUE(failed && !failed->has_value());
    EXPECT_EQ(failed->error().kind, OCRTextRecognitionError::Kind::failed);
    EXPECT_EQ(failed->error().localizedDescription(), QStringLiteral("The engine stopped."));

    // An image without text is read successfully; only its transcript has nothing.
    recognizer.setLines({});
    // A successful read with no lines reports no error, and the analysis keeps the 30×20 size of
    // the input image.
    auto blank = runTask(service.recognizeText(QImage(30, 20, QImage::Format_RGB32)));
    ASSERT_TRUE(blank && blank->has_value());
    EXPECT_TRUE(blank->value().lines.isEmpty());
    EXPECT_EQ(blank->value().imageSize, QSize(30, 20));
}

// The fixture shares one real Tesseract recogniser and one recording pasteboard across every sheet
// a test opens.
class TextSelectionSheetTest : public testing::Test {
protected:
    // The installed English model, as a user with an English desktop has it.
    TesseractTextRecognizer recognizer { TesseractModel::forLanguages(
        { "en-US" }, TesseractModel::defaultDataDirectory()) };
    FakePasteboard pasteboard;

    std::unique_ptr<OCRTextSelectionView> open(const QImage& image, TextRecognizer& reader)
    {
        // The sheet has no parent; the returned unique_ptr owns it, and it is sized 900×640 and
        // shown before the test continues.
        auto sheet = std::make_unique<OCRTextSelectionView>(image, reader, pasteboard, nullptr);
        sheet->resize(900, 640);
        sheet->show();
        return sheet;
    }
};

TEST_F(TextSelectionSheetTest, draggingAcrossWordsSelectsThemInReadingOrderAndCopiesExactlyThose)
{
    const RenderedText rendered = renderedText();
    auto sheet = open(rendered.image, recognizer);
    // Right after opening, before recognition ends, the finding page is current and "Copy All
    // Text" is disabled.
    EXPECT_EQ(page(*sheet)->findChild<QLabel*>(QStringLiteral("findingTextLabel"))->text(),
        QStringLiteral("Finding text…"));
    EXPECT_FALSE(button(*sheet, "copyAllButton")->isEnabled());
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return finished(*sheet); }, std::chrono::seconds(20)));
    // If recognition ended in an error, that message is printed with the failure.
    ASSERT_TRUE(sheet->analysis()) << sheet->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(page(*sheet)->findChild<LiveTextImageView*>(), &sheet->imageView());
    EXPECT_EQ(status(*sheet), QStringLiteral("Select any words you want to copy."));
    EXPECT_FALSE(button(*sheet, "copySelectionButton")->isEnabled());

    // From the middle of "charlie" on the first line to the middle of "foxtrot" on the second.
    drag(sheet->imageView(), rendered.centres["charlie"], rendered.centres["foxtrot"]);
    EXPECT_EQ(sheet->selectedText(), QStringLiteral("charlie delta\necho foxtrot"));
    EXPECT_EQ(status(*sheet), QStringLiteral("4 words selected"));
    ASSERT_TRUE(button(*sheet, "copySelectionButton")->isEnabled());
    button(*sheet, "copySelectionButton")->click();
    // A copy clears the pasteboard first and then writes to it, in that order.
    EXPECT_EQ(pasteboard.calls, QStringList({ "clear", "write" }));
    EXPECT_EQ(pasteboard.string(), QStringLiteral("charlie delta\necho foxtrot"));
    EXPECT_EQ(button(*sheet, "copySelectionButton")->text(), QStringLiteral("Copied"));
    EXPECT_EQ(button(*sheet, "copyAllButton")->text(), QStringLiteral("Copy All Text"));

    // Backwards over one line and a word of the next; "Copied" stays until the other button is used.
    drag(sheet->imageView(), rendered.centres["juliet"], rendered.centres["golf"]);
    EXPECT_EQ(sheet->selectedText(), QStringLiteral("golf hotel\nindia juliet"));
    EXPECT_TRUE(sheet->copiedSelection());

    button(*sheet, "copyAllButton")->click();
    // Copy All Text yields the three rendered lines joined by newlines, so the recogniser must
    // read every drawn word exactly.
    EXPECT_EQ(pasteboard.string(), kLines.join(QLatin1Char('\n')));
    EXPECT_TRUE(sheet->copiedAll());
    EXPECT_FALSE(sheet->copiedSelection());
    EXPECT_EQ(button(*sheet, "copyAllButton")->text(), QStringLiteral("Copied"));
    EXPECT_EQ(button(*sheet, "copySelectionButton")->text(), QStringLiteral("Copy Selection"));

    // A click without a drag clears the selection; copying it then does nothing.
    drag(sheet->imageView(), rendered.centres["alpha"], rendered.centres["alpha"], 0);
    EXPECT_EQ(sheet->selectedText(), QString());
    EXPECT_FALSE(button(*sheet, "copySelectionButton")->isEnabled());
    // The earlier copies are forgotten here, so the check below sees only what copySelection does
    // with an empty selection.
    pasteboard.calls.clear();
    sheet->copySelection();
    EXPECT_TRUE(pasteboard.calls.isEmpty());
}

TEST_F(TextSelectionSheetTest, withoutTextOrWithoutAModelTheSheetSaysTextUnavailable)
{
    // A uniform light grey image with nothing drawn on it.
    QImage blank(640, 400, QImage::Format_RGB32);
    blank.fill(QColor(245, 245, 247));
    // The empty temporary folder holds no model files, so the second recogniser cannot load
    // English.
    QTemporaryDir noModels;
    TesseractTextRecognizer withoutModels(TesseractModel::forLanguages({ "en-US" }, noModels.path()));
    // Each case gives a trace name, the image, the recogniser to read it with, and the message the
    // sheet should show.
    const std::tuple<const char*, QImage, TextRecognizer*, QString> cases[] = {
        { "a blank screenshot", blank, &recognizer,
            QStringLiteral("No readable text was found in this screenshot.") },
        { "no traineddata installed", renderedText().image, &withoutModels,
            QStringLiteral("Text recognition is not available on this computer.") },
    };
    for (const auto& [name, image, reader, message] : cases) {
        SCOPED_TRACE(name);
        auto sheet = open(image, *reader);
        ASSERT_TRUE(EditorHarness::waitUntil([&] { return finished(*sheet); }, std::chrono::seconds(20)));
        EXPECT_FALSE(sheet->analysis());
        EXPECT_EQ(sheet->errorMessage(), message);
        EXPECT_EQ(page(*sheet)->findChild<QLabel*>(QStringLiteral("unavailableTitle"))->text(),
            QStringLiteral("Text unavailable"));
        EXPECT_EQ(page(*sheet)->findChild<QLabel*>(QStringLiteral("unavailableMessage"))->text(), message);
        EXPECT_FALSE(button(*sheet, "copyAllButton")->isEnabled());
        EXPECT_FALSE(button(*sheet, "copySelectionButton")->isEnabled());
        sheet->copyAllText();
        // No earlier call reached the fixture's pasteboard, so any call made by copyAllText on the
        // unavailable sheet would appear here.
        EXPECT_TRUE(pasteboard.calls.isEmpty());
    }
}

TEST_F(TextSelectionSheetTest, recognitionRunsOffTheMainThreadAndASheetClosedMeanwhileIsLeftAlone)
{
    FakeTextRecognizer held;
    held.setLines({ QStringLiteral("late text") });
    // hold keeps recognition requests waiting, and a pending count of 1 right after open shows
    // that the sheet starts reading as soon as it is built.
    held.hold();
    auto sheet = open(renderedText().image, held);
    ASSERT_EQ(held.pendingCount(), 1);
    // The sheet is destroyed while its request is still held; the request is then released and
    // queued events are processed.
    sheet.reset();
    held.release();
    QCoreApplication::processEvents();
    EXPECT_EQ(held.pendingCount(), 0);

    // The real recogniser leaves the main thread: the event loop keeps turning while it reads.
    auto reading = open(renderedText().image, recognizer);
    // Each call of the wait predicate is counted; more than three calls means the main thread kept
    // running events while the real recogniser read the image.
    int turns = 0;
    ASSERT_TRUE(EditorHarness::waitUntil(
        [&] {
            ++turns;
            return finished(*reading);
        },
        std::chrono::seconds(20)));
    EXPECT_GT(turns, 3);
}
