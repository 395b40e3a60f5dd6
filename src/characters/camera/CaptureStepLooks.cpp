/*
 * Maps each guided camera step to a fixed title, cue and emoji, held in one table indexed by the
 * step's raw value. The table's rows must therefore follow the enum's order. Each accessor looks
 * up the row and turns it into a QString.
 */
#include "characters/camera/CaptureStepLooks.h"

#include <array>

namespace glimplet {

namespace {

struct Look {
    const char* title;
    const char* cue;
    char32_t emoji;
};

// By raw value.
constexpr std::array<Look, 8> kLooks { {
    { "Straight", "Face forward", U'\U0001F610' },
    { "Smile", "Give us a smile", U'\U0001F60A' },
    { "Angry", "Try an angry expression", U'\U0001F620' },
    { "Confused", "Try a confused expression", U'\U0001F914' },
    { "Surprised", "Look surprised", U'\U0001F632' },
    { "Left side", "Turn slightly to your left", U'\U0001F642' },
    { "Right side", "Turn slightly to your right", U'\U0001F642' },
    { "Relaxed", "Finish with a relaxed look", U'\U0001F60C' },
} };

const Look& look(CharacterCaptureStep step)
{
    // The step's raw value must lie in 0 … 7, the table's eight rows.
    return kLooks[static_cast<size_t>(rawValue(step))];
}

} // namespace

QString captureStepTitle(CharacterCaptureStep step)
{
    return QString::fromLatin1(look(step).title);
}

QString captureStepCue(CharacterCaptureStep step)
{
    return QString::fromLatin1(look(step).cue);
}

QString captureStepEmoji(CharacterCaptureStep step)
{
    const char32_t code = look(step).emoji;
    // The emoji code points lie above U+FFFF, so the one-character string holds two UTF-16 units.
    return QString::fromUcs4(&code, 1);
}

} // namespace glimplet
