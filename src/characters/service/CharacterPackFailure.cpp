#include "characters/service/CharacterPackFailure.h"

namespace glimplet {

QString describe(const CharacterServiceError& error)
{
    if (const auto* failure = std::get_if<CharacterPackFailure>(&error))
        return failure->message;
    if (const auto* transport = std::get_if<HttpError>(&error))
        return transport->detail;
    return std::get<JsonError>(error).text();
}

} // namespace glimplet
