#pragma once

#include "editor/window/ocr/OCRTextRecognitionError.h"
#include "editor/window/ocr/TextAnalysis.h"

#include <QCoroTask>
#include <QImage>
#include <expected>
#include <memory>

namespace glimplet {

class TextRecognizer;

// Reads the text of a screenshot on this computer through the program's recogniser (its languages are the
// user's, as far as their models are installed) and turns the result into plain text. Holds nothing
// between calls; any number of recognitions may run at once.
class TextRecognitionService {
public:
    // Callers keep an analysis behind a pointer: the overlay tells a new analysis from the one it shows by
    // its address.
    using Analysis = std::shared_ptr<const TextAnalysis>;

    explicit TextRecognitionService(TextRecognizer& recognizer)
        : m_recognizer(recognizer)
    { }

    // Reads `image` away from the calling thread and resumes on it. Fails with `unavailable` when the
    // recogniser has no model, or with the recogniser's own message. An image without text is a success
    // with no lines.
    QCoro::Task<std::expected<TextAnalysis, OCRTextRecognitionError>> recognizeText(QImage image) const;

    // The analysis's text with whitespace and line breaks trimmed at both ends (line breaks between lines
    // stay); `noText` when nothing is left.
    static std::expected<QString, OCRTextRecognitionError> recognizedTranscript(const TextAnalysis& analysis);

private:
    TextRecognizer& m_recognizer;
};

} // namespace glimplet
