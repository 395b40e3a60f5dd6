#pragma once

#include <QStringList>
#include <optional>

namespace glimplet {

// The desktop's own wallpapers, offered as backdrops: the picture files found directly in an ordered list
// of folders. The list is read from disk the first time it is asked for and kept as it is for the rest of
// the run, so pictures added later show after a restart.
class SystemWallpapers {
public:
    // The folders the Linux desktops install their wallpapers into, most common first.
    static QStringList defaultFolders();
    // The wallpapers of the default folders, shared by the whole program.
    static SystemWallpapers& system();

    explicit SystemWallpapers(QStringList folders);

    const QStringList& folders() const { return m_folders; }
    // The picture files (absolute paths), read on the first call.
    const QStringList& files();

    // Lists the folders now: their direct, non-hidden entries whose extension (in any case) is heic, jpg,
    // jpeg or png, sorted by file name with digits compared by value and case ignored. A folder that
    // cannot be read adds nothing; a name found in two folders is listed twice, the earlier folder first.
    static QStringList list(const QStringList& folders);

private:
    QStringList m_folders;
    std::optional<QStringList> m_files;
};

} // namespace glimplet
