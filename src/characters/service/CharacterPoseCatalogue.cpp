#include "characters/service/CharacterPoseCatalogue.h"

namespace glimplet {

const QStringList& legacyPoseNames()
{
    static const QStringList names {
        QStringLiteral("relaxed friendly"),
        QStringLiteral("warm smile"),
        QStringLiteral("pointing left"),
        QStringLiteral("pointing right"),
        QStringLiteral("pointing up"),
        QStringLiteral("pointing down"),
        QStringLiteral("confused pointing left"),
        QStringLiteral("confused pointing right"),
        QStringLiteral("presenting with open palm"),
        QStringLiteral("thinking with hand at chin"),
        QStringLiteral("confused shrug"),
        QStringLiteral("celebrating"),
        QStringLiteral("thumbs up"),
        QStringLiteral("upset"),
        QStringLiteral("arms crossed"),
        QStringLiteral("surprised"),
        QStringLiteral("curious lean"),
        QStringLiteral("gentle facepalm"),
        QStringLiteral("applauding"),
        QStringLiteral("melting"),
    };
    return names;
}

const QStringList& legacyFoundationLookNames()
{
    static const QStringList names { QStringLiteral("relaxed friendly"), QStringLiteral("warm smile") };
    return names;
}

} // namespace glimplet
