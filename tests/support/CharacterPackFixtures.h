#pragma once

#include "characters/service/CharacterPackState.h"

namespace glimplet::test {

// A saved character `id` with its reference photo "<id>.jpg" and its two foundation looks "<id>-0.png"
// and "<id>-1.png".
inline CharacterPackVersion savedCharacter(const QString& id, qint64 revision = 0)
{
    CharacterPackVersion version;
    version.id = id;
    version.revision = revision;
    version.referenceFile = id + QStringLiteral(".jpg");
    version.images = { { id + QStringLiteral("-0.png"), QStringLiteral("natural"), 2 },
        { id + QStringLiteral("-1.png"), QStringLiteral("expressive"), 2 } };
    return version;
}

// A pending generation "OP" of `kind` in `status` for `total` images, from the photo "PHOTO.jpg".
inline CharacterPackOperation pendingOperation(const char* kind, const char* status, qint64 total)
{
    CharacterPackOperation operation;
    operation.id = QStringLiteral("OP");
    operation.kind = QString::fromLatin1(kind);
    operation.status = QString::fromLatin1(status);
    operation.total = total;
    operation.referenceFile = QStringLiteral("PHOTO.jpg");
    return operation;
}

} // namespace glimplet::test
