/*
 * Tests the capture metadata store in four areas: the static keyword suggester, merging an
 * analysis into a record, saving and loading the path-keyed map through UserDefaults, and the
 * asynchronous analysis that decodes an image, runs a text recognizer and suggests labels from the
 * file name plus the recognized text. The fixture tests drive a fake recognizer whose lines,
 * failure, handler and hold/release are set per test. The last test runs the Tesseract recognizer
 * on a generated demonstration capture. Persistence tests read back through a second store, so
 * what one store saves must be complete on its own.
 */
#include "app/model/CaptureMetadataStore.h"

#include "capture/service/CaptureService.h"
#include "core/AppSettings.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/vision/TesseractTextRecognizer.h"
#include "support/FakeCaptureEnvironment.h"
#include "support/FakeTextRecognizer.h"
#include "support/QtPrinters.h"
#include "support/RunTask.h"
#include "support/TemporaryDataHome.h"
#include "support/TestFiles.h"

#include <QImage>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace glimplet;

namespace {

// Turns a literal into the bytes that setData takes.
QByteArray json(const char* text) { return QByteArray(text); }

// Builds a record in the aggregate order of CaptureMetadata: labels, suggested labels, recognized
// text.
CaptureMetadata record(QStringList labels, QStringList suggestions, QString text)
{
    return CaptureMetadata { std::move(labels), std::move(suggestions), std::move(text) };
}

} // namespace

TEST(CaptureMetadataStore, suggestsTheLabelsOfTheKeywordTableInTableOrder)
{
    struct Case {
        const char* text;
        QStringList labels;
    };
    // Matching is by substring after lower-casing, with no word boundaries. So "invoice.png" alone
    // gives Receipt, and "constraint" gives Travel through the word inside it. Empty or unmatched
    // text gives an empty list.
    const Case cases[] = {
        { "invoice.png\n", { "Receipt" } },
        { "Screenshot.png\nSyntax error", { "Receipt" } }, // "tax" inside a word
        { "a.png\nGitHub\nFlight to Lisbon", { "Travel", "Code" } }, // table order, not text order
        { "a.png\nconstraint", { "Travel" } },
        { "a.png\nADD TO CART", { "Shopping" } },
        { "a.png\nnothing to see", {} },
        { "", {} },
        // One keyword of every row, last row first: the table's order comes back, each label once.
        { "followers layout wikipedia telegram balance shipping terminal roadmap airport total receipt",
            { "Receipt", "Travel", "Work", "Code", "Shopping", "Finance", "Conversation", "Reference", "Design",
                "Social" } },
        { "ÎNVOICE", {} }, // Unicode lower-casing keeps the accent, so no match
        { "Pull Request merged", { "Code" } },
        { "Order Number 12", { "Receipt" } },
        { "iMessage", { "Conversation" } },
    };
    // The input text is printed on failure so the failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(CaptureMetadataStore::suggestLabels(QString::fromUtf8(c.text)), c.labels) << c.text;
    // Ten rows, which the long case above covers with one keyword each.
    EXPECT_EQ(CaptureMetadataStore::keywordTable().size(), 10);
}

TEST(CaptureMetadata, mergeAnalysisReplacesTextAndSuggestionsButKeepsLabels)
{
    CaptureMetadata metadata = record({ "Work" }, { "Old" }, "old text");
    // The suggestion "work" differs from the label "Work" only in case, and the expected result
    // drops it. So suggestions already held as labels are left out without regard to case, the
    // rest keep their order, and the labels stay as they were.
    metadata.mergeAnalysis("line one\nline two", { "Receipt", "work", "Code" });
    EXPECT_EQ(metadata, record({ "Work" }, { "Receipt", "Code" }, "line one\nline two"));
}

TEST(CaptureMetadataStore, savesAndLoadsTheWholeMap)
{
    UserDefaults defaults { QString() };
    // No recognizer is given, since saving and loading do not analyse.
    CaptureMetadataStore store(defaults, nullptr);
    // An absent key loads as an empty map.
    EXPECT_TRUE(store.load().isEmpty());
    const QMap<QString, CaptureMetadata> map { { "/c/a.png", record({ "A", "b" }, { "Code" }, "one\ntwo") },
        { "/c/b.png", record({}, {}, "") } };
    store.save(map);
    const auto stored = defaults.data(CaptureMetadataStore::key);
    ASSERT_TRUE(stored.has_value());
    const QJsonObject object = QJsonDocument::fromJson(*stored).object();
    EXPECT_EQ(object.value("/c/a.png").toObject().value("recognizedText").toString(), QStringLiteral("one\ntwo"));
    // Even an empty record writes all three fields, which QJsonObject lists in sorted key order.
    EXPECT_EQ(object.value("/c/b.png").toObject().keys(),
        QStringList({ "labels", "recognizedText", "suggestedLabels" }));
    // A second store over the same defaults reads back an equal map, so the saved value alone
    // carries the data.
    EXPECT_EQ(CaptureMetadataStore(defaults, nullptr).load(), map);
}

