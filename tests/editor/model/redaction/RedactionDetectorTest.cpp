/*
 * Tests redaction detection in three parts: the tiling that splits large images into overlapping
 * cuts, the text rules that classify addresses and numbers, and RedactionDetector. The detector
 * runs injected face and text engines over an image and turns their boxes into grown unit-square
 * regions. Fake engines return fixed faces and recognised lines built glyph by glyph at 10 px per
 * character, so every expected rectangle can be worked out from character positions. TiledScene
 * plays the engines for a 5000 × 3000 scan to check which cell keeps a face, and how cancellation
 * and failure end a scan between cells. The last test drives the coroutine entry point to check
 * which thread scans and which resumes.
 */
#include "editor/model/redaction/RedactionDetector.h"

#include "editor/model/redaction/RedactionTextRules.h"
#include "editor/model/redaction/RedactionTiling.h"
#include "support/QtPrinters.h"
#include "support/RunTask.h"

#include <QSet>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <semaphore>

using namespace glimplet;

namespace {

// A recognised line whose every character is a glyph 10 px wide and 16 px high, starting at `origin`.
RecognizedLine lineAt(const QString& text, QPointF origin)
{
    RecognizedLine line;
    line.text = text;
    line.confidence = 1;
    // index counts characters of the whole line, spaces included, so character i starts at
    // origin.x + 10 × i and text offsets map straight to pixels. For example, character 6 of a
    // line at x = 20 starts at 80.
    qsizetype index = 0;
    for (const QString& wordText : text.split(QLatin1Char(' '))) {
        RecognizedWord word;
        word.text = wordText;
        word.confidence = 1;
        for (QChar c : wordText) {
            word.glyphs.append({ QString(c), QRectF(origin.x() + 10.0 * index, origin.y(), 10, 16) });
            ++index;
        }
        word.box = word.glyphs.isEmpty() ? QRectF() : word.glyphs.front().box.united(word.glyphs.back().box);
        // The first word starts the line box instead of being united with the default rectangle.
        line.box = line.words.isEmpty() ? word.box : line.box.united(word.box);
        line.words.append(word);
        ++index; // the space
    }
    return line;
}

// The unit rectangle of pixels in an image of `size`, grown by `margin` and kept in the unit square.
QRectF expectedRect(const QRectF& pixels, QSizeF size, double margin)
{
    // For example, pixels (80, 100, 50, 16) in a 1000 × 500 image give (0.08, 0.2, 0.05, 0.032)
    // before growing.
    const QRectF unit(pixels.x() / size.width(), pixels.y() / size.height(), pixels.width() / size.width(),
        pixels.height() / size.height());
    // The same unit margin is added on every side, then the result is clipped, so a box at an
    // image edge grows only inward.
    return unit.adjusted(-margin, -margin, margin, margin).intersected(QRectF(0, 0, 1, 1));
}

void expectNear(const QRectF& actual, const QRectF& expected)
{
    // The tolerance absorbs floating error from the pixel-to-unit divisions, which exact equality
    // would trip over.
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

QList<RedactionCategory> categories(const QList<RedactionRegion>& regions)
{
    QList<RedactionCategory> made;
    for (const RedactionRegion& region : regions)
        made.append(region.category);
    return made;
}

// Engines that return the same faces and lines for any image they get; the name tagger and the
// phone finder are left empty.
RedactionDetector::Engines fakeEngines(QList<DetectedFace> faces, QList<RecognizedLine> lines)
{
    return {
        .detectFaces = [faces](const QImage&) -> FaceDetectionResult { return faces; },
        .recognizeText = [lines](const QImage&) -> TextRecognitionResult { return lines; },
        .tagNames = {},
        .findPhoneNumbers = {},
    };
}

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(RedactionTiling, scansImagesAbove2304PixelsInOverlappingCells)
{
    struct Case {
        QSize size;
        QList<RedactionTile> tiles;
    };
    // Images up to 2304 px on both sides are scanned whole. Larger ones are cut into 2048 px cells
    // from the top left, with the last cell taking the remainder, and each cut extends its cell by
    // 128 px per side, clipped to the image. For 2305 wide, the second cell is 2048…2305 (257 px)
    // and its cut 1920…2305 (385 px).
    const Case cases[] = {
        { { 2304, 2304 }, {} },
        { { 2305, 100 },
            { { { 0, 0, 2048, 100 }, { 0, 0, 2176, 100 } },
                { { 2048, 0, 257, 100 }, { 1920, 0, 385, 100 } } } },
        { { 5000, 3000 },
            {
                { { 0, 0, 2048, 2048 }, { 0, 0, 2176, 2176 } },
                { { 2048, 0, 2048, 2048 }, { 1920, 0, 2304, 2176 } },
                { { 4096, 0, 904, 2048 }, { 3968, 0, 1032, 2176 } },
                { { 0, 2048, 2048, 952 }, { 0, 1920, 2176, 1080 } },
                { { 2048, 2048, 2048, 952 }, { 1920, 1920, 2304, 1080 } },
                { { 4096, 2048, 904, 952 }, { 3968, 1920, 1032, 1080 } },
            } },
        { { 100, 2400 },
            { { { 0, 0, 100, 2048 }, { 0, 0, 100, 2176 } },
                { { 0, 2048, 100, 352 }, { 0, 1920, 100, 480 } } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
        // Exactly 2304 is not tiled; one pixel more on either side is.
        EXPECT_EQ(RedactionTiling::needsTiles(c.size), !c.tiles.isEmpty());
        if (!c.tiles.isEmpty()) {
            EXPECT_EQ(RedactionTiling::tiles(c.size), c.tiles);
        }
    }
}

TEST(RedactionTiling, aCellOwnsTheBoxesCentredInItsSquareIncludingItsLeftAndTopEdges)
{
    const QRect first(0, 0, 2048, 2048);
    const QRect second(2048, 0, 2048, 2048);
    struct Case {
        QRectF box;
        bool first, second;
    };
    // The box centre decides: 2008 + 40 = 2048 lies on the second cell's left edge and belongs to
    // it, while 2007 + 40 = 2047 belongs to the first. The last centre, (4100, 2050), lies in
    // neither cell.
    const Case cases[] = {
        { { 2008, 100, 80, 80 }, false, true }, // centre exactly on x = 2048
        { { 2007, 100, 80, 80 }, true, false }, { { 0, 0, 10, 10 }, true, false },
        { { 4090, 2040, 20, 20 }, false, false }, // centre below the cells
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RedactionTiling::cellOwns(first, c.box), c.first) << c.box.x();
        EXPECT_EQ(RedactionTiling::cellOwns(second, c.box), c.second) << c.box.x();
    }
}

TEST(RedactionTextRules, classifiesAddressesAndNumbersByTheirText)
{
    struct Case {
        QString text;
        RedactionCategory category;
    };
    // In these cases, addresses and links give personal whatever their letter case. Numbers with
    // five or fewer digits give number and those with six or more give personalNumber, counting
    // digits of any script and ignoring separators such as dashes, colons, dots, spaces and
    // brackets.
    const Case cases[] = {
        { QStringLiteral("jane.doe@example.com"), RedactionCategory::personal },
        { QStringLiteral("WWW.EXAMPLE.ORG/login"), RedactionCategory::personal },
        { QStringLiteral("https://example.org"), RedactionCategory::personal },
        { QStringLiteral("HTTP://10.0.0.1:8080"), RedactionCategory::personal },
        { QStringLiteral("12345"), RedactionCategory::number },
        { QStringLiteral("123456"), RedactionCategory::personalNumber },
        { QStringLiteral("2024-01-15"), RedactionCategory::personalNumber }, // eight digits
        { QStringLiteral("10:30"), RedactionCategory::number },
        { QStringLiteral("1 (650) 253-0000"), RedactionCategory::personalNumber },
        { QStringLiteral("١٢٣٤٥٦"), RedactionCategory::personalNumber }, // Arabic-Indic digits
        { QStringLiteral("12.345"), RedactionCategory::number },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RedactionTextRules::classifyMatch(c.text), c.category) << c.text.toStdString();
}

TEST(RedactionTextRules, thePatternFindsAddressesPhoneRunsAndNumbersIgnoringCase)
{
    // Pins the pattern's length, so any edit to the expression shows up here.
    EXPECT_EQ(RedactionTextRules::pattern().size(), 114);
    struct Case {
        QString text;
        QStringList matched;
        QList<RedactionCategory> categories;
    };
    using enum RedactionCategory;
    const Case cases[] = {
        { QStringLiteral("Ticket 12345 for customer 654321 closed"), { "12345", "654321" },
            { number, personalNumber } },
        { QStringLiteral("Mail Jane.Doe+news@Example.CO.uk now"), { "Jane.Doe+news@Example.CO.uk" },
            { personal } },
        { QStringLiteral("Visit WWW.EXAMPLE.COM/path?q=1 today"), { "WWW.EXAMPLE.COM/path?q=1" },
            { personal } },
        { QStringLiteral("see https://example.org/a."), { "https://example.org/a." }, { personal } },
        // The plus before a number stays outside: no word boundary lies between a space and "+".
        { QStringLiteral("Call +1 (650) 253-0000"), { "1 (650) 253-0000" }, { personalNumber } },
        { QStringLiteral("On 2024-01-15 at 10:30"), { "2024-01-15", "10:30" }, { personalNumber, number } },
        { QStringLiteral("Version 1.2.3 of 4/5"), { "1.2.3", "4/5" }, { number, number } },
        { QStringLiteral("no digits here"), {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QStringList matched;
        QList<RedactionCategory> found;
        // Each match gives an offset, a length and a category. The offsets are cut back out of the
        // text so the expected strings compare directly, in the order the matches came.
        for (const RedactionTextRules::Match& match : RedactionTextRules::matches(c.text)) {
            matched.append(c.text.mid(match.start, match.length));
            found.append(match.category);
        }
        EXPECT_EQ(matched, c.matched);
        EXPECT_EQ(found, c.categories);
    }
}

TEST(RedactionDetector, aPassCoversFacesThenEachLineWithItsMatchesAndNames)
{
    const QSize size(1000, 500);
    const RecognizedLine numbers = lineAt(QStringLiteral("Order 12345 to client 654321"), { 20, 100 });
    const RecognizedLine name = lineAt(QStringLiteral("Signed Anna Berg"), { 20, 200 });
    // Faces are given in unit coordinates with a bottom-left origin; lines are given in pixels of
    // the 1000 × 500 image.
    RedactionDetector::Engines engines
        = fakeEngines({ { QRectF(0.5, 0.6, 0.1, 0.2) }, { QRectF(0.1, 0.1, 0.05, 0.1) } }, { numbers, name });
    // The tagger marks the first six characters as not a name and the two-word name as one; only
    // the name becomes a region.
    engines.tagNames = [](const QString& text) {
        QList<NameToken> tokens;
        const qsizetype at = text.indexOf(QLatin1String("Anna Berg"));
        if (at >= 0)
            tokens = { { { 0, 6 }, false }, { { at, 9 }, true } };
        return tokens;
    };
    const RedactionDetectionResult result
        = RedactionDetector(engines).detectRedactionRegionsInImage(blank(1000, 500));
    ASSERT_TRUE(result.has_value());
    using enum RedactionCategory;
    // Both faces come first. Then, for each line, comes its whole box as text, followed by its
    // pattern matches and then its name tokens.
    ASSERT_EQ(categories(*result), (QList { face, face, text, number, personalNumber, text, personal }));

    const QList<RedactionRegion>& r = *result;
    // Face boxes come with the origin at the bottom left: (0.5, 0.6, 0.1, 0.2) has its top at y = 0.2.
    expectNear(r[0].rect, QRectF(0.475, 0.175, 0.15, 0.25));
    // (0.1, 0.1, 0.05, 0.1) has its top at 1 − 0.1 − 0.1 = 0.8, which is 0.775 after growing.
    expectNear(r[1].rect, QRectF(0.075, 0.775, 0.1, 0.15));
    // Whole lines grow by 0.004, while matches and names grow by 0.006.
    expectNear(r[2].rect, expectedRect(numbers.box, size, 0.004));
    expectNear(r[3].rect, expectedRect(QRectF(80, 100, 50, 16), size, 0.006)); // "12345" at characters 6 … 10
    expectNear(r[4].rect, expectedRect(QRectF(240, 100, 60, 16), size, 0.006)); // "654321" at 22 … 27
    expectNear(r[6].rect, expectedRect(QRectF(90, 200, 90, 16), size, 0.006)); // "Anna Berg" at 7 … 15

    // Every region starts enabled with a non-null id; a set as large as the region list shows that
    // no id repeats.
    QSet<QUuid> ids;
    for (const RedactionRegion& region : r) {
        EXPECT_TRUE(region.enabled);
        EXPECT_FALSE(region.id.isNull());
        ids.insert(region.id);
    }
    EXPECT_EQ(ids.size(), r.size());
}

TEST(RedactionDetector, growsBoxesOnlyWithinTheUnitSquare)
{
    // A face touching the top left corner and a line running to the right edge.
    const RecognizedLine edge = lineAt(QStringLiteral("to the edge"), { 890, 0 });
    const RedactionDetectionResult result
        = RedactionDetector(fakeEngines({ { QRectF(0, 0.8, 0.2, 0.2) } }, { edge }))
              .detectRedactionRegionsInImage(blank(1000, 500));
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->size(), 2);
    // The face (0, 0.8, 0.2, 0.2) has its top at 0, so growing by 0.025 is clipped there, and only
    // the right and bottom edges move, out to 0.225.
    expectNear(result->at(0).rect, QRectF(0, 0, 0.225, 0.225));
    // The line spans x 890…1000 and y 0…16, which is (0.89, 0, 0.11, 0.032). Growing by 0.004
    // moves the left edge to 0.886 and the bottom to 0.036, while the top and right edges are held
    // at 0 and 1.
    expectNear(result->at(1).rect, QRectF(0.886, 0, 0.114, 0.036));
}

TEST(RedactionDetector, skipsLinesWithoutTextAndMatchesWithoutGlyphs)
{
    // A line with a box but no text adds no region at all.
    RecognizedLine empty;
    empty.box = QRectF(0, 0, 100, 20);
    // The recogniser read "12345" but has glyph boxes only for the word before it.
    RecognizedLine noGlyphs = lineAt(QStringLiteral("Code 12345"), { 0, 40 });
    noGlyphs.words[1].glyphs.clear();
    const RedactionDetectionResult result = RedactionDetector(fakeEngines({}, { empty, noGlyphs }))
                                                .detectRedactionRegionsInImage(blank(400, 100));
    ASSERT_TRUE(result.has_value());
    // The second line still gets a text region from its box, but its number has no glyphs to
    // measure, so no number region is made.
    EXPECT_EQ(categories(*result), QList { RedactionCategory::text });
}

TEST(RedactionDetector, coversPhoneNumbersThePatternSplitsAsOnePersonalNumber)
{
    // With en dashes the pattern sees three short numbers; with hyphens one phone-like run.
    const RecognizedLine dashes = lineAt(QStringLiteral("Call 650–253–0000 today"), { 0, 0 });
    const RecognizedLine hyphens = lineAt(QStringLiteral("Call 650-253-0000 today"), { 0, 40 });
    RedactionDetector::Engines engines = fakeEngines({}, { dashes, hyphens });
    // The finder reports characters 5…16 as a phone number in every line it is given.
    engines.findPhoneNumbers = [](const QString&) { return QList<TextRange> { { 5, 12 } }; };
    const RedactionDetectionResult result
        = RedactionDetector(engines).detectRedactionRegionsInImage(blank(400, 100));
    ASSERT_TRUE(result.has_value());
    using enum RedactionCategory;
    // In the dash line, the pattern finds three short numbers and the finder adds one
    // personalNumber over them. In the hyphen line, the pattern's own personalNumber covers the
    // same range, and only one region results.
    EXPECT_EQ(
        categories(*result), (QList { text, number, number, number, personalNumber, text, personalNumber }));
    // Characters 5…16 at 10 px each give x = 50 and width 120.
    expectNear(result->at(4).rect, expectedRect(QRectF(50, 0, 120, 16), QSizeF(400, 100), 0.006));
}

TEST(RedactionDetector, collectsOneRegionPerNameTokenAndNoneForOtherWords)
{
    const RecognizedLine line = lineAt(QStringLiteral("from Anna Berg"), { 0, 0 });
    QList<RedactionRegion> regions;
    // A token not marked as a name adds nothing. The function appends to the list it is given, so
    // regions accumulate across calls.
    collectPersonNameRegions({ { 0, 4 }, false }, line, QSizeF(200, 100), regions);
    EXPECT_TRUE(regions.isEmpty());
    collectPersonNameRegions({ { 5, 9 }, true }, line, QSizeF(200, 100), regions);
    ASSERT_EQ(regions.size(), 1);
    EXPECT_EQ(regions[0].category, RedactionCategory::personal);
    // Characters 5…13 give x = 50 and width 90 in a 200 × 100 image.
    expectNear(regions[0].rect, expectedRect(QRectF(50, 0, 90, 16), QSizeF(200, 100), 0.006));
    // A range the recogniser has no glyphs for adds nothing.
    collectPersonNameRegions({ { 40, 4 }, true }, line, QSizeF(200, 100), regions);
    EXPECT_EQ(regions.size(), 1);
}

TEST(RedactionDetector, anEngineFailureEndsThePassWithNoRegions)
{
    RedactionDetector::Engines faces = fakeEngines({}, { lineAt(QStringLiteral("text"), {}) });
    faces.detectFaces = [](const QImage&) -> FaceDetectionResult {
        return std::unexpected(FaceDetectionError { QStringLiteral("no cascades") });
    };
    RedactionDetector::Engines text = fakeEngines({ { QRectF(0, 0, 0.1, 0.1) } }, {});
    text.recognizeText = [](const QImage&) -> TextRecognitionResult {
        return std::unexpected(TextRecognitionError { QStringLiteral("no model") });
    };
    // Either engine's failure ends detectRedactionRegions with engineFailed and that engine's own
    // message, even though the other engine would have succeeded.
    for (const auto& [engines, message] :
        { std::pair { faces, "no cascades" }, std::pair { text, "no model" } }) {
        const RedactionDetectionResult result
            = RedactionDetector(engines).detectRedactionRegions(blank(100, 100));
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(),
            (RedactionDetectionError {
                RedactionDetectionError::Kind::engineFailed, QString::fromLatin1(message) }));
    }
}

namespace {

// The six cuts of a 5000 × 3000 image, in scan order.
const QList<QRect> kCutsOf5000x3000
    = { { 0, 0, 2176, 2176 }, { 1920, 0, 2304, 2176 }, { 3968, 0, 1032, 2176 }, { 0, 1920, 2176, 1080 },
          { 1920, 1920, 2304, 1080 }, { 3968, 1920, 1032, 1080 } };

// Engines that answer for a tiled 5000 × 3000 scan as real ones would: every call sees the next cut and
// reports the faces (given in image pixels) that lie wholly inside it, in the cut's own coordinates.
struct TiledScene {
    // Faces in image pixels of the whole 5000 × 3000 image.
    QList<QRectF> faces;
    // The size of each image face detection received; its length is also the index of the next
    // call.
    QList<QSize> seen;
    // Called with the zero-based call index before faces are returned, for example to request a
    // stop mid-scan.
    std::function<void(int call)> onFaceCall;
    // Returns a message to fail text recognition for that call, or nothing to let it succeed.
    std::function<std::optional<QString>(int call)> failText;

    // The returned lambdas capture this, so the scene must outlive every use of the engines.
    RedactionDetector::Engines engines()
    {
        return {
            .detectFaces = [this](const QImage& cut) -> FaceDetectionResult {
                const int call = int(seen.size());
                seen.append(cut.size());
                if (onFaceCall)
                    onFaceCall(call);
                // value() gives an empty rectangle past the sixth call, so extra calls find no
                // faces.
                const QRectF g = kCutsOf5000x3000.value(call);
                QList<DetectedFace> found;
                for (const QRectF& face : faces) {
                    // Only faces wholly inside the cut are reported, as an engine bound to the cut
                    // could not see the rest.
                    if (!g.contains(face))
                        continue;
                    const QRectF local = face.translated(-g.topLeft());
                    // Converts to the cut's unit square with a bottom-left origin, the form face
                    // boxes are given in: y = 1 − local bottom / cut height.
                    found.append({ QRectF(local.x() / g.width(), 1.0 - local.bottom() / g.height(),
                        local.width() / g.width(), local.height() / g.height()) });
                }
                return found;
            },
            .recognizeText = [this](const QImage&) -> TextRecognitionResult {
                // Relies on face detection running first for each cut, so the last entry in seen
                // is the current cut.
                const int call = int(seen.size()) - 1;
                if (failText) {
                    if (auto message = failText(call))
                        return std::unexpected(TextRecognitionError { *message });
                }
                return QList<RecognizedLine> {};
            },
            .tagNames = {},
            .findPhoneNumbers = {},
        };
    }
};

} // namespace

TEST(RedactionDetector, aTiledScanPassesEveryCutAndKeepsAFaceOnlyInTheCellHoldingItsCentre)
{
    TiledScene scene;
    // In the overlap of the first two cuts, so both see it whole; its centre (x = 2060) lies in the second
    // cell.
    scene.faces = { QRectF(2020, 500, 80, 80) };
    const RedactionDetectionResult result
        = RedactionDetector(scene.engines()).detectRedactionRegions(blank(5000, 3000));
    ASSERT_TRUE(result.has_value());
    QList<QSize> cutSizes;
    for (const QRect& cut : kCutsOf5000x3000)
        cutSizes.append(cut.size());
    // Every cut reaches the engines, in scan order, with the sizes the tiling gives.
    EXPECT_EQ(scene.seen, cutSizes);
    // The first and second cuts both report the face, but only the cell holding its centre keeps
    // it, so one region results.
    ASSERT_EQ(result->size(), 1);
    // Found in the second cut (1920, 0, 2304, 2176), grown by 0.025 of that cut, placed back in the image.
    expectNear(result->front().rect,
        QRectF((2020 - 0.025 * 2304) / 5000, (500 - 0.025 * 2176) / 3000, (80 + 0.05 * 2304) / 5000,
            (80 + 0.05 * 2176) / 3000));
    EXPECT_EQ(result->front().category, RedactionCategory::face);
}

TEST(RedactionDetector, cancellingDuringTheThirdCellReturnsNothingAndScansNoFurtherCell)
{
    TiledScene scene;
    scene.faces = { QRectF(100, 100, 80, 80), QRectF(2500, 100, 80, 80) }; // found in the first two cells
    std::stop_source stop;
    // The stop is requested inside the third face call, after two cells have already found faces.
    scene.onFaceCall = [&](int call) {
        if (call == 2)
            stop.request_stop();
    };
    const RedactionDetectionResult result
        = RedactionDetector(scene.engines()).detectRedactionRegions(blank(5000, 3000), stop.get_token());
    // The faces found before the stop are discarded and the result is cancelled. seen stays at 3,
    // so the fourth cut never reaches the engines.
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, RedactionDetectionError::Kind::cancelled);
    EXPECT_EQ(scene.seen.size(), 3);
}

TEST(RedactionDetector, aFailingCellEndsTheTiledScanWithItsError)
{
    TiledScene scene;
    scene.faces = { QRectF(100, 100, 80, 80) };
    // Text recognition fails on the second cut; the scan ends with that message and never starts
    // the third cut.
    scene.failText
        = [](int call) { return call == 1 ? std::optional(QStringLiteral("engine broke")) : std::nullopt; };
    const RedactionDetectionResult result
        = RedactionDetector(scene.engines()).detectRedactionRegions(blank(5000, 3000));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message, QStringLiteral("engine broke"));
    EXPECT_EQ(scene.seen.size(), 2);
}

TEST(RedactionDetector, anUntiledScanCancelledBetweenItsStepsReturnsNothing)
{
    std::stop_source stop;
    int recognitions = 0;
    RedactionDetector::Engines engines = fakeEngines({ { QRectF(0, 0, 0.1, 0.1) } }, {});
    // Requesting the stop inside face detection exercises the check between the face and text
    // steps of an untiled 800 × 600 scan.
    engines.detectFaces = [&](const QImage&) -> FaceDetectionResult {
        stop.request_stop();
        return QList<DetectedFace> { { QRectF(0, 0, 0.1, 0.1) } };
    };
    engines.recognizeText = [&](const QImage&) -> TextRecognitionResult {
        ++recognitions;
        return QList<RecognizedLine> {};
    };
    const RedactionDetectionResult result
        = RedactionDetector(engines).detectRedactionRegions(blank(800, 600), stop.get_token());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, RedactionDetectionError::Kind::cancelled);
    // Text recognition never ran once the stop was seen.
    EXPECT_EQ(recognitions, 0);
}

