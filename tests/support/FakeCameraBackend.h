#pragma once

#include "platform/camera/CameraBackend.h"

#include <QTimer>

namespace glimplet {

// A camera session run by the test: its cameras, its answer to the access request, and the frames it
// plays (`play`). Records what the model asked of it.
class FakeCameraBackend final : public CameraBackend {
public:
    QList<CameraDevice> devices() const override { return cameras; }
    std::optional<CameraDevice> defaultDevice() const override { return defaultCamera; }
    void requestAccess(std::function<void(bool granted)> answer) override
    {
        ++accessRequests;
        if (holdAccessAnswer) {
            heldAnswer = std::move(answer);
            return;
        }
        QTimer::singleShot(
            0, this, [answer = std::move(answer), granted = accessGranted] { answer(granted); });
    }
    std::expected<void, CameraSetupFailure> configure(const QString& deviceId) override
    {
        configuredIDs.append(deviceId);
        if (setupFailure)
            return std::unexpected(*setupFailure);
        return {};
    }
    void startRunning() override { ++startCount; }
    void stopRunning() override { ++stopCount; }

    // Delivers one frame as the running camera would.
    void play(const QImage& frame) { Q_EMIT frameArrived(frame); }
    void replug(QList<CameraDevice> now)
    {
        cameras = std::move(now);
        Q_EMIT devicesChanged();
    }

    QList<CameraDevice> cameras { { QStringLiteral("cam-1"), QStringLiteral("Built-in camera") } };
    std::optional<CameraDevice> defaultCamera
        = CameraDevice { QStringLiteral("cam-1"), QStringLiteral("Built-in camera") };
    bool accessGranted = true;
    bool holdAccessAnswer = false;
    std::function<void(bool)> heldAnswer;
    std::optional<CameraSetupFailure> setupFailure;
    int accessRequests = 0;
    QStringList configuredIDs;
    int startCount = 0;
    int stopCount = 0;
};

} // namespace glimplet