TEST(CaptureMetadataStore, aMalformedRecordIsSkippedAndTheOthersKept)
{
    UserDefaults defaults { QString() };
    // Only the first record is well formed. The others lack the text, hold a number as a label,
    // have null text, or are not an object.
    defaults.setData(CaptureMetadataStore::key,
        json(R"({"/c/good.png": {"labels": ["Work"], "suggestedLabels": [], "recognizedText": "hello"},
                 "/c/no-text.png": {"labels": [], "suggestedLabels": []},
                 "/c/wrong-type.png": {"labels": [1], "suggestedLabels": [], "recognizedText": ""},
                 "/c/null-text.png": {"labels": [], "suggestedLabels": [], "recognizedText": null},
                 "/c/not-an-object.png": "text"})"));
    CaptureMetadataStore store(defaults, nullptr);
    const QMap<QString, CaptureMetadata> map = store.load();
    // Each malformed record is dropped on its own without losing the valid one.
    EXPECT_EQ(map.keys(), QStringList({ "/c/good.png" }));
    EXPECT_EQ(map.value("/c/good.png"), record({ "Work" }, {}, "hello"));
}

TEST(CaptureMetadataStore, aStoredValueThatIsNoObjectIsKeptAsideBeforeTheFirstSave)
{
    // Whatever its kind: a hand-edited file or an older version may have stored anything under the key.
    const char* damagedValues[] = {
        R"({"data": "bm90IGpzb24gYXQgYWxs"})", // data, "not json at all"
        R"({"data": "WyJhbiIsICJhcnJheSJd"})", // data, ["an", "array"]
        R"("{\"/c/old.png\": {\"labels\": [], \"suggestedLabels\": [], \"recognizedText\": \"\"}}")",
        R"({"dictionary": {"/c/old.png": {"dictionary": {"labels": ["Work"]}}}})",
        R"(["/c/old.png"])",
        R"(7)",
        R"({"double": 2.5})",
        R"(true)",
    };
    // Each case writes its value to a defaults file in its own temporary directory, so no case
    // sees another's state.
    for (const char* damaged : damagedValues) {
        SCOPED_TRACE(damaged);
        QTemporaryDir dir;
        UserDefaults defaults(defaultsFileWith(dir, CaptureMetadataStore::key, damaged));
        const std::optional<QVariant> stored = defaults.object(CaptureMetadataStore::key);
        ASSERT_TRUE(stored.has_value());
        CaptureMetadataStore store(defaults, nullptr);
        // A value of the wrong kind loads as an empty map.
        EXPECT_TRUE(store.load().isEmpty());
        EXPECT_FALSE(defaults.contains(CaptureMetadataStore::damagedKey)) << "nothing is written by loading";
        // The first save copies the original value under damagedKey before overwriting the main
        // key.
        store.save({ { "/c/a.png", record({ "A" }, {}, "") } });
        EXPECT_EQ(defaults.object(CaptureMetadataStore::damagedKey), stored);
        EXPECT_EQ(CaptureMetadataStore(defaults, nullptr).load().keys(), QStringList({ "/c/a.png" }));
        // A later save, even of an empty map, leaves that first copy untouched.
        store.save({});
        EXPECT_EQ(defaults.object(CaptureMetadataStore::damagedKey), stored) << "kept once, never replaced";
    }
}

