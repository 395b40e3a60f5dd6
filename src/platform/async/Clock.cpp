#include "platform/async/Clock.h"

namespace glimplet {

// Function-local static: one SystemClock, built on first call, shared by every caller.
Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}

} // namespace glimplet
