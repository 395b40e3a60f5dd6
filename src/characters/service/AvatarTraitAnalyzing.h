#pragma once

#include "characters/service/AvatarCaptureFrame.h"
#include "characters/service/AvatarTraitAnalysisError.h"
#include "characters/service/AvatarTraitProfile.h"

#include <QCoroTask>
#include <QList>
#include <expected>

namespace glimplet {

using AvatarTraitAnalysisResult = std::expected<AvatarTraitProfile, AvatarTraitAnalysisFailure>;

// Reads a person's appearance from photos of them. The character-pack model holds its analyzer through
// this, so tests can answer without a service.
class AvatarTraitAnalyzing {
public:
    virtual ~AvatarTraitAnalyzing() = default;
    virtual QCoro::Task<AvatarTraitAnalysisResult> analyze(QList<AvatarCaptureFrame> frames) = 0;
};

} // namespace glimplet
