#pragma once

#include "platform/x11/ScreenFrame.h"
#include "platform/x11/ScreenSource.h"

namespace glimplet {

// The receiving end of a screen stream. A stream calls it from a thread of its own, one sample at a time;
// an implementation hands the work to its own queue and returns quickly.
class ScreenStreamOutput {
public:
    virtual ~ScreenStreamOutput() = default;

    // Every sample of the stream, in the order taken.
    virtual void streamDidOutput(ScreenFrame frame, ScreenOutputType type) = 0;
    // The stream stopped on its own because of `error`; no sample follows.
    virtual void streamDidStop(const ScreenError& error) = 0;
};

} // namespace glimplet
