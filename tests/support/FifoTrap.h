#pragma once

#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace glimplet {

// A FIFO that code under test must refuse to open. Opening a FIFO for reading waits for a writer, so code
// that opens it would hang the test; from `grace` on the trap plays the writer, which lets such code go on,
// and remembers that it had to. Destroying the trap removes the FIFO.
class FifoTrap {
public:
    explicit FifoTrap(QString path, std::chrono::milliseconds grace = std::chrono::seconds(3))
        : m_path(std::move(path))
    {
        EXPECT_EQ(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0) << m_path.toStdString();
        m_watch = std::thread([this, grace] {
            std::unique_lock lock(m_mutex);
            auto wait = grace;
            // Keeps letting readers go until the trap is done with, however many got stuck.
            while (!m_done.wait_for(lock, wait, [this] { return m_finished; })) {
                // Succeeds only when a reader is waiting in open().
                const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_readerWasBlocked = true;
                    ::close(fd);
                }
                wait = std::chrono::milliseconds(100);
            }
        });
    }
    ~FifoTrap()
    {
        finish();
        ::unlink(QFile::encodeName(m_path).constData());
    }

    const QString& path() const { return m_path; }
    // Ends the watch; true when some reader had been left waiting on the FIFO until the trap let it go.
    bool readerWasBlocked()
    {
        finish();
        return m_readerWasBlocked;
    }

private:
    void finish()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        if (m_watch.joinable())
            m_watch.join();
    }

    QString m_path;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::atomic<bool> m_readerWasBlocked { false };
    std::thread m_watch;
};

} // namespace glimplet
