#pragma once

#include "platform/vision/RecognizedText.h"

#include <QList>
#include <QSize>
#include <QString>

namespace glimplet {

// What text recognition found in one image: its lines in reading order, each with its words and their
// boxes in the image's pixels.
struct TextAnalysis {
    QSize imageSize;
    QList<RecognizedLine> lines;

    // Every line's text, one line of text per recognised line, untrimmed.
    QString transcript() const;
};

} // namespace glimplet
