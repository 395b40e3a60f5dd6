/*
 * Tests SingleInstance, where the first launch to claim a folder becomes the running instance and
 * later launches send it their arguments over a local socket. Each test gets a fresh temporary
 * folder. claim() decides the role, startDelivering() releases hand-overs received so far to
 * argumentsReceived, and handOver() blocks until it gets an answer or its time limit passes, so
 * most tests call it on a QtConcurrent thread. The cases cover folder and socket permissions, a
 * live or stale socket file, a busy main thread, a listener running as another user, and malformed
 * input.
 */
#include "app/shell/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace glimplet {

namespace {

using namespace std::chrono_literals;

class SingleInstanceTest : public ::testing::Test {
protected:
    // A child of the temporary folder that does not exist yet, so each test starts with it
    // missing.
    QString folder() const { return dir.filePath(QStringLiteral("instance")); }

    QTemporaryDir dir;
};

// lstat does not follow links, so a symlink reports its own mode. Masking with 07777 keeps the
// permission, setuid, setgid and sticky bits and drops the file type. If lstat fails, info stays
// zeroed and the result is 0.
mode_t modeOf(const QString& path)
{
    struct stat info { };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

} // namespace

TEST_F(SingleInstanceTest, ALaterLaunchHandsItsFilesToTheRunningOne)
{
    SingleInstance running(folder());
    SingleInstance later(folder());
    // Nothing listens on the folder yet, so the hand-over fails instead of succeeding.
    EXPECT_FALSE(later.handOver({ QStringLiteral("/nobody/listens") }, 100ms).has_value())
        << "no instance runs yet";

    ASSERT_EQ(running.claim(), SingleInstance::Role::running);
    EXPECT_TRUE(running.isListening());
    EXPECT_EQ(later.claim(), SingleInstance::Role::later) << "the lock is held";
    EXPECT_FALSE(later.isListening());
    // The folder must be exactly owner-only. For the socket only the nine permission bits are
    // compared, and they must be owner read and write.
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(running.socketPath()) & 0777, 0600u);

    QSignalSpy received(&running, &SingleInstance::argumentsReceived);
    const QStringList files { QStringLiteral("/tmp/a b.png"), QStringLiteral("/tmp/ü.gif") };
    // The later launch blocks while it waits for the answer, so it runs off this thread.
    QFuture<std::expected<void, QString>> handed
        = QtConcurrent::run([&] { return later.handOver(files, 2s); });
    // waitForFinished blocks the main thread, so success here means the running instance accepted
    // and answered without its event loop.
    handed.waitForFinished();
    EXPECT_TRUE(handed.result().has_value()) << handed.result().error().toStdString();
    // Taken before delivery starts (the running instance is still starting), delivered once it does.
    QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 0);
    running.startDelivering();
    // After startDelivering, the queued list arrives as exactly one signal whose first argument is
    // the whole list, with the space and the non-ASCII name unchanged.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 2000));
    EXPECT_EQ(received.at(0).at(0).toStringList(), files);
}

TEST_F(SingleInstanceTest, TheRunningOneAnswersWhileItsEventLoopIsBusy)
{
    SingleInstance running(folder());
    ASSERT_EQ(running.claim(), SingleInstance::Role::running);
    running.startDelivering();
    QSignalSpy received(&running, &SingleInstance::argumentsReceived);

    SingleInstance later(folder());
    QFuture<std::expected<void, QString>> handed
        = QtConcurrent::run([&] { return later.handOver({ QStringLiteral("/tmp/x.png") }, 1500ms); });
    // The main thread is busy (a long decode, a modal step) for longer than the launch waits.
    const auto busyUntil = std::chrono::steady_clock::now() + 3s;
    // The loop only sleeps and never processes events, so nothing runs on the main thread until
    // handOver finishes. The loop stops early once it has.
    while (std::chrono::steady_clock::now() < busyUntil && !handed.isFinished())
        std::this_thread::sleep_for(10ms);
    // handOver's own limit is 1.5 s, half of the 3 s busy time, so finishing with success shows
    // the answer did not need the event loop.
    ASSERT_TRUE(handed.isFinished());
    EXPECT_TRUE(handed.result().has_value()) << handed.result().error().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 2000));
}

