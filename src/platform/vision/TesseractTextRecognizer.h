#pragma once

#include "platform/vision/TesseractModel.h"
#include "platform/vision/TextRecognizer.h"

class QThreadPool;

namespace glimplet {

// Text recognition with Tesseract, in the languages of its model. Engines are made when needed; one stays
// loaded between recognitions, any more are unloaded when their recognition ends. Without a model that
// loads, every recognition fails as unavailable.
class TesseractTextRecognizer final : public TextRecognizer {
public:
    explicit TesseractTextRecognizer(TesseractModel model = systemModel());

    QCoro::Task<TextRecognitionResult> recognize(QImage image, TextRecognitionOptions options = {}) override;

    const TesseractModel& model() const { return m_model; }

    // Recognises on the calling thread, for callers that already run away from the main thread.
    static TextRecognitionResult recognizeNow(const QImage& image, const TextRecognitionOptions& options = {},
        const TesseractModel& model = systemModel());

    // The user's model (see TesseractModel::forUser), looked up once per process.
    static const TesseractModel& systemModel();

    // How many engines this process has loaded (or tried to), for watching that they are reused.
    static int enginesLoaded();

    // How often this process has handed the memory freed by recognitions back to the system: once
    // recognition has been quiet for half a second, not after every image.
    static int memoryReleases();

    // The threads that `recognize` runs on; a burst of captures queues here instead of spawning engines.
    static QThreadPool& threadPool();

private:
    TesseractModel m_model;
};

} // namespace glimplet
