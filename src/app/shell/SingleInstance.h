#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace glimplet {

// Keeps one Glimplet running per user. The first process listens on a local socket in the user's runtime
// folder; a later launch hands its arguments (files opened with the application) to it and exits.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `socketPath` defaults to "$XDG_RUNTIME_DIR/glimplet.socket" (or a per-user name in the temporary
    // folder when no runtime folder is set).
    explicit SingleInstance(QString socketPath = defaultSocketPath(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultSocketPath();

    // Tries to hand `arguments` to a running instance; true when it took them, so this process should
    // exit. Waits at most `timeoutMs` for the answer.
    bool handOver(const QStringList& arguments, int timeoutMs = 2000) const;

    // Becomes the running instance: listens for later launches. False when the socket cannot be made.
    bool listen();
    bool isListening() const;

Q_SIGNALS:
    // Arguments handed over by a later launch, files made absolute against that launch's folder.
    void argumentsReceived(const QStringList& arguments);

private:
    void readConnection();

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};

} // namespace glimplet
