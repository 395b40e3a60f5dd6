#include "app/shell/SingleInstance.h"

#include "platform/log/Log.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace glimplet {

namespace {
    // The hand-over is one length-prefixed list of strings, answered by one byte.
    constexpr quint32 protocolMagic = 0x474C4D31; // "GLM1"
    constexpr char acknowledgement = 'K';
    constexpr qint64 maximumMessageBytes = 1 << 20;
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultSocketPath()
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return QDir(runtime).filePath(QStringLiteral("glimplet-%1.socket").arg(getuid()));
}

bool SingleInstance::handOver(const QStringList& arguments, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;

    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << protocolMagic << arguments;
    QByteArray framed;
    QDataStream frame(&framed, QIODevice::WriteOnly);
    frame << quint32(message.size());
    framed.append(message);
    socket.write(framed);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == acknowledgement;
}

bool SingleInstance::listen()
{
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        // A socket left by a process that died: nobody answered handOver, so it is safe to replace.
        QLocalServer::removeServer(m_socketPath);
        if (!m_server->listen(m_socketPath)) {
            qCWarning(logApp) << "Could not listen for later launches:" << m_server->errorString();
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->bytesAvailable() < qint64(sizeof(quint32)))
                    return;
                QDataStream peek(socket->peek(sizeof(quint32)));
                quint32 size = 0;
                peek >> size;
                if (size > maximumMessageBytes) {
                    socket->abort();
                    return;
                }
                if (socket->bytesAvailable() < qint64(sizeof(quint32)) + size)
                    return;
                socket->read(sizeof(quint32));
                QDataStream in(socket->read(size));
                quint32 magic = 0;
                QStringList arguments;
                in >> magic >> arguments;
                if (magic != protocolMagic || in.status() != QDataStream::Ok) {
                    socket->abort();
                    return;
                }
                socket->putChar(acknowledgement);
                socket->flush();
                Q_EMIT argumentsReceived(arguments);
            });
        }
    });
    return true;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

} // namespace glimplet
