#pragma once

#include "support/LocalHttpServer.h"

#include <QList>

namespace glimplet::test {

// Plays the character services on a LocalHttpServer: the generation service at "/pack" (a probe answers
// 405, that is available; each image request gets a small PNG of its own colour) and the appearance
// analysis at "/avatar" (one fixed set of traits). From the image request numbered `holdFrom` (0-based)
// on, image requests get no answer at all, as from a service that hangs mid-pack.
class ScriptedCharacterService {
public:
    explicit ScriptedCharacterService(LocalHttpServer& server);

    // The pose indices of the image requests, in the order they came.
    const QList<qint64>& requestedPoses() const { return m_requestedPoses; }
    // The image answered for `poseIndex`; the same bytes every time.
    static QByteArray imageFor(qint64 poseIndex);

    void holdFrom(int request) { m_holdFrom = request; }
    void answerAll() { m_holdFrom = -1; }

private:
    ScriptedReply reply(const RecordedRequest& request);

    QList<qint64> m_requestedPoses;
    int m_holdFrom = -1;
};

} // namespace glimplet::test