TEST_F(SingleInstanceTest, ASocketSomeoneAnswersOnIsNeverRemovedAndAStaleOneIsReplaced)
{
    // The folder is prepared first so the outside QLocalServer can listen in it.
    ASSERT_TRUE(SingleInstance::preparePrivateFolder(folder()).has_value());
    // The socket file name SingleInstance uses inside its folder. Both parts of the test rely on
    // that name.
    const QString socket = QDir(folder()).filePath(QStringLiteral("glimplet.socket"));
    {
        // A live listener that holds no lock (a process busy or started by other means).
        QLocalServer owner;
        ASSERT_TRUE(owner.listen(socket));
        SingleInstance instance(folder());
        // Someone answers on the socket, so claim gives later even though no lock is held. The
        // connect below checks that the socket file was left in place.
        EXPECT_EQ(instance.claim(), SingleInstance::Role::later);
        EXPECT_FALSE(instance.isListening());
        QLocalSocket client;
        client.connectToServer(socket);
        EXPECT_TRUE(client.waitForConnected(1000)) << "the owner's socket is still in place";
    }
    {
        // Left by a process that died: nobody answers, so it is replaced.
        QFile::remove(socket);
        // A plain file at the socket path that nobody listens on.
        QFile stale(socket);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    SingleInstance running(folder());
    EXPECT_EQ(running.claim(), SingleInstance::Role::running);
    EXPECT_TRUE(running.isListening());
}

TEST_F(SingleInstanceTest, TheFolderMustBeThisUsersOwnAndPrivate)
{
    // Missing: made owner-only.
    EXPECT_TRUE(SingleInstance::preparePrivateFolder(folder()).has_value());
    EXPECT_EQ(modeOf(folder()), 0700u);

    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_EQ(::mkdir(QFile::encodeName(open).constData(), 0700), 0);
    // mkdir's mode is reduced by the umask, but chmod sets it exactly, so the folder really is
    // world-writable and sticky.
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 01777), 0);
    const QString link = dir.filePath(QStringLiteral("link"));
    // The link points at the good private folder, so refusing it shows that a link itself is
    // refused.
    ASSERT_TRUE(QFile::link(folder(), link));
    const QString file = dir.filePath(QStringLiteral("file"));
    QFile(file).open(QIODevice::WriteOnly);
    QStringList refused { open, link, file };
    // Only root can give a folder to another owner, so that case is added only when running as
    // root.
    if (::geteuid() == 0) {
        const QString others = dir.filePath(QStringLiteral("others"));
        ASSERT_EQ(::mkdir(QFile::encodeName(others).constData(), 0700), 0);
        ASSERT_EQ(::chown(QFile::encodeName(others).constData(), 65534, 65534), 0);
        refused << others;
    }
    for (const QString& path : refused) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(SingleInstance::preparePrivateFolder(path).has_value());
        SingleInstance instance(path);
        // Each refused folder makes claim() return no role and leaves nothing listening.
        EXPECT_FALSE(instance.claim().has_value());
        EXPECT_FALSE(instance.isListening());
    }
}

TEST_F(SingleInstanceTest, AListenerOfAnotherUserNeverGetsTheFiles)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a listener as another user";
    ASSERT_TRUE(SingleInstance::preparePrivateFolder(folder()).has_value());
    SingleInstance later(folder());
    // The path handOver will connect to, taken before the fork so the child can bind it.
    const QByteArray path = QFile::encodeName(later.socketPath());
    // The child writes one byte once it listens, so the parent connects only after the listener
    // exists.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Bound while still root (the folder is the test's), listening as nobody: the listener's
        // credentials are taken when it starts listening.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        // Any failing step ends the child with status 1.
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
            || ::setgid(65534) != 0 || ::setuid(65534) != 0 || ::listen(fd, 4) != 0)
            ::_exit(1);
        if (::write(ready[1], "r", 1) != 1)
            ::_exit(1);
        // The child exits with 2 only if it both read data and answered. With nothing sent it
        // reads end of file and exits with 0.
        const int client = ::accept(fd, nullptr, nullptr);
        char message[64];
        // Answers like a running instance would, whatever it is sent.
        if (client >= 0 && ::read(client, message, sizeof(message)) > 0 && ::write(client, "K", 1) == 1)
            ::_exit(2);
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    // Blocks until the child is listening.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);

    // The listener answers, yet handOver must fail because the peer runs as a different user.
    const auto handed = later.handOver({ QStringLiteral("/home/me/secret.png") }, 1s);
    ASSERT_FALSE(handed.has_value());
    EXPECT_TRUE(handed.error().contains(QStringLiteral("another user"))) << handed.error().toStdString();
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "the files reached the other user";
}

TEST_F(SingleInstanceTest, GarbageOnTheSocketIsRefusedWithoutAnEvent)
{
    SingleInstance running(folder());
    ASSERT_EQ(running.claim(), SingleInstance::Role::running);
    running.startDelivering();
    QSignalSpy received(&running, &SingleInstance::argumentsReceived);

    QLocalSocket client;
    client.connectToServer(running.socketPath());
    ASSERT_TRUE(client.waitForConnected(1000));
    // Eight bytes: a big-endian 4 followed by four bytes that are not valid arguments.
    client.write(QByteArray("\x00\x00\x00\x04junk", 8));
    client.flush();
    // The running instance refuses the input by closing the connection, which this wait observes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }, 3000));
    // Delivers anything the refused message might have queued before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 0);

    // And the next launch is still served.
    SingleInstance later(folder());
    QFuture<std::expected<void, QString>> handed
        = QtConcurrent::run([&] { return later.handOver({ QStringLiteral("/tmp/y.png") }, 2s); });
    handed.waitForFinished();
    EXPECT_TRUE(handed.result().has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 2000));
}

} // namespace glimplet
