#pragma once

#include "platform/files/FileLock.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <expected>
#include <memory>

namespace glimplet {

// Keeps one Glimplet running per user. The first process takes the instance lock in a private folder of
// the user's and listens on a local socket there; a later launch finds the lock taken, hands its
// arguments (files opened with the application) over the socket and exits.
//
// All of it works before the application object exists, so a later launch exits without starting a
// desktop connection, and the running instance answers from a thread of its own, so a busy event loop
// never makes a launch wait. Both ends check that the other runs as the same user.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role { running, later };

    // `folder` defaults to "$XDG_RUNTIME_DIR/glimplet", or "glimplet-<uid>" in the temporary folder when
    // no runtime folder is set. It holds the lock and the socket.
    explicit SingleInstance(QString folder = defaultFolder(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultFolder();
    QString socketPath() const;

    // Creates `folder` owner-only if it is missing, then checks it: a real folder (not a link), owned by
    // this user, with no access for anyone else. Refused otherwise, since whoever can write there can
    // take the socket and receive the files of later launches.
    static std::expected<void, QString> preparePrivateFolder(const QString& folder);

    // Becomes the running instance, listening from now on, when no other holds the instance lock;
    // Role::later when one does. A socket file left by a process that died is replaced; one that a
    // process answers on is never removed. Fails when the folder is refused or the socket cannot be made.
    std::expected<Role, QString> claim();
    bool isListening() const;

    // Hands `arguments` to the running instance and waits for its acknowledgement, retrying the
    // connection for up to `timeout` (the running instance may be a moment away from listening).
    std::expected<void, QString> handOver(
        const QStringList& arguments, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // argumentsReceived is emitted from now on, on this object's thread; what arrived before is emitted
    // first. Needs the application object.
    void startDelivering();

Q_SIGNALS:
    // Arguments handed over by a later launch, files made absolute against that launch's folder.
    void argumentsReceived(const QStringList& arguments);

private:
    class Server;

    QString m_folder;
    FileLock m_lock;
    std::unique_ptr<Server> m_server;
};

} // namespace glimplet
