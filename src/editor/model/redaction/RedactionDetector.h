#pragma once

#include "editor/model/RedactionRegion.h"
#include "platform/language/PersonNameTagger.h"
#include "platform/language/TextRange.h"
#include "platform/vision/DetectedFace.h"
#include "platform/vision/RecognizedText.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <expected>
#include <functional>
#include <stop_token>

class QThreadPool;

namespace glimplet {

struct RedactionDetectionError {
    enum class Kind {
        cancelled, // the scan was asked to stop
        unreadableTile, // a piece of the image could not be cut out
        engineFailed, // face detection or text recognition failed
    };
    Kind kind = Kind::engineFailed;
    QString message;
    friend bool operator==(const RedactionDetectionError&, const RedactionDetectionError&) = default;
};

// The proposed covers in the order found, or why there are none: a scan that fails or is cancelled
// returns no partial list.
using RedactionDetectionResult = std::expected<QList<RedactionRegion>, RedactionDetectionError>;

// Proposes redaction covers for a screenshot: faces, whole lines of text, e-mail and web addresses,
// numbers, phone numbers and person names. Every region has a new id, is enabled, and lies in the unit
// square of the scanned image (origin top left, y downward). It never proposes manual covers.
class RedactionDetector {
public:
    // The engines a scan uses. Each is called on the scanning thread, possibly on several threads at once.
    struct Engines {
        std::function<FaceDetectionResult(const QImage&)> detectFaces;
        std::function<TextRecognitionResult(const QImage&)> recognizeText;
        std::function<QList<NameToken>(const QString&)> tagNames;
        std::function<QList<TextRange>(const QString&)> findPhoneNumbers;
        // Where `detect` runs the scan; the global pool when null.
        QThreadPool* threadPool = nullptr;
    };

    // OpenCV's face cascades, Tesseract, the bundled name list and libphonenumber for the system's region,
    // run on the text recogniser's threads so that their engines are reused.
    static Engines systemEngines();

    explicit RedactionDetector(Engines engines);

    // The whole scan on the calling thread. Images up to 2304 pixels on both sides get one pass; larger
    // ones are scanned in tiles (see RedactionTiling). The stop token is checked before every tile and
    // between the steps of each pass; once it is set the scan ends with `cancelled` and returns nothing.
    RedactionDetectionResult detectRedactionRegions(const QImage& image, std::stop_token stop = {}) const;

    // One pass over one image (the whole screenshot or one cut of it).
    RedactionDetectionResult detectRedactionRegionsInImage(
        const QImage& image, std::stop_token stop = {}) const;

    // The whole scan away from the calling thread; the task resumes on the caller's thread.
    QCoro::Task<RedactionDetectionResult> detect(QImage image, std::stop_token stop = {}) const;

    // Growth of a box on every side, in units of the scanned image.
    static constexpr double kFaceMargin = 0.025;
    static constexpr double kLineMargin = 0.004;
    static constexpr double kMatchMargin = 0.006;

private:
    Engines m_engines;
};

// The name step for one token of a line: a token tagged as a person's name adds one `personal` region over
// the glyphs of its range (none when the recogniser has no glyphs there); any other token adds nothing.
void collectPersonNameRegions(
    const NameToken& token, const RecognizedLine& line, QSizeF imageSize, QList<RedactionRegion>& regions);

} // namespace glimplet
