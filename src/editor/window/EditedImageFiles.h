#pragma once

#include "platform/files/FileOps.h"

#include <QByteArray>
#include <QString>

namespace glimplet {

// The names and writes of edited pictures: "<capture name> — Edited.png", then " 2", " 3" … before the
// extension while a name is taken. A write never replaces a file, not even one that appears while it
// runs, and never leaves a half-written picture under a real name: the bytes go to a hidden file in the
// target folder first, which is then renamed to the first free name without replacing anything.
namespace EditedImageFiles {

// The capture's file name without its extension, then " — Edited" (an em dash between spaces).
QString editedBaseName(const QString& captureFileName);
// The name of attempt `attempt`: the base alone for 1, else the base, a space and the number; then ".png".
QString numberedName(const QString& editedBaseName, int attempt);
// Writes `png` into `folder` under the first free numbered name, trying attempts 1 to `maxAttempts`, and
// returns the path written. Fails with Kind::Exists when every name was taken; with any other error when
// the write failed (nothing is then left behind).
FileResult<QString> writeUnderFreeName(
    const QString& folder, const QString& editedBaseName, const QByteArray& png, int maxAttempts);

} // namespace EditedImageFiles

} // namespace glimplet
