/*
 * Implements CameraBackend over Qt Multimedia. The constructor connects device-list changes and
 * the video sink's frames to the backend's signals. configure finds the QCamera for an id and
 * attaches it, with the sink, to the capture session. startRunning and stopRunning only drive that
 * camera and do nothing before configure has succeeded. Each video frame reaches frameArrived as a
 * QImage converted from it.
 */
#include "platform/camera/QtCameraBackend.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

namespace glimplet {

namespace {

CameraDevice toDevice(const QCameraDevice& device)
{
    return { QString::fromUtf8(device.id()), device.description() };
}

} // namespace

QtCameraBackend::QtCameraBackend(QObject* parent)
    : CameraBackend(parent)
    , m_mediaDevices(std::make_unique<QMediaDevices>())
    , m_session(std::make_unique<QMediaCaptureSession>())
    , m_sink(std::make_unique<QVideoSink>())
{
    connect(m_mediaDevices.get(), &QMediaDevices::videoInputsChanged, this, &CameraBackend::devicesChanged);
    connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        const QImage image = frame.toImage();
        // A frame that does not convert to an image is dropped rather than emitted.
        if (!image.isNull())
            Q_EMIT frameArrived(image);
    });
}

// Stops a configured camera before the members that hold the session and the camera are destroyed.
QtCameraBackend::~QtCameraBackend()
{
    if (m_camera)
        m_camera->stop();
}

QList<CameraDevice> QtCameraBackend::devices() const
{
    QList<CameraDevice> found;
    for (const QCameraDevice& device : QMediaDevices::videoInputs())
        found.append(toDevice(device));
    return found;
}

std::optional<CameraDevice> QtCameraBackend::defaultDevice() const
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return std::nullopt;
    return toDevice(device);
}

void QtCameraBackend::requestAccess(std::function<void(bool granted)> answer)
{
    // Access is always granted; the zero-delay single shot keeps the rule that answer runs later
    // on the main thread, never inside this call, and the `this` context drops it if the backend
    // is destroyed first.
    QTimer::singleShot(0, this, [answer = std::move(answer)] { answer(true); });
}

std::expected<void, CameraSetupFailure> QtCameraBackend::configure(const QString& deviceId)
{
    QCameraDevice chosen;
    // If several devices share the id, the last one listed wins.
    for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
        if (QString::fromUtf8(device.id()) == deviceId)
            chosen = device;
    }
    // An unknown or disconnected id returns a failure with an empty message.
    if (chosen.isNull())
        return std::unexpected(CameraSetupFailure {});
    auto camera = std::make_unique<QCamera>(chosen);
    if (camera->error() != QCamera::NoError)
        return std::unexpected(CameraSetupFailure { camera->errorString() });
    // Errors the camera reports later are passed on through failed, with Qt's text.
    connect(camera.get(), &QCamera::errorOccurred, this,
        [this](QCamera::Error, const QString& text) { Q_EMIT failed(text); });
    m_session->setCamera(camera.get());
    m_session->setVideoSink(m_sink.get());
    // The camera moves into m_camera only after the session holds it; any camera from an earlier
    // configure is destroyed by this assignment.
    m_camera = std::move(camera);
    return {};
}

void QtCameraBackend::startRunning()
{
    if (m_camera)
        m_camera->start();
}

void QtCameraBackend::stopRunning()
{
    if (m_camera)
        m_camera->stop();
}

} // namespace glimplet