TEST(RedactionDetector, scansAwayFromTheCallingThreadAndCancelsFromIt)
{
    QThread* const main = QThread::currentThread();
    // Atomics, because the engine runs on another thread while the test reads and writes these
    // values.
    std::atomic<QThread*> scannedOn = nullptr;
    std::atomic<bool> hold = false;
    std::atomic<int> faceCalls = 0;
    // started signals that a face call is under way, and proceed lets it finish, so the test can
    // request the stop while the first cell is mid-scan.
    std::binary_semaphore started(0);
    std::binary_semaphore proceed(0);
    RedactionDetector::Engines engines = fakeEngines({}, {});
    engines.detectFaces = [&](const QImage&) -> FaceDetectionResult {
        scannedOn = QThread::currentThread();
        ++faceCalls;
        if (hold) {
            started.release();
            proceed.acquire();
        }
        return QList<DetectedFace> { { QRectF(0.4, 0.4, 0.2, 0.2) } };
    };
    const RedactionDetector detector(engines);
    QThread* resumedOn = nullptr;
    // resumedOn records where the coroutine continues after detect returns.
    auto scan = [&](QImage image, std::stop_token stop) -> QCoro::Task<RedactionDetectionResult> {
        auto result = co_await detector.detect(std::move(image), stop);
        resumedOn = QThread::currentThread();
        co_return result;
    };

    // Left alone, the scan ends with its regions back on the calling thread.
    const auto finished = runTask(scan(blank(800, 600), {}), std::chrono::seconds(30));
    // finished wraps the detection result, which itself may hold an error, so both layers are
    // checked.
    ASSERT_TRUE(finished && finished->has_value());
    EXPECT_EQ((*finished)->size(), 1);
    // The engine ran off the calling thread, but the coroutine resumed on it.
    EXPECT_NE(scannedOn.load(), main);
    EXPECT_EQ(resumedOn, main);

    // Cancelled while the first of six cells is being scanned: nothing comes back, no further cell starts.
    hold = true;
    faceCalls = 0;
    std::stop_source stop;
    auto cancelledTask = scan(blank(5000, 3000), stop.get_token());
    // Order matters: wait until the first cell's face call is inside the engine, request the stop,
    // then let that call return. The detector can then see the stop only after the first cell.
    started.acquire();
    stop.request_stop();
    proceed.release();
    const auto cancelled = runTask(std::move(cancelledTask), std::chrono::seconds(30));
    ASSERT_TRUE(cancelled.has_value());
    ASSERT_FALSE(cancelled->has_value());
    EXPECT_EQ(cancelled->error().kind, RedactionDetectionError::Kind::cancelled);
    // Only the first of the six cells reached the face engine.
    EXPECT_EQ(faceCalls.load(), 1);
}
