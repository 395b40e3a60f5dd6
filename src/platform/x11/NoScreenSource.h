#pragma once

#include "platform/x11/ScreenSource.h"

namespace glimplet {

// The screens of a program that runs without an X server: nothing to list and nothing to read.
class NoScreenSource final : public ScreenSource {
public:
    QCoro::Task<ScreenResult<ShareableContent>> shareableContent() override
    {
        co_return std::unexpected(error());
    }
    std::vector<OnScreenWindowEntry> onScreenWindowList() override { return {}; }
    QCoro::Task<ScreenResult<QImage>> captureImage(ContentFilter, ScreenshotConfiguration) override
    {
        co_return std::unexpected(error());
    }
    QCoro::Task<> waitForHiddenWindows() override { co_return; }

private:
    static ScreenError error()
    {
        return { QStringLiteral("Glimplet can read the screen only on an X11 desktop.") };
    }
};

} // namespace glimplet
