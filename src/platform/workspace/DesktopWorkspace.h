#pragma once

#include "platform/workspace/Workspace.h"

namespace glimplet {

// The freedesktop implementation: QDesktopServices for addresses, the file manager's
// org.freedesktop.FileManager1.ShowItems over the session bus for revealing (opening the containing folder
// when no file manager answers), QFileIconProvider for icons.
class DesktopWorkspace final : public Workspace {
public:
    static DesktopWorkspace& shared();

    bool openUrl(const QUrl& url) override;
    void revealFiles(const QStringList& paths) override;
    QIcon fileIcon(const QString& path) override;
    void beep() override;

    // The folders that revealing `paths` opens when no file manager takes the request: each distinct
    // containing folder, in order.
    static QStringList containingFolders(const QStringList& paths);
};

} // namespace glimplet
