/*
 * Adapts the recogniser's coroutine result into a TextAnalysis and maps its errors to
 * OCRTextRecognitionError; a separate static step reduces an analysis to trimmed text or a noText
 * error.
 */
#include "editor/window/ocr/TextRecognitionService.h"

#include "platform/vision/TextRecognizer.h"

namespace glimplet {

QCoro::Task<std::expected<TextAnalysis, OCRTextRecognitionError>> TextRecognitionService::recognizeText(QImage image) const
{
    // Read first, because `image` is moved into the recogniser on the next line.
    const QSize size = image.size();
    // g++ 12 destroys temporaries inside a co_await expression twice, so the task is a named local.
    QCoro::Task<TextRecognitionResult> recognition = m_recognizer.recognize(std::move(image));
    TextRecognitionResult lines = co_await recognition;
    if (!lines) {
        // Only the unavailable kind keeps its own error; every other failure becomes `failed`,
        // carrying the recogniser's message.
        if (lines.error().kind == TextRecognitionError::Kind::unavailable)
            co_return std::unexpected(OCRTextRecognitionError::unavailable());
        co_return std::unexpected(
            OCRTextRecognitionError { OCRTextRecognitionError::Kind::failed, lines.error().message });
    }
    co_return TextAnalysis { size, std::move(*lines) };
}

std::expected<QString, OCRTextRecognitionError> TextRecognitionService::recognizedTranscript(
    const TextAnalysis& analysis)
{
    const QString text = analysis.transcript().trimmed();
    // Reached by an analysis with no lines or with only whitespace.
    if (text.isEmpty())
        return std::unexpected(OCRTextRecognitionError::noText());
    return text;
}

} // namespace glimplet
