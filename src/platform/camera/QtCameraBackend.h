#pragma once

#include "platform/camera/CameraBackend.h"

#include <memory>

class QCamera;
class QMediaCaptureSession;
class QMediaDevices;
class QVideoSink;

namespace glimplet {

// The system's cameras through Qt Multimedia. The desktop has no camera permission prompt, so access is
// always granted here; a camera that refuses to open reports through `failed`. QCamera belongs to the main
// thread and starts asynchronously, so starting and stopping never block it.
class QtCameraBackend final : public CameraBackend {
    Q_OBJECT
public:
    explicit QtCameraBackend(QObject* parent = nullptr);
    ~QtCameraBackend() override;

    QList<CameraDevice> devices() const override;
    std::optional<CameraDevice> defaultDevice() const override;
    void requestAccess(std::function<void(bool granted)> answer) override;
    std::expected<void, CameraSetupFailure> configure(const QString& deviceId) override;
    void startRunning() override;
    void stopRunning() override;

private:
    std::unique_ptr<QMediaDevices> m_mediaDevices;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QVideoSink> m_sink;
    std::unique_ptr<QCamera> m_camera;
};

} // namespace glimplet
