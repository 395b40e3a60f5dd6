#pragma once

#include "platform/json/Json.h"
#include "platform/net/HttpError.h"

#include <QString>
#include <variant>

namespace glimplet {

// A failure of appearance analysis with the text the user is shown.
struct AvatarTraitAnalysisError {
    enum class Kind { service, invalidImage, invalidResponse, serviceUnavailable };

    Kind kind = Kind::serviceUnavailable;
    // The service's own words; only for `service`.
    QString text;

    static AvatarTraitAnalysisError service(QString text) { return { Kind::service, std::move(text) }; }
    static AvatarTraitAnalysisError invalidImage() { return { Kind::invalidImage, {} }; }
    static AvatarTraitAnalysisError invalidResponse() { return { Kind::invalidResponse, {} }; }
    static AvatarTraitAnalysisError serviceUnavailable() { return { Kind::serviceUnavailable, {} }; }

    QString message() const;

    friend bool operator==(const AvatarTraitAnalysisError&, const AvatarTraitAnalysisError&) = default;
};

// Why an analysis gave no traits: the analyzer's own failure, no response at all, or a success reply that
// could not be read.
using AvatarTraitAnalysisFailure = std::variant<AvatarTraitAnalysisError, HttpError, JsonError>;

QString describe(const AvatarTraitAnalysisFailure& failure);

} // namespace glimplet
