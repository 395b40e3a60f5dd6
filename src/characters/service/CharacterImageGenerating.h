#pragma once

#include "characters/service/CharacterGenerationRecords.h"
#include "characters/service/CharacterPackFailure.h"

#include <QCoroTask>
#include <expected>

namespace glimplet {

using CharacterGenerationResult = std::expected<CharacterGenerationOutput, CharacterServiceError>;

// Draws one character image. The character-pack model holds its generator through this, so tests can
// answer without a service.
class CharacterImageGenerating {
public:
    virtual ~CharacterImageGenerating() = default;
    virtual QCoro::Task<CharacterGenerationResult> generate(CharacterGenerationInput input) = 0;
};

} // namespace glimplet