// Provides a temporary data home for image files and a store wired to a shared fake recognizer
// that each test configures and then inspects.
class CaptureAnalysisTest : public ::testing::Test {
protected:
    // Writes a blank 60 by 40 white PNG. Its pixels do not matter because the fake returns the
    // lines set by the test, while its file name still feeds the suggestions.
    QString writeImage(const QString& name)
    {
        const QString path = home.root() + QLatin1Char('/') + name;
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    CaptureAnalysis analyze(const QString& path)
    {
        // runTask drives the coroutine to completion. An empty optional fails the test and falls
        // back to an empty analysis.
        auto analysis = runTask(store.analyze(QUrl::fromLocalFile(path)));
        EXPECT_TRUE(analysis.has_value());
        return analysis.value_or(CaptureAnalysis {});
    }

    TemporaryDataHome home;
    UserDefaults defaults { QString() };
    std::shared_ptr<FakeTextRecognizer> recognizer = std::make_shared<FakeTextRecognizer>();
    CaptureMetadataStore store { defaults, recognizer };
};

TEST_F(CaptureAnalysisTest, joinsTheLinesAndSuggestsFromTheFileNameAndText)
{
    // The file name gives Receipt and the lines give Travel. The expected list follows table
    // order, not the order in which the matches are found.
    recognizer->setLines({ "Boarding pass", "Gate 12", "Seat 4A" });
    const CaptureAnalysis analysis = analyze(writeImage("invoice.png"));
    EXPECT_EQ(analysis.text, QStringLiteral("Boarding pass\nGate 12\nSeat 4A"));
    EXPECT_EQ(analysis.suggestions, QStringList({ "Receipt", "Travel" }));
    // Exactly one recognition call, made with a minimum text height of 0.008.
    ASSERT_EQ(recognizer->options().size(), 1);
    EXPECT_EQ(recognizer->options().first().minimumTextHeight, 0.008);
}

TEST_F(CaptureAnalysisTest, noTextStillSuggestsFromTheName)
{
    recognizer->setLines({});
    const CaptureAnalysis analysis = analyze(writeImage("invoice.png"));
    // With no recognized text, the name still yields Receipt.
    EXPECT_EQ(analysis, (CaptureAnalysis { "", { "Receipt" } }));
}

TEST_F(CaptureAnalysisTest, anUnreadableImageOrAFailedRecognitionGivesNothing)
{
    recognizer->setLines({ "Invoice" });
    const QString notAnImage = home.root() + QStringLiteral("/invoice.png");
    QFile file(notAnImage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();
    // Non-image bytes and a missing file both give an empty analysis.
    EXPECT_EQ(analyze(notAnImage), CaptureAnalysis {});
    EXPECT_EQ(analyze(home.root() + QStringLiteral("/missing-invoice.png")), CaptureAnalysis {});
    // The recognizer was never called, so decoding fails before any recognition.
    EXPECT_EQ(recognizer->callCount(), 0);

    // A recognizer failure also ends in an empty analysis rather than an error.
    recognizer->setFailure(QStringLiteral("engine gone"));
    EXPECT_EQ(analyze(writeImage("receipt.png")), CaptureAnalysis {});
}

// A repeated capture adds a capture every second or so; each analysis decodes a full image and runs an
// engine, so only a few run at once and the rest wait with their paths alone.
TEST_F(CaptureAnalysisTest, aBurstOfCapturesIsAnalysedAFewAtATimeAndEveryOneGetsItsResult)
{
    // The handler echoes the image width so that each result can be matched to its file: image i
    // is 100 + i pixels wide.
    recognizer->setHandler([](const QImage& image, const TextRecognitionOptions&) -> TextRecognitionResult {
        return QList<RecognizedLine> { FakeTextRecognizer::line(QString::number(image.width())) };
    });
    // Holding keeps every started call pending, so running analyses pile up at the limit.
    recognizer->hold();
    QList<CaptureAnalysis> results(6);
    int finished = 0;
    // Each analysis runs in its own coroutine that is started and never awaited. It stores its
    // result by index and counts itself in finished.
    auto analyzeInto = [&](QString path, qsizetype index) -> QCoro::Task<> {
        QCoro::Task<CaptureAnalysis> analysis = store.analyze(QUrl::fromLocalFile(path));
        results[index] = co_await analysis;
        ++finished;
    };
    for (qsizetype i = 0; i < results.size(); ++i) {
        const QString path = home.root() + QStringLiteral("/burst-%1.png").arg(i);
        QImage image(100 + int(i), 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        ASSERT_TRUE(image.save(path, "PNG"));
        analyzeInto(path, i);
    }
    constexpr int atOnce = CaptureMetadataStore::analysesAtOnce;
    // Exactly analysesAtOnce calls start. Waiting 200 ms with no further call shows that the rest
    // are queued.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recognizer->callCount() == atOnce; }, 5000));
    EXPECT_FALSE(QTest::qWaitFor([&] { return recognizer->callCount() > atOnce; }, 200));

    // Releasing lets the held calls finish and the queued ones start. All six complete, and result
    // i reads 100 + i, so the queue keeps each path with its own caller.
    recognizer->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 6; }, 5000));
    EXPECT_EQ(recognizer->callCount(), 6);
    for (qsizetype i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i].text, QString::number(100 + i));
}

// The whole road with the real recogniser: the demonstration card read back as text.
TEST(CaptureAnalysisWithTesseract, readsTheDemonstrationCard)
{
    TemporaryDataHome home;
    UserDefaults defaults { QString() };
    AppSettings settings { defaults };
    FakeCaptureEnvironment captureFakes;
    // The capture service builds the demonstration image from the fixture's capture environment
    // and overlays.
    const auto demo
        = CaptureService(settings, captureFakes.environment(), captureFakes.overlays).makeDemoCapture();
    ASSERT_TRUE(demo.has_value());
    CaptureMetadataStore store(defaults, std::make_shared<TesseractTextRecognizer>());
    // The real engine is allowed up to 60 seconds.
    const auto analysis = runTask(store.analyze(*demo), std::chrono::seconds(60));
    ASSERT_TRUE(analysis.has_value());
    // The expected text keeps the repeated "Save changes" line, and the only suggestion is
    // Shopping.
    EXPECT_EQ(analysis->text,
        QStringLiteral("Checkout settings\nPublishing\nChoose what happens after a successful checkout.\n"
                       "Save changes\nSave changes"));
    EXPECT_EQ(analysis->suggestions, QStringList({ "Shopping" }));
}
