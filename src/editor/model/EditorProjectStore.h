#pragma once

#include "editor/model/EditorProjectError.h"
#include "editor/model/EditorProjectSnapshot.h"

#include <QString>
#include <optional>

namespace glimplet {

// Names, reads and writes the hidden project file of a capture and the sidecar that holds its backdrop
// image, both in the capture's folder. It keeps no state: every load reads the disk, every save rewrites
// the whole project file. Loads and saves may run on different threads; saves of one capture must not
// overlap (the editor runs them on one serial queue).
//
// All paths are absolute local file paths.
class EditorProjectStore {
public:
    EditorProjectStore() = default;

    // "<folder>/.<base>.glimplet.json", where base is the capture's file name without its last extension.
    QString projectURL(const QString& capturePath) const;

    // "<folder>/.<base>.<last path component of assetName>". Nothing when that component is "", "." or
    // "..", so a name from a file can never point outside the capture's folder.
    std::optional<QString> assetURL(const QString& assetName, const QString& capturePath) const;

    // Where a damaged project file is kept aside: the project path + ".damaged".
    QString damagedProjectURL(const QString& capturePath) const;

    // Nothing when there is no project file. Otherwise the stored snapshot with its backdrop image bytes
    // put back from the sidecar (a missing or unreadable sidecar leaves the bytes absent, the asset name
    // stays). A project file that cannot be read or decoded fails with `read` or `decode`; nothing on
    // disk changes.
    EditorProjectResult<std::optional<EditorProjectSnapshot>> load(const QString& capturePath) const;

    // Writes the sidecar when the snapshot carries image bytes and no sidecar of its asset name exists yet
    // (an existing sidecar is never rewritten), then replaces the project file atomically. The project file
    // never holds the image bytes, only the asset name. A snapshot that cannot be encoded (a non-finite
    // number anywhere) fails before anything is written, leaving the old project and sidecars as they were.
    EditorProjectResult<void> save(const EditorProjectSnapshot& snapshot, const QString& capturePath) const;

    // Moves a damaged project file aside to damagedProjectURL(), replacing an older aside copy, so the next
    // save does not destroy it. Returns the aside path. Call it after `load` failed and before saving over
    // the file.
    EditorProjectResult<QString> keepDamagedProjectAside(const QString& capturePath) const;

    // A fresh asset name: an upper-case UUID followed by ".image".
    static QString makeAssetName();
};

} // namespace glimplet
