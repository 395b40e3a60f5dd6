#include "characters/service/CharacterPackFailure.h"

#include "characters/service/ServiceMessage.h"

namespace glimplet {

QString describe(const CharacterServiceError& error)
{
    // The text may be stored with the library and shown in the window, whatever its source.
    if (const auto* failure = std::get_if<CharacterPackFailure>(&error))
        return ServiceMessages::shortened(failure->message);
    if (const auto* transport = std::get_if<HttpError>(&error))
        return ServiceMessages::shortened(transport->detail);
    return ServiceMessages::shortened(std::get<JsonError>(error).text());
}

} // namespace glimplet
