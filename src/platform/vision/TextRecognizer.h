#pragma once

#include "platform/vision/RecognizedText.h"

#include <QCoroTask>
#include <QImage>

namespace glimplet {

// Reads the lines of text in an image. The work happens away from the calling thread; the task resumes on
// the caller's thread.
class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;
    virtual QCoro::Task<TextRecognitionResult> recognize(QImage image, TextRecognitionOptions options = {}) = 0;
};

} // namespace glimplet
