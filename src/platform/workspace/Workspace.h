#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QUrl>

namespace glimplet {

// The desktop around the program: opening addresses, showing files in the file manager, file icons and the
// alert sound.
class Workspace {
public:
    virtual ~Workspace() = default;

    // Opens the address with the desktop's handler for it. Only the schemes in isOpenable are handed on;
    // false for any other and when the desktop refuses.
    virtual bool openUrl(const QUrl& url) = 0;
    // Shows the files (or folders) selected in the file manager.
    virtual void revealFiles(const QStringList& paths) = 0;
    virtual QIcon fileIcon(const QString& path) = 0;
    virtual void beep() = 0;

    // http, https and mailto addresses, and local file addresses; nothing that starts another program by
    // an address of its own.
    static bool isOpenable(const QUrl& url);
};

} // namespace glimplet
