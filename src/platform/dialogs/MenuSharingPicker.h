#pragma once

#include "platform/dialogs/SharingPicker.h"

class QMenu;

namespace glimplet {

class Pasteboard;
class Workspace;

// Linux has no system-wide sharing services, so the picker is a menu of what the desktop offers: open the
// file with its default application, show it in the file manager, copy it.
class MenuSharingPicker final : public SharingPicker {
public:
    MenuSharingPicker(Workspace& workspace, Pasteboard& pasteboard)
        : m_workspace(workspace)
        , m_pasteboard(pasteboard)
    { }

    void show(const QStringList& paths, QWidget* anchor, const QRect& anchorRect) override;

    // The menu for `paths`, its actions bound to the workspace and the pasteboard; the caller owns it.
    QMenu* makeMenu(const QStringList& paths, QWidget* parent = nullptr);

    // Copying one image file puts the image (PNG, TIFF) with its file URL; anything else goes as file URLs.
    bool copy(const QStringList& paths);

private:
    Workspace& m_workspace;
    Pasteboard& m_pasteboard;
};

} // namespace glimplet
