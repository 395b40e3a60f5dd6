/*
 * Turns a project error into one sentence for the user or the log. Most kinds name the file by its
 * last path component only; createFolder shows the full folder path, and encode names no file at
 * all.
 */
#include "editor/model/EditorProjectError.h"

#include <QFileInfo>

namespace glimplet {

QString EditorProjectError::message() const
{
    const QString name = QFileInfo(path).fileName();
    switch (kind) {
    case Kind::read:
        return QStringLiteral("The project file “%1” could not be read: %2").arg(name, detail);
    case Kind::decode:
        return QStringLiteral("The project file “%1” is damaged: %2").arg(name, detail);
    case Kind::createFolder:
        return QStringLiteral("The folder “%1” could not be created: %2").arg(path, detail);
    case Kind::writeSidecar:
        return QStringLiteral("The background image “%1” could not be written: %2").arg(name, detail);
    case Kind::encode:
        return QStringLiteral("The project could not be encoded: %1").arg(detail);
    case Kind::writeProject:
        return QStringLiteral("The project file “%1” could not be written: %2").arg(name, detail);
    case Kind::keepAside:
        return QStringLiteral("The damaged project file “%1” could not be kept aside: %2").arg(name, detail);
    }
    // Reached only for a kind value outside the listed enumerators, in which case the bare detail
    // is returned.
    return detail;
}

} // namespace glimplet
