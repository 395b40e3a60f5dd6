#pragma once

#include "platform/x11/ScreenStream.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace glimplet {

class X11Connection;
class X11ImageReader;
class X11WindowComposer;

// A screen stream of the X server: a thread of its own reads the area from the root window at the stream's
// pace over a connection of its own (through shared memory where the server offers it), scales it and hands
// it on. A frame whose pixels equal the last one goes out as idle, without an image.
//
// Windows that the filter leaves out are painted over with what lies beneath them, from the window images
// that the Composite extension keeps while the stream runs; the root background under them comes from the
// wallpaper a desktop publishes, else black. Without Composite they stay in the frames.
class X11ScreenStream final : public ScreenStream {
public:
    // A stream of the X server the application runs on; fails when there is none or the display is gone.
    static std::expected<std::unique_ptr<ScreenStream>, ScreenError> create(const ContentFilter& filter,
        const ScreenStreamConfiguration& configuration, ScreenStreamOutput& output);
    static ScreenStreamFactory factory() { return &X11ScreenStream::create; }

    // Stops the thread, waiting for the frame in progress.
    ~X11ScreenStream() override;

    QCoro::Task<std::expected<void, ScreenError>> startCapture() override;
    QCoro::Task<std::expected<void, ScreenError>> stopCapture() override;

    // The part of the root window that is read, in root pixels.
    QRect grabArea() const { return m_grab; }

private:
    X11ScreenStream(std::unique_ptr<X11Connection> x11, QRect grab, ContentFilter filter,
        ScreenStreamConfiguration configuration, ScreenStreamOutput& output);

    void run(std::stop_token stop);
    std::expected<QImage, ScreenError> grab(bool composing);
    bool waitUntil(std::stop_token& stop, std::chrono::steady_clock::time_point when);

    std::unique_ptr<X11Connection> m_x11;
    std::unique_ptr<X11ImageReader> m_reader;
    std::unique_ptr<X11WindowComposer> m_composer;
    const QRect m_grab;
    const ContentFilter m_filter;
    const ScreenStreamConfiguration m_configuration;
    ScreenStreamOutput& m_output;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::jthread m_thread;
};

} // namespace glimplet
