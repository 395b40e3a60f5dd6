/*
 * Keeps one running instance per user and lets later launches pass their arguments to it over a
 * local socket. claim prepares an owner-only folder, takes a lock file and binds a socket there.
 * The winner runs a Server thread that accepts connections, checks the peer is the same user,
 * reads one framed argument list and acknowledges it. Received lists wait in a mutex-guarded queue
 * until startDelivering, then are emitted as argumentsReceived on the owner's thread. A launch
 * that loses the claim calls handOver, which connects with retries, sends its arguments and waits
 * for the acknowledgement byte.
 */
#include "app/shell/SingleInstance.h"

#include "platform/log/Log.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace glimplet {

namespace {
// The hand-over is one length-prefixed list of strings, answered by one byte.
constexpr quint32 protocolMagic = 0x474C4D31; // "GLM1"
// The single byte the running instance sends back once the arguments are queued; handOver accepts
// no other.
constexpr char acknowledgement = 'K';
// Cap on the declared body length (1 MiB), checked before a buffer of that size is made.
constexpr quint32 maximumMessageBytes = 1 << 20;
// How long the running instance gives one later launch to send its message.
constexpr std::chrono::milliseconds clientAllowance { 2000 };
// How often a later launch tries again to reach an instance that is not listening yet.
constexpr std::chrono::milliseconds retryInterval { 20 };

using DeadlineClock = std::chrono::steady_clock;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes the descriptor on every way out.
class Descriptor {
public:
    // Takes ownership of fd; -1 means none.
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    { }
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Gives up ownership without closing, as claim does when passing descriptors to Server.
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// The path must leave room for a final zero byte in sun_path, which the zero-initialisation
// supplies. A path exactly as long as sun_path is rejected too.
std::expected<sockaddr_un, QString> socketAddress(const QString& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.size() >= qsizetype(sizeof(address.sun_path)))
        return std::unexpected(QStringLiteral("The socket path %1 is too long.").arg(path));
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return address;
}

// Whether the process at the other end of a connected local socket runs as this user.
bool peerIsThisUser(int fd)
{
    // SO_PEERCRED reports the credentials of the connected process. If they cannot be read, the
    // peer counts as another user.
    ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

// Clamped at 0, so a passed deadline gives poll a zero timeout and an immediate check. A negative
// timeout would make poll wait without limit.
int millisecondsUntil(DeadlineClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - DeadlineClock::now());
    return int(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

bool waitUntilReady(int fd, short events, DeadlineClock::time_point deadline)
{
    pollfd entry { fd, events, 0 };
    while (true) {
        // After EINTR the remaining time is computed afresh, so interruptions do not extend the
        // deadline.
        const int ready = ::poll(&entry, 1, millisecondsUntil(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// The sockets are non-blocking, so each chunk first waits for POLLOUT. A partial write resumes
// where it stopped.
bool sendAll(int fd, const QByteArray& bytes, DeadlineClock::time_point deadline)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (!waitUntilReady(fd, POLLOUT, deadline))
            return false;
        const ssize_t written
            = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (written < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        if (written > 0)
            sent += written;
    }
    return true;
}

// Fails on timeout, on an error, or when the peer closes (recv returns 0) before size bytes
// arrive.
std::optional<QByteArray> receiveExactly(int fd, qsizetype size, DeadlineClock::time_point deadline)
{
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype received = 0;
    while (received < size) {
        if (!waitUntilReady(fd, POLLIN, deadline))
            return std::nullopt;
        const ssize_t read = ::recv(fd, bytes.data() + received, size_t(size - received), 0);
        if (read == 0 || (read < 0 && errno != EINTR && errno != EAGAIN))
            return std::nullopt;
        if (read > 0)
            received += read;
    }
    return bytes;
}

// A 4-byte length comes first, then the magic and the list in QDataStream form, big-endian by
// default. For an empty list the body is the magic plus a 4-byte count, 8 bytes, so the frame is
// 12. The receiver reads the length first, then exactly that many bytes.
QByteArray framed(const QStringList& arguments)
{
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << protocolMagic << arguments;
    QByteArray frame;
    QDataStream header(&frame, QIODevice::WriteOnly);
    header << quint32(message.size());
    return frame + message;
}

// Reads one framed message from a later launch; nothing when it is not one of ours.
std::optional<QStringList> receiveArguments(int fd, DeadlineClock::time_point deadline)
{
    const std::optional<QByteArray> header = receiveExactly(fd, sizeof(quint32), deadline);
    if (!header)
        return std::nullopt;
    quint32 size = 0;
    QDataStream(*header) >> size;
    // Checked before the body buffer is allocated.
    if (size > maximumMessageBytes)
        return std::nullopt;
    const std::optional<QByteArray> message = receiveExactly(fd, qsizetype(size), deadline);
    if (!message)
        return std::nullopt;
    QDataStream in(*message);
    quint32 magic = 0;
    QStringList arguments;
    in >> magic >> arguments;
    // The stream status catches a truncated or malformed list even when the magic matches.
    if (magic != protocolMagic || in.status() != QDataStream::Ok)
        return std::nullopt;
    return arguments;
}
}

// Accepts later launches on a thread of its own and queues what they hand over for the owner's thread.
class SingleInstance::Server {
public:
    // The three descriptors become owned here. The thread starts in the initialiser list, and
    // serve reads the other members, so m_thread must stay declared after them.
    Server(SingleInstance* owner, int listening, int wakeRead, int wakeWrite)
        : m_owner(owner)
        , m_listening(listening)
        , m_wakeRead(wakeRead)
        , m_wakeWrite(wakeWrite)
        , m_thread([this] { serve(); })
    { }

    // One byte on the wake pipe makes serve return at its next poll, and join then waits for it. A
    // client being served at that moment can delay this by up to its allowances.
    ~Server()
    {
        const char stop = 0;
        while (::write(m_wakeWrite.get(), &stop, 1) < 0 && errno == EINTR) { }
        m_thread.join();
    }

    // Until this is called, received arguments only accumulate, so the owner can finish starting
    // up first. Pending lists are posted outside the lock.
    void startDelivering()
    {
        {
            const std::lock_guard guard(m_mutex);
            m_delivering = true;
            if (m_pending.isEmpty())
                return;
        }
        scheduleDelivery();
    }

private:
    void serve()
    {
        while (true) {
            // Blocks with no timeout until a connection or a wake byte arrives.
            pollfd entries[2] = { { m_listening.get(), POLLIN, 0 }, { m_wakeRead.get(), POLLIN, 0 } };
            if (::poll(entries, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                qCWarning(logApp) << "Stopped listening for later launches:" << systemError(errno);
                return;
            }
            // The wake pipe is checked first, so stopping wins even when a connection is waiting
            // too.
            if (entries[1].revents != 0)
                return;
            // The accepted socket is non-blocking, and all its reads and writes go through poll
            // with clientAllowance deadlines. Clients are served one at a time, so a slow one
            // holds the next back by up to that allowance.
            const Descriptor client(
                ::accept4(m_listening.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            // A failed accept is skipped and listening continues.
            if (client.get() < 0)
                continue;
            if (!peerIsThisUser(client.get())) {
                qCWarning(logApp) << "Refused a connection from another user on the instance socket.";
                continue;
            }
            const std::optional<QStringList> arguments
                = receiveArguments(client.get(), DeadlineClock::now() + clientAllowance);
            // A message that times out, exceeds the cap or fails the magic check is dropped
            // without an answer. The sender's handOver then reports failure.
            if (!arguments)
                continue;
            // Queued before the answer: once the later launch has its acknowledgement, the files are ours.
            bool deliver = false;
            {
                const std::lock_guard guard(m_mutex);
                m_pending.append(*arguments);
                deliver = m_delivering;
            }
            if (deliver)
                scheduleDelivery();
            // A failed answer is ignored, since the arguments are already queued.
            sendAll(client.get(), QByteArray(1, acknowledgement), DeadlineClock::now() + clientAllowance);
        }
    }

    void scheduleDelivery()
    {
        // m_owner is the context, so the queued lambda runs on the owner's thread. It swaps the
        // whole queue out under the lock and emits without holding it. When several posts pile up,
        // the later ones find the queue empty and emit nothing, and lists still come out in
        // arrival order.
        QMetaObject::invokeMethod(
            m_owner,
            [this] {
                QList<QStringList> ready;
                {
                    const std::lock_guard guard(m_mutex);
                    ready.swap(m_pending);
                }
                for (const QStringList& arguments : ready)
                    Q_EMIT m_owner->argumentsReceived(arguments);
            },
            Qt::QueuedConnection);
    }

    SingleInstance* m_owner;
    Descriptor m_listening;
    Descriptor m_wakeRead;
    Descriptor m_wakeWrite;
    std::mutex m_mutex;
    QList<QStringList> m_pending;
    // Guarded by m_mutex together with m_pending; startDelivering sets it to true.
    bool m_delivering = false;
    std::thread m_thread;
};

SingleInstance::SingleInstance(QString folder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{ }

SingleInstance::~SingleInstance()
{
    // Resetting the server first stops and joins the thread, so nothing still accepts on the
    // socket when it is removed. m_lock is released only afterwards, by member destruction.
    if (m_server) {
        m_server.reset();
        // Still holding the lock, so the socket is ours to remove.
        ::unlink(QFile::encodeName(socketPath()).constData());
    }
}

QString SingleInstance::defaultFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Prefers the per-user runtime folder when it is set and absolute. Otherwise it uses a folder
    // in the temp folder named with the effective user id, such as glimplet-1000 for user 1000.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
        return QDir(runtime).filePath(QStringLiteral("glimplet"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("glimplet-%1").arg(::geteuid()));
}

QString SingleInstance::socketPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("glimplet.socket"));
}

std::expected<void, QString> SingleInstance::preparePrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // The umask can narrow mkdir's mode further. An existing folder is accepted here and then
    // checked like a new one.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(QStringLiteral("Cannot make %1: %2").arg(folder, systemError(errno)));
    struct stat info { };
    // lstat does not follow links, so a symbolic link in place of the folder fails the directory
    // check.
    if (::lstat(path.constData(), &info) != 0)
        return std::unexpected(QStringLiteral("Cannot check %1: %2").arg(folder, systemError(errno)));
    if (!S_ISDIR(info.st_mode))
        return std::unexpected(QStringLiteral("%1 is not a folder.").arg(folder));
    if (info.st_uid != ::geteuid())
        return std::unexpected(QStringLiteral("%1 belongs to another user.").arg(folder));
    // Any group or other bit fails: a folder with mode 0755 is refused, reported as "mode 755".
    if ((info.st_mode & 077) != 0)
        return std::unexpected(QStringLiteral("%1 is open to other users (mode %2).")
                                   .arg(folder, QString::number(info.st_mode & 0777, 8)));
    return {};
}

std::expected<SingleInstance::Role, QString> SingleInstance::claim()
{
    // A repeated claim by the running owner is answered without touching the folder again.
    if (m_server)
        return Role::running;
    if (auto prepared = preparePrivateFolder(m_folder); !prepared)
        return std::unexpected(prepared.error());
    FileResult<FileLock> lock = FileLock::tryLock(QDir(m_folder).filePath(QStringLiteral("glimplet.lock")));
    // Another process holds the lock, so this launch should hand over.
    if (!lock && lock.error().kind == FileError::Kind::Exists)
        return Role::later;
    if (!lock)
        return std::unexpected(lock.error().message);

    const QString path = socketPath();
    const auto address = socketAddress(path);
    if (!address)
        return std::unexpected(address.error());
    const auto* generic = reinterpret_cast<const sockaddr*>(&*address);

    // Only the holder of the lock gets here, so a socket file is left from a process that died, unless
    // something answers on it: that one is left alone and treated as the running instance.
    {
        // A failure to make the probe socket leaves the file to be treated as stale. A refused or
        // missing socket also falls through to removal. When something does answer, the lock goes
        // out of scope on return and is released.
        const Descriptor probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        // A full backlog (EAGAIN) is a listener too.
        if (probe.get() >= 0
            && (::connect(probe.get(), generic, sizeof(sockaddr_un)) == 0 || errno == EAGAIN))
            return Role::later;
    }
    ::unlink(QFile::encodeName(path).constData());

    Descriptor listening(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // chmod 0600 restricts the socket file itself, on top of the private folder. Backlog 16 lets a
    // burst of launches queue while the thread serves one at a time.
    if (listening.get() < 0 || ::bind(listening.get(), generic, sizeof(sockaddr_un)) != 0
        || ::chmod(QFile::encodeName(path).constData(), 0600) != 0 || ::listen(listening.get(), 16) != 0)
        return std::unexpected(QStringLiteral("Cannot listen on %1: %2").arg(path, systemError(errno)));
    // The server thread polls the read end, and its destructor writes to the other end to stop it.
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0)
        return std::unexpected(QStringLiteral("Cannot listen on %1: %2").arg(path, systemError(errno)));

    // Server takes all three descriptors. m_lock keeps the lock for the life of this object.
    m_server = std::make_unique<Server>(this, listening.release(), wake[0], wake[1]);
    m_lock = std::move(*lock);
    return Role::running;
}

bool SingleInstance::isListening() const
{
    return m_server != nullptr;
}

std::expected<void, QString> SingleInstance::handOver(
    const QStringList& arguments, std::chrono::milliseconds timeout) const
{
    const auto address = socketAddress(socketPath());
    if (!address)
        return std::unexpected(address.error());
    // One deadline covers connecting, sending and the acknowledgement together.
    const DeadlineClock::time_point deadline = DeadlineClock::now() + timeout;
    Descriptor connection;
    while (true) {
        // Non-blocking, so that a full backlog means trying again rather than waiting past the deadline.
        connection.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (connection.get() < 0)
            return std::unexpected(QStringLiteral("Cannot make a socket: %1").arg(systemError(errno)));
        if (::connect(connection.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(sockaddr_un))
            == 0)
            break;
        // Gives up when another 20 ms wait would reach the deadline, so a 1000 ms timeout allows
        // about 50 attempts.
        if (DeadlineClock::now() + retryInterval >= deadline)
            return std::unexpected(QStringLiteral("Glimplet is already running but did not answer."));
        // The next attempt replaces the socket through reset, which closes this one.
        std::this_thread::sleep_for(retryInterval);
    }
    // Whoever listens receives the paths of the user's files and decides whether this launch exits:
    // only a process of this same user may.
    if (!peerIsThisUser(connection.get()))
        return std::unexpected(
            QStringLiteral("The instance socket %1 belongs to another user.").arg(socketPath()));
    // Uses the same frame format receiveArguments reads.
    if (!sendAll(connection.get(), framed(arguments), deadline))
        return std::unexpected(QStringLiteral("Glimplet is already running but did not take the files."));
    const std::optional<QByteArray> answer = receiveExactly(connection.get(), 1, deadline);
    // Success means the running instance has queued the arguments, since it answers only after
    // appending them.
    if (!answer || answer->at(0) != acknowledgement)
        return std::unexpected(QStringLiteral("Glimplet is already running but did not take the files."));
    return {};
}

void SingleInstance::startDelivering()
{
    // Does nothing unless claim made this the running instance.
    if (m_server)
        m_server->startDelivering();
}

} // namespace glimplet
