#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <expected>
#include <optional>

namespace glimplet {

// Boxes are in the pixels of the image that was recognised, origin at the top left.

// One glyph cluster as the recogniser saw it; its text is usually one character.
struct RecognizedGlyph {
    QString text;
    QRectF box;
    friend bool operator==(const RecognizedGlyph&, const RecognizedGlyph&) = default;
};

struct RecognizedWord {
    QString text;
    QRectF box;
    float confidence = 0; // 0 … 1
    QList<RecognizedGlyph> glyphs;
    friend bool operator==(const RecognizedWord&, const RecognizedWord&) = default;
};

// One line of text: its words joined by single spaces.
struct RecognizedLine {
    QString text;
    QRectF box;
    float confidence = 0; // 0 … 1
    QList<RecognizedWord> words;

    // The box around the glyphs of text[start, start + length), or nullopt when the range is empty, lies
    // outside the text or covers only spaces.
    std::optional<QRectF> boxForRange(qsizetype start, qsizetype length) const;

    friend bool operator==(const RecognizedLine&, const RecognizedLine&) = default;
};

struct TextRecognitionOptions {
    // Lines lower than this fraction of the image height are left out; for an image read in bands (see
    // TextBands), of the band height.
    double minimumTextHeight = 0;
};

struct TextRecognitionError {
    enum class Kind {
        failed, // the engine could not read this image
        unavailable, // no model to read with: none installed, or it would not load
    };
    QString message;
    Kind kind = Kind::failed;
    friend bool operator==(const TextRecognitionError&, const TextRecognitionError&) = default;
};

// The lines in reading order: top to bottom, and left to right within a row.
using TextRecognitionResult = std::expected<QList<RecognizedLine>, TextRecognitionError>;

} // namespace glimplet
