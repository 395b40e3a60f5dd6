/*
 * Finds regions of a screenshot to cover. `detect` runs `detectRedactionRegions` on a thread pool.
 * That method either makes one pass with `detectRedactionRegionsInImage` or cuts the image into
 * RedactionTiling tiles, scans each cut, maps the regions back to whole-image units and keeps only
 * those whose centre lies in the tile's own cell. A pass takes faces from the face engine, then
 * lines from the text engine. Each non-empty line adds a box for the whole line, boxes for pattern
 * matches, phone numbers not already covered and person names. An engine failure or a stop request
 * ends the scan with an error, and partial regions are dropped.
 */
#include "editor/model/redaction/RedactionDetector.h"

#include "editor/model/redaction/RedactionTextRules.h"
#include "editor/model/redaction/RedactionTiling.h"
#include "platform/language/PhoneNumberFinder.h"
#include "platform/vision/CascadeFaceDetector.h"
#include "platform/vision/TesseractTextRecognizer.h"

#include <QCoroFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <memory>

namespace glimplet {

namespace {

const QRectF kUnitSquare(0, 0, 1, 1);

RedactionDetectionError cancelled()
{
    return { RedactionDetectionError::Kind::cancelled, QStringLiteral("The scan was cancelled.") };
}

RedactionDetectionError engineFailed(const QString& message)
{
    return { RedactionDetectionError::Kind::engineFailed, message };
}

// A box grown by `margin` on every side and kept inside the unit square.
QRectF grown(const QRectF& unitBox, double margin)
{
    // With margin 0.025, a box at x 0.98 and width 0.02 grows to x 0.955, reaching 1.025 on the
    // right; the intersection cuts it back to width 0.045.
    return unitBox.adjusted(-margin, -margin, margin, margin).intersected(kUnitSquare);
}

QRectF unitBox(const QRectF& pixelBox, QSizeF imageSize)
{
    // Each pixel coordinate is divided by the matching side: a box at x 100, width 50, in an image
    // 1000 wide becomes x 0.1, width 0.05.
    return QRectF(pixelBox.x() / imageSize.width(), pixelBox.y() / imageSize.height(),
        pixelBox.width() / imageSize.width(), pixelBox.height() / imageSize.height());
}

// Face boxes come with their origin at the bottom left.
QRectF unitBoxOfFace(const QRectF& box)
{
    // Face boxes are already in unit units, so only y flips: y 0.7 with height 0.2 has its top
    // edge at 0.9 measured upward, which becomes y 0.1 measured down.
    return QRectF(box.left(), 1.0 - box.bottom(), box.width(), box.height());
}

RedactionRegion region(RedactionCategory category, const QRectF& rect)
{
    RedactionRegion made;
    made.category = category;
    made.rect = rect;
    return made;
}

// A region over the glyphs of text[range] in the line, when the recogniser has glyphs there.
void appendRangeRegion(const RecognizedLine& line, qsizetype start, qsizetype length, QSizeF imageSize,
    RedactionCategory category, QList<RedactionRegion>& regions)
{
    // The box comes in pixels of the scanned image, so it is converted to unit units before the
    // margin is added.
    const std::optional<QRectF> box = line.boxForRange(start, length);
    if (box)
        regions.append(region(category, grown(unitBox(*box, imageSize), RedactionDetector::kMatchMargin)));
}

bool overlaps(qsizetype startA, qsizetype lengthA, qsizetype startB, qsizetype lengthB)
{
    // Ranges are half-open: [3,5) and [5,8) only touch, since 5 < 5 fails, so they do not overlap.
    return startA < startB + lengthB && startB < startA + lengthA;
}

void appendLineRegions(const RedactionDetector::Engines& engines, const RecognizedLine& line,
    QSizeF imageSize, QList<RedactionRegion>& regions)
{
    // Every line gets its whole-line box first, whatever it contains; match, phone and name boxes
    // are added on top of it with a slightly larger margin.
    regions.append(
        region(RedactionCategory::text, grown(unitBox(line.box, imageSize), RedactionDetector::kLineMargin)));

    const QList<RedactionTextRules::Match> matches = RedactionTextRules::matches(line.text);
    for (const RedactionTextRules::Match& match : matches)
        appendRangeRegion(line, match.start, match.length, imageSize, match.category, regions);

    // The pattern splits a phone number written with typographic dashes or similar separators into
    // short plain numbers; a number the phone library recognises there is covered as one personal
    // number all the same.
    if (engines.findPhoneNumbers) {
        for (const TextRange& phone : engines.findPhoneNumbers(line.text)) {
            // Only `personalNumber` matches suppress a phone range. A phone at start 0, length 12,
            // that overlaps a plain `number` match at start 4, length 3, still gets its own
            // region.
            const bool alreadyPersonal = std::any_of(matches.begin(), matches.end(), [&](const auto& match) {
                return match.category == RedactionCategory::personalNumber
                    && overlaps(match.start, match.length, phone.start, phone.length);
            });
            if (!alreadyPersonal)
                appendRangeRegion(
                    line, phone.start, phone.length, imageSize, RedactionCategory::personalNumber, regions);
        }
    }

    // Each engine is optional; an empty std::function skips that step entirely.
    if (engines.tagNames) {
        for (const NameToken& token : engines.tagNames(line.text))
            collectPersonNameRegions(token, line, imageSize, regions);
    }
}

} // namespace

void collectPersonNameRegions(
    const NameToken& token, const RecognizedLine& line, QSizeF imageSize, QList<RedactionRegion>& regions)
{
    // A token not tagged as a personal name adds nothing.
    if (token.personalName)
        appendRangeRegion(
            line, token.range.start, token.range.length, imageSize, RedactionCategory::personal, regions);
}

RedactionDetector::Engines RedactionDetector::systemEngines()
{
    // Shared pointers to const let every copy of Engines, one per `detect` call, use the same
    // tagger and phone finder.
    const auto tagger = std::make_shared<const PersonNameTagger>();
    const auto phones = std::make_shared<const PhoneNumberFinder>();
    return {
        .detectFaces = [](const QImage& image) { return CascadeFaceDetector::detectNow(image); },
        .recognizeText = [](const QImage& image) { return TesseractTextRecognizer::recognizeNow(image); },
        .tagNames = [tagger](const QString& text) { return tagger->tagWords(text); },
        .findPhoneNumbers = [phones](const QString& text) { return phones->find(text); },
        .threadPool = &TesseractTextRecognizer::threadPool(),
    };
}

RedactionDetector::RedactionDetector(Engines engines)
    : m_engines(std::move(engines))
{ }

RedactionDetectionResult RedactionDetector::detectRedactionRegionsInImage(
    const QImage& image, std::stop_token stop) const
{
    // Checked before any engine runs, so a scan already stopped does no work.
    if (stop.stop_requested())
        return std::unexpected(cancelled());
    QList<RedactionRegion> regions;

    if (m_engines.detectFaces) {
        const FaceDetectionResult faces = m_engines.detectFaces(image);
        // A face failure ends the pass at once; nothing found so far is returned.
        if (!faces)
            return std::unexpected(engineFailed(faces.error().message));
        for (const DetectedFace& face : *faces)
            regions.append(
                region(RedactionCategory::face, grown(unitBoxOfFace(face.boundingBox), kFaceMargin)));
        if (stop.stop_requested())
            return std::unexpected(cancelled());
    }

    if (m_engines.recognizeText) {
        const TextRecognitionResult lines = m_engines.recognizeText(image);
        if (!lines)
            return std::unexpected(engineFailed(lines.error().message));
        // Checked after recognition, the costly step, and before any line is processed.
        if (stop.stop_requested())
            return std::unexpected(cancelled());
        const QSizeF imageSize = image.size();
        for (const RecognizedLine& line : *lines) {
            // A line without text has nothing to cover, not even its box.
            if (!line.text.isEmpty())
                appendLineRegions(m_engines, line, imageSize, regions);
        }
    }
    // Regions come out in the order found: faces first, then, line by line, each line's box
    // followed by its match, phone and name boxes.
    return regions;
}

RedactionDetectionResult RedactionDetector::detectRedactionRegions(
    const QImage& image, std::stop_token stop) const
{
    if (!RedactionTiling::needsTiles(image.size())) {
        // The pass does not check the token after its line loop, so this check catches a stop
        // requested while lines were being processed.
        RedactionDetectionResult whole = detectRedactionRegionsInImage(image, stop);
        if (whole && stop.stop_requested())
            return std::unexpected(cancelled());
        return whole;
    }

    // Held as doubles so the divisions below are not integer divisions.
    const double width = image.width();
    const double height = image.height();
    QList<RedactionRegion> kept;
    for (const RedactionTile& tile : RedactionTiling::tiles(image.size())) {
        if (stop.stop_requested())
            return std::unexpected(cancelled());
        const QImage cut = image.copy(tile.cut);
        if (cut.isNull())
            return std::unexpected(RedactionDetectionError { RedactionDetectionError::Kind::unreadableTile,
                QStringLiteral("A part of the screenshot could not be read.") });
        RedactionDetectionResult found = detectRedactionRegionsInImage(cut, stop);
        // The first failing tile ends the whole scan; regions kept from earlier tiles are dropped.
        if (!found)
            return found;
        const QRectF g = tile.cut;
        for (RedactionRegion& region : *found) {
            // Region units are relative to the cut, so they are scaled to the cut's size and
            // offset by its corner: in a cut at x 1920, width 1080, a region at x 0.5 lands at
            // pixel 2460.
            const QRectF pixels(g.x() + region.rect.x() * g.width(), g.y() + region.rect.y() * g.height(),
                region.rect.width() * g.width(), region.rect.height() * g.height());
            // Cells partition the image, so a centre lies in exactly one cell. A box seen whole in
            // two overlapping cuts is therefore kept only once, by the cell holding its centre.
            if (!RedactionTiling::cellOwns(tile.cell, pixels))
                continue;
            // Divided by the whole image's sides, so kept regions are in its unit square.
            region.rect = QRectF(
                pixels.x() / width, pixels.y() / height, pixels.width() / width, pixels.height() / height);
            kept.append(std::move(region));
        }
    }
    // A stop requested during the last tile still cancels instead of returning the regions.
    if (stop.stop_requested())
        return std::unexpected(cancelled());
    return kept;
}

// The image and the stop token are moved into the worker. With no pool in the engines, Qt's global
// pool is used.
QCoro::Task<RedactionDetectionResult> RedactionDetector::detect(QImage image, std::stop_token stop) const
{
    // The worker holds its own copy of the engines: this detector may be gone before the scan ends.
    QThreadPool* pool = m_engines.threadPool ? m_engines.threadPool : QThreadPool::globalInstance();
    // g++ 12 destroys temporaries inside a co_await expression twice, so the future is a named local.
    QFuture<RedactionDetectionResult> scan
        = QtConcurrent::run(pool, [detector = *this, image = std::move(image), stop = std::move(stop)] {
              return detector.detectRedactionRegions(image, stop);
          });
    co_return co_await scan;
}

} // namespace glimplet
