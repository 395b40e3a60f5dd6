#pragma once

#include <QHashFunctions>
#include <QString>
#include <array>
#include <optional>

namespace glimplet {

// The eight shots of a guided camera run, in the order they are taken.
enum class CharacterCaptureStep { neutral, smile, angry, confused, surprised, left, right, relaxed };

inline constexpr std::array kCharacterCaptureSteps { CharacterCaptureStep::neutral,
    CharacterCaptureStep::smile, CharacterCaptureStep::angry, CharacterCaptureStep::confused,
    CharacterCaptureStep::surprised, CharacterCaptureStep::left, CharacterCaptureStep::right,
    CharacterCaptureStep::relaxed };

constexpr int rawValue(CharacterCaptureStep step)
{
    return static_cast<int>(step);
}

// No step for a value outside 0 … 7.
constexpr std::optional<CharacterCaptureStep> captureStepFromRaw(int raw)
{
    if (raw < 0 || raw >= static_cast<int>(kCharacterCaptureSteps.size()))
        return std::nullopt;
    return static_cast<CharacterCaptureStep>(raw);
}

// The step after `step`; nullopt after the last.
constexpr std::optional<CharacterCaptureStep> nextStep(CharacterCaptureStep step)
{
    return captureStepFromRaw(rawValue(step) + 1);
}

inline size_t qHash(CharacterCaptureStep step, size_t seed = 0) noexcept
{
    return ::qHash(rawValue(step), seed);
}

// The sentence that tells the user what the step wants.
QString prompt(CharacterCaptureStep step);

} // namespace glimplet
