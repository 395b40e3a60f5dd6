/*
 * Builds the names of edited copies and writes PNG bytes under the first free one.
 * writeUnderFreeName stages the bytes in a hidden, uniquely named .partial file in the target
 * folder, then tries moveNoReplace onto each numbered name in turn, so a name that is taken, even
 * meanwhile, is skipped and not overwritten.
 */
#include "editor/window/EditedImageFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace glimplet::EditedImageFiles {

QString editedBaseName(const QString& captureFileName)
{
    return QFileInfo(captureFileName).completeBaseName() + QStringLiteral(" \u2014 Edited");
}

QString numberedName(const QString& editedBaseName, int attempt)
{
    // With base "Shot — Edited", attempt 1 gives "Shot — Edited.png" and attempt 3 gives "Shot —
    // Edited 3.png"; every attempt below 2 gives the bare base.
    const QString number = attempt >= 2 ? QStringLiteral(" ") + QString::number(attempt) : QString();
    return editedBaseName + number + QStringLiteral(".png");
}

FileResult<QString> writeUnderFreeName(
    const QString& folder, const QString& editedBaseName, const QByteArray& png, int maxAttempts)
{
    const QDir dir(folder);
    const QString staged = dir.filePath(QStringLiteral(".")
        + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".partial"));
    if (auto created = FileOps::createNew(staged, png); !created)
        return std::unexpected(created.error());
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        const QString target = dir.filePath(numberedName(editedBaseName, attempt));
        const FileResult<void> moved = FileOps::moveNoReplace(staged, target);
        if (moved)
            return target;
        // Only a taken name moves on to the next number; any other move error ends the loop and
        // removes the staged file.
        if (moved.error().kind != FileError::Kind::Exists) {
            QFile::remove(staged);
            return std::unexpected(moved.error());
        }
    }
    // With maxAttempts of zero or less the loop never runs, and the staged file is removed and
    // this error returned at once.
    QFile::remove(staged);
    return std::unexpected(FileError { FileError::Kind::Exists,
        QStringLiteral("Every name for %1 in %2 is taken.").arg(editedBaseName, folder) });
}

} // namespace glimplet::EditedImageFiles
