#pragma once

#include "platform/json/Json.h"
#include "platform/net/HttpError.h"

#include <QString>
#include <variant>

namespace glimplet {

// A failure of the character library with the text the user is shown.
struct CharacterPackFailure {
    QString message;
    friend bool operator==(const CharacterPackFailure&, const CharacterPackFailure&) = default;
};

// Why a request to one of the character services failed: the service refused it with a message for the
// user, no response came, or the response could not be read.
using CharacterServiceError = std::variant<CharacterPackFailure, HttpError, JsonError>;

// The text that stands for the error in the log or, for a CharacterPackFailure, in the window.
QString describe(const CharacterServiceError& error);

} // namespace glimplet
