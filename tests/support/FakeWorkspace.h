#pragma once

#include "platform/workspace/Workspace.h"

namespace glimplet {

// Records what the program asked of the desktop. Addresses that Workspace::isOpenable refuses are refused
// here too (and still recorded in `refusedUrls`), so callers see the real contract.
class FakeWorkspace final : public Workspace {
public:
    bool openUrl(const QUrl& url) override
    {
        if (!isOpenable(url)) {
            refusedUrls.append(url);
            return false;
        }
        openedUrls.append(url);
        return opensUrls;
    }
    void revealFiles(const QStringList& paths) override { revealed.append(paths); }
    QIcon fileIcon(const QString& path) override
    {
        iconRequests.append(path);
        return icon;
    }
    void beep() override { ++beeps; }

    bool opensUrls = true; // what openUrl answers for an openable address
    QIcon icon;
    QList<QUrl> openedUrls;
    QList<QUrl> refusedUrls;
    QList<QStringList> revealed;
    QStringList iconRequests;
    int beeps = 0;
};

} // namespace glimplet
