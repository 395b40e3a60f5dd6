/*
 * Turns analysis failures into short user-facing text. The analyzer's own errors map to fixed
 * sentences, or to the service's words, and each alternative of the failure variant is routed
 * through ServiceMessages::shortened.
 */
#include "characters/service/AvatarTraitAnalysisError.h"

#include "characters/service/ServiceMessage.h"

namespace glimplet {

QString AvatarTraitAnalysisError::message() const
{
    switch (kind) {
    case Kind::service:
        // The service's wording is passed through unchanged; shortening happens in describe.
        return text;
    case Kind::invalidImage:
        return QStringLiteral("The selected camera frames could not be prepared.");
    case Kind::invalidResponse:
        return QStringLiteral("Avatar matching returned an unexpected result. Please try again.");
    case Kind::serviceUnavailable:
        return QStringLiteral(
            "Avatar matching is temporarily unavailable. Please try again or use Private setup.");
    }
    return {};
}

QString describe(const AvatarTraitAnalysisFailure& failure)
{
    // The alternatives are tested in variant order; JsonError is the only one left, so std::get
    // cannot throw there.
    if (const auto* own = std::get_if<AvatarTraitAnalysisError>(&failure))
        return ServiceMessages::shortened(own->message());
    if (const auto* transport = std::get_if<HttpError>(&failure))
        return ServiceMessages::shortened(transport->detail);
    return ServiceMessages::shortened(std::get<JsonError>(failure).text());
}

} // namespace glimplet
