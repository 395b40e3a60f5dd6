#pragma once

#include <QString>

namespace glimplet {

// Why text recognition gave no text, with the message the user is shown for it.
struct OCRTextRecognitionError {
    enum class Kind {
        unavailable, // no model for the recogniser: none installed, or it would not load
        noText, // the image was read and holds no readable text
        failed, // the recogniser failed on this image; the message is its own
    };

    Kind kind = Kind::failed;
    QString message;

    static OCRTextRecognitionError unavailable()
    {
        return { Kind::unavailable, QStringLiteral("Text recognition is not available on this computer.") };
    }
    static OCRTextRecognitionError noText()
    {
        return { Kind::noText, QStringLiteral("No readable text was found in this screenshot.") };
    }

    const QString& localizedDescription() const { return message; }

    friend bool operator==(const OCRTextRecognitionError&, const OCRTextRecognitionError&) = default;
};

} // namespace glimplet
