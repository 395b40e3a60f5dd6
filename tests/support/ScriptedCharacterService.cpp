/*
 * Answers requests recorded by a LocalHttpServer as scripted character services. "/avatar" gets
 * one fixed traits object, any other path but "/pack" gets 404, and a GET on "/pack" gets 405. Any
 * other "/pack" request is logged in arrival order before the hold check, so requests left
 * unanswered still appear in requestedPoses(). Answered requests get compact JSON carrying a PNG
 * for the pose, the pose index, the echoed requestID and a model name.
 */
#include "support/ScriptedCharacterService.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

namespace glimplet::test {

ScriptedCharacterService::ScriptedCharacterService(LocalHttpServer& server)
{
    // The handler captures this, so the service must outlive any request the server hands to it.
    server.setHandler([this](const RecordedRequest& request) { return reply(request); });
}

QByteArray ScriptedCharacterService::imageFor(qint64 poseIndex)
{
    QImage image(48, 64, QImage::Format_ARGB32);
    // The hue steps 37 degrees per pose and wraps at 360: pose 10 gives 370 % 360 = 10.
    image.fill(QColor::fromHsv(int(poseIndex * 37 % 360), 180, 200));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return png;
}

ScriptedReply ScriptedCharacterService::reply(const RecordedRequest& request)
{
    if (request.path() == "/avatar") {
        return ScriptedReply::json(R"({"hairStyle": "curly", "hairColor": "brown", "facialHair": "none",
            "glasses": "clear", "hasHeadphones": false, "headphoneColor": "black", "skinTone": "medium",
            "outfitStyle": "t_shirt"})");
    }
    if (request.path() != "/pack")
        return ScriptedReply::withStatus(404);
    if (request.method == "GET")
        return ScriptedReply::withStatus(405);
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // A missing or non-integer poseIndex reads as -1 and is still logged and answered.
    const qint64 poseIndex = body.value(QStringLiteral("poseIndex")).toInteger(-1);
    const int number = int(m_requestedPoses.size());
    m_requestedPoses.append(poseIndex);
    // number is the 0-based count of earlier logged requests, so after holdFrom(2) the third
    // request and later ones get no answer.
    if (m_holdFrom >= 0 && number >= m_holdFrom)
        return ScriptedReply::silent();
    QJsonObject answer;
    answer.insert(QStringLiteral("image"), QString::fromLatin1(imageFor(poseIndex).toBase64()));
    answer.insert(QStringLiteral("poseIndex"), poseIndex);
    answer.insert(QStringLiteral("requestID"), body.value(QStringLiteral("requestID")));
    answer.insert(QStringLiteral("model"), QStringLiteral("local-test"));
    return ScriptedReply::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

} // namespace glimplet::test
