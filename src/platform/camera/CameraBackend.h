#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <expected>
#include <functional>
#include <optional>

namespace glimplet {

// One camera the system offers.
struct CameraDevice {
    QString id; // stable while the camera stays connected
    QString description;
    friend bool operator==(const CameraDevice&, const CameraDevice&) = default;
};

// Why a camera could not be set up. An empty message means the camera was found but could not be wired
// into a capture session; otherwise it is the platform's own explanation.
struct CameraSetupFailure {
    QString platformMessage;
};

// The one capture session of a camera user: which cameras exist, access to them, and the frames of the
// running camera. Lives on the main thread and signals there.
class CameraBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The cameras, in the order the system lists them.
    virtual QList<CameraDevice> devices() const = 0;
    virtual std::optional<CameraDevice> defaultDevice() const = 0;
    // Asks for the right to use the camera; `answer` is called later on the main thread, never inside this
    // call.
    virtual void requestAccess(std::function<void(bool granted)> answer) = 0;
    // Wires the camera with this id into the session; called once before the first startRunning.
    virtual std::expected<void, CameraSetupFailure> configure(const QString& deviceId) = 0;
    virtual void startRunning() = 0;
    virtual void stopRunning() = 0;

Q_SIGNALS:
    // Cameras were connected or disconnected.
    void devicesChanged();
    // A frame from the running camera, the way round the camera delivers it (never mirrored).
    void frameArrived(const QImage& frame);
    // The running camera stopped working.
    void failed(const QString& message);
};

} // namespace glimplet
