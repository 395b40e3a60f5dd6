#include "app/shell/SingleInstance.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include <gtest/gtest.h>

namespace glimplet {

TEST(SingleInstance, ALaterLaunchHandsItsFilesToTheRunningOne)
{
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("s"));
    SingleInstance running(socket);
    SingleInstance later(socket);

    EXPECT_FALSE(later.handOver({ QStringLiteral("/nobody/listens") }, 200)) << "no instance runs yet";
    ASSERT_TRUE(running.listen());
    QSignalSpy received(&running, &SingleInstance::argumentsReceived);

    const QStringList files { QStringLiteral("/tmp/a b.png"), QStringLiteral("/tmp/ü.gif") };
    // The later launch blocks while it waits for the answer, so it runs off this thread.
    QFuture<bool> handed = QtConcurrent::run([&] { return later.handOver(files); });
    QTRY_VERIFY(handed.isFinished());
    EXPECT_TRUE(handed.result());
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toStringList(), files);
}

TEST(SingleInstance, AStaleSocketFromADeadProcessIsReplaced)
{
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("s"));
    {
        QFile stale(socket);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    SingleInstance running(socket);
    EXPECT_TRUE(running.listen());
}

TEST(SingleInstance, GarbageOnTheSocketIsRefusedWithoutAnEvent)
{
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("s"));
    SingleInstance running(socket);
    ASSERT_TRUE(running.listen());
    QSignalSpy received(&running, &SingleInstance::argumentsReceived);

    QLocalSocket client;
    client.connectToServer(socket);
    ASSERT_TRUE(client.waitForConnected(1000));
    client.write(QByteArray("\x00\x00\x00\x04junk", 8));
    client.flush();
    QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
    EXPECT_EQ(received.size(), 0);
}

} // namespace glimplet
