#pragma once

#include "platform/vision/TextRecognizer.h"

class QThreadPool;

namespace glimplet {

// Text recognition with Tesseract (English). Each worker thread keeps its own engine, made the first time
// that thread recognises something and released when the pool retires the thread.
class TesseractTextRecognizer final : public TextRecognizer {
public:
    QCoro::Task<TextRecognitionResult> recognize(QImage image, TextRecognitionOptions options = {}) override;

    // Recognises on the calling thread, for callers that already run away from the main thread.
    static TextRecognitionResult recognizeNow(const QImage& image, const TextRecognitionOptions& options = {});

    // The threads that `recognize` runs on; a burst of captures queues here instead of spawning engines.
    static QThreadPool& threadPool();
};

} // namespace glimplet
