/*
 * Carries out the desktop actions through Qt and the session bus. Addresses must pass the
 * isOpenable check before QDesktopServices sees them. Revealing files first asks the file manager
 * over D-Bus, and opens each distinct containing folder when the bus is missing or the call fails.
 * shared() returns one process-wide instance made on first use.
 */
#include "platform/workspace/DesktopWorkspace.h"

#include "platform/log/Log.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>

namespace glimplet {

namespace {

// The reveal fallback: opens each containing folder once, even when several paths share it.
void openFolders(const QStringList& paths)
{
    for (const QString& folder : DesktopWorkspace::containingFolders(paths))
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace

DesktopWorkspace& DesktopWorkspace::shared()
{
    static DesktopWorkspace workspace;
    return workspace;
}

bool DesktopWorkspace::openUrl(const QUrl& url)
{
    if (!isOpenable(url)) {
        qCWarning(logPlatform) << "Refusing to open an address of scheme" << url.scheme();
        return false;
    }
    return QDesktopServices::openUrl(url);
}

QStringList DesktopWorkspace::containingFolders(const QStringList& paths)
{
    QStringList folders;
    for (const QString& path : paths) {
        // QDir(path).absolutePath() resolves a relative path against the current directory, and
        // cleanPath folds ".." so that "/a/b/../c.png" and "/a/c.png" both give the folder "/a".
        const QString folder = QFileInfo(QDir::cleanPath(QDir(path).absolutePath())).absolutePath();
        // The linear search keeps first-seen order and one entry per distinct folder.
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

void DesktopWorkspace::revealFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolders(paths);
        return;
    }
    QStringList uris;
    // Each path becomes a fully encoded file URI, so spaces and other special characters are
    // percent-encoded.
    for (const QString& path : paths)
        uris.append(QUrl::fromLocalFile(QDir(path).absolutePath()).toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    // ShowItems takes the list of URIs and a startup id, which is left empty here.
    call << uris << QString();
    // The file manager may have to start first; the answer comes back later, and a failure opens the folder.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 10000));
    // The watcher has no parent; the lambda deletes it after the reply or the 10-second timeout.
    // The lambda holds its own copy of `paths` for the fallback.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, paths] {
        if (watcher->isError()) {
            qCInfo(logPlatform) << "No file manager showed the files:" << watcher->error().message();
            openFolders(paths);
        }
        watcher->deleteLater();
    });
}

QIcon DesktopWorkspace::fileIcon(const QString& path)
{
    // Made on first use and reused for every icon afterwards.
    static QFileIconProvider provider;
    return provider.icon(QFileInfo(path));
}

void DesktopWorkspace::beep()
{
    QApplication::beep();
}

} // namespace glimplet
