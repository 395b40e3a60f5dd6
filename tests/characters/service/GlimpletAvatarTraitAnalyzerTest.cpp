/*
 * Tests GlimpletAvatarTraitAnalyzer: how it reads its endpoint from bundle info, which capture
 * frames it sends, how it writes the JSON body, and how it turns each reply into a trait profile
 * or an error. Most tests replace the network with FakeService. Its transport records each request
 * and answers with one stored reply, and the analyze helper runs an analyzer over it with runTask.
 * The last test sends through a real HttpClient to a local server instead, to check that an
 * oversized reply is cut off and a long service message is shortened.
 */
#include "characters/service/GlimpletAvatarTraitAnalyzer.h"

#include "characters/service/ServiceMessage.h"
#include "platform/bundle/BundleInfo.h"
#include "support/LocalHttpServer.h"
#include "support/QtPrinters.h"
#include "support/RunTask.h"

#include <QImageReader>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

using namespace std::chrono_literals;

// An https address, since a plain http endpoint makes the analyzer refuse without sending.
// Requests are expected to carry exactly this URL, query included.
const QUrl kEndpoint(QStringLiteral("https://avatars.example/v2/analyze?build=7"));

// Each field of this reply maps onto the profile the posting test expects; "confidence" is not
// part of that profile.
const char* const kTraitsBody = R"({"hairStyle":"long","hairColor":"gray","facialHair":"beard",
        "glasses":"clear","hasHeadphones":true,"headphoneColor":"white","skinTone":"medium",
        "outfitStyle":"t_shirt","confidence":0.9})";

struct FakeService {
    // By default every request gets a successful traits reply. Tests that need another outcome
    // overwrite this before calling analyze.
    HttpResult reply = HttpResponse { 200, {}, QByteArray(kTraitsBody) };
    // Every request the transport saw, in order; an empty list is how the tests prove that nothing
    // was sent.
    QList<HttpRequest> sent;

    ServiceTransport transport()
    {
        // Captures this, so the FakeService must outlive the analyzer and the task that calls the
        // transport.
        return [this](HttpRequest request) -> QCoro::Task<HttpResult> {
            sent.append(request);
            // The stored reply is read when the request arrives, so a change made to reply before
            // analyze is what that request receives.
            co_return reply;
        };
    }
};

// Frames tell themselves apart by their size.
AvatarCaptureFrame frame(AvatarCapturePose pose, int width, double score = 0.5)
{
    // The height is 12 for every frame, so the posting test can check that it survives the JPEG
    // round trip; the fill only makes the image non-null.
    QImage image(width, 12, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    // Frames share the default score unless one is given, so in the selection cases the order
    // comes from pose and position alone.
    return { pose, image, score };
}

QList<int> widthsOf(const QList<AvatarCaptureFrame>& frames)
{
    QList<int> widths;
    for (const AvatarCaptureFrame& each : frames)
        widths.append(each.image.width());
    return widths;
}

// Builds a fresh analyzer per call around the fake transport; pass std::nullopt as the endpoint
// for the unconfigured case. Tests assert that runTask's outer optional is engaged before they
// read the analyzer's result.
std::optional<AvatarTraitAnalysisResult> analyze(
    FakeService& service, QList<AvatarCaptureFrame> frames, std::optional<QUrl> endpoint = kEndpoint)
{
    GlimpletAvatarTraitAnalyzer analyzer(std::move(endpoint), service.transport());
    return runTask(analyzer.analyze(std::move(frames)));
}

} // namespace

// endpointFrom trims whitespace from the AvatarServiceURL value. It yields nothing for an empty,
// blank or non-URL value, or when the key is absent.
TEST(GlimpletAvatarTraitAnalyzer, EndpointIsTheTrimmedBundleValue)
{
    struct Case {
        const char* value;
        std::optional<QString> endpoint;
    };
    const Case cases[] = {
        { "https://a.example/avatar", QStringLiteral("https://a.example/avatar") },
        { "  https://a.example/avatar\n\t", QStringLiteral("https://a.example/avatar") },
        { "", std::nullopt },
        { " \n", std::nullopt },
        { "no address", std::nullopt },
    };
    for (const Case& c : cases) {
        const auto endpoint = GlimpletAvatarTraitAnalyzer::endpointFrom(
            BundleInfo({ { QStringLiteral("AvatarServiceURL"), QString::fromUtf8(c.value) } }));
        // Presence is compared first, and the text only when both sides have one, so a wrong case
        // neither stops the loop nor reads an empty optional.
        EXPECT_EQ(endpoint.has_value(), c.endpoint.has_value()) << c.value;
        if (endpoint && c.endpoint) {
            EXPECT_EQ(endpoint->toString(), *c.endpoint);
        }
    }
    EXPECT_FALSE(GlimpletAvatarTraitAnalyzer::endpointFrom(BundleInfo()));
}

TEST(GlimpletAvatarTraitAnalyzer, SelectsNeutralLeftAndRightBeforeAnyOtherPose)
{
    using P = AvatarCapturePose;
    struct Case {
        QList<AvatarCaptureFrame> frames;
        QList<int> sent;
    };
    // Neutral, left and right come first, in that order, one frame each, and the earliest frame
    // wins among equal poses; once any of the three is present, no other pose is added. For
    // example, right 10, concerned 11, left 12, neutral 13, left 14 gives 13, 12, 10. Without
    // them, the other poses are taken in input order, and the four-frame case keeps only its first
    // three.
    const Case cases[] = {
        { { frame(P::left, 10), frame(P::smile, 11), frame(P::neutral, 12) }, { 12, 10 } },
        { { frame(P::neutral, 10), frame(P::neutral, 11) }, { 10 } },
        { { frame(P::right, 10), frame(P::concerned, 11), frame(P::left, 12), frame(P::neutral, 13),
              frame(P::left, 14) },
            { 13, 12, 10 } },
        { { frame(P::smile, 10), frame(P::surprised, 11), frame(P::concerned, 12), frame(P::smile, 13) },
            { 10, 11, 12 } },
        { { frame(P::smile, 10), frame(P::concerned, 11) }, { 10, 11 } },
        { {}, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(widthsOf(GlimpletAvatarTraitAnalyzer::selectFrames(c.frames)), c.sent);
}

TEST(GlimpletAvatarTraitAnalyzer, PostsTheSelectedFramesAsFullSizeJpeg)
{
    FakeService service;
    // The right frame has the highest score but a null image, and the smile frame gives way to the
    // neutral and left ones, so only two frames should be posted.
    const auto result = analyze(service,
        { frame(AvatarCapturePose::left, 300), frame(AvatarCapturePose::smile, 301),
            frame(AvatarCapturePose::neutral, 302), { AvatarCapturePose::right, QImage(), 1.0 } });
    // Both layers must hold a value: runTask's optional and the analyzer's expected result.
    ASSERT_TRUE(result && result->has_value());
    // Each snake_case value of kTraitsBody maps to its enum, for example "long" to long_ and
    // "t_shirt" to tShirt.
    EXPECT_EQ(**result,
        (AvatarTraitProfile { AvatarHairStyle::long_, AvatarHairColor::gray, AvatarFacialHair::beard,
            AvatarGlasses::clear, true, AvatarAccessoryColor::white, AvatarSkinTone::medium,
            AvatarOutfitStyle::tShirt }));

    ASSERT_EQ(service.sent.size(), 1);
    const HttpRequest& request = service.sent.first();
    EXPECT_EQ(request.method, QByteArrayLiteral("POST"));
    EXPECT_EQ(request.url, kEndpoint);
    EXPECT_EQ(request.headers,
        (HttpHeaders { { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") } }));
    // The two time limits the analyzer puts on its trait request.
    EXPECT_EQ(request.timeout, 30s);
    EXPECT_EQ(request.deadline, 90s);

    // Compact, one key, and every solidus of the Base64 text escaped.
    EXPECT_TRUE(request.body.startsWith(R"({"frames":[")"));
    EXPECT_FALSE(request.body.contains(' '));
    // The two counts are equal only if every solidus in the body sits inside an escape.
    EXPECT_EQ(request.body.count('/'), request.body.count("\\/"));

    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    EXPECT_EQ(body.keys(), QStringList({ "frames" }));
    const QJsonArray frames = body.value("frames").toArray();
    QList<int> widths;
    for (const QJsonValue& text : frames) {
        const QByteArray jpeg = QByteArray::fromBase64(text.toString().toLatin1());
        // Each array entry must decode to JPEG data, which begins with the FF D8 FF marker bytes.
        EXPECT_TRUE(jpeg.startsWith("\xFF\xD8\xFF"));
        const QImage image = QImage::fromData(jpeg, "JPEG");
        // The height stays 12 and the widths below are the input widths, so the frames were sent
        // at their own size, not scaled.
        EXPECT_EQ(image.height(), 12);
        widths.append(image.width());
    }
    EXPECT_EQ(widths, QList<int>({ 302, 300 })); // the right frame had no picture and was left out
}

// requestBody takes the image bytes as they are and returns the finished body, or nothing. The
// "ab" entry shows that Base64 padding is kept.
TEST(GlimpletAvatarTraitAnalyzer, BodyEscapesEverySolidus)
{
    // 0xFF 0xFF 0xFF encodes as "////".
    const auto body = GlimpletAvatarTraitAnalyzer::requestBody({ QByteArray(3, '\xFF'), "ab" });
    ASSERT_TRUE(body);
    // This exact text fixes the single key, the array order and the escaped solidi at once.
    EXPECT_EQ(*body, QByteArrayLiteral(R"({"frames":["\/\/\/\/","YWI="]})"));
}

TEST(GlimpletAvatarTraitAnalyzer, FailsWithoutRequestWhenNothingCanBeSent)
{
    struct Case {
        const char* name;
        std::optional<QUrl> endpoint;
        QList<AvatarCaptureFrame> frames;
        AvatarTraitAnalysisError error;
    };
    const QList<AvatarCaptureFrame> one { frame(AvatarCapturePose::neutral, 20) };
    // The "no endpoint" case passes no frames yet expects serviceUnavailable, so the endpoint is
    // checked before the frames. Plain http counts as no endpoint, and frames whose images are all
    // null count as no frames.
    const Case cases[] = {
        { "no endpoint", std::nullopt, {}, AvatarTraitAnalysisError::serviceUnavailable() },
        { "plain http", QUrl("http://avatars.example/analyze"), one,
            AvatarTraitAnalysisError::serviceUnavailable() },
        { "no frames", kEndpoint, {}, AvatarTraitAnalysisError::invalidImage() },
        { "no pictures", kEndpoint,
            { { AvatarCapturePose::neutral, QImage(), 1 }, { AvatarCapturePose::left, QImage(), 1 } },
            AvatarTraitAnalysisError::invalidImage() },
    };
    for (const Case& c : cases) {
        FakeService service;
        const auto result = analyze(service, c.frames, c.endpoint);
        ASSERT_TRUE(result && !result->has_value()) << c.name;
        EXPECT_EQ(std::get<AvatarTraitAnalysisError>(result->error()), c.error) << c.name;
        EXPECT_TRUE(service.sent.isEmpty()) << c.name;
    }
    // The user-facing texts of the three fixed errors; a service error carries the service's own
    // text instead.
    EXPECT_EQ(AvatarTraitAnalysisError::serviceUnavailable().message(),
        QStringLiteral("Avatar matching is temporarily unavailable. Please try again or use Private setup."));
    EXPECT_EQ(AvatarTraitAnalysisError::invalidImage().message(),
        QStringLiteral("The selected camera frames could not be prepared."));
    EXPECT_EQ(AvatarTraitAnalysisError::invalidResponse().message(),
        QStringLiteral("Avatar matching returned an unexpected result. Please try again."));
}

TEST(GlimpletAvatarTraitAnalyzer, MapsEachReplyToTraitsOrAFailure)
{
    const QString unavailable = QStringLiteral(
        "Avatar matching is temporarily unavailable. Please try again or use Private setup.");
    enum class Outcome { traits, service, decoding, transport, invalidResponse };
    struct Case {
        HttpResult reply;
        Outcome outcome;
        QString serviceText = {};
    };
    // Rejected at decoding: only the snake_case spelling of the outfit is accepted.
    const QByteArray tShirtCaseName = QByteArray(kTraitsBody).replace("t_shirt", "tShirt");
    // Any 2xx reply is decoded, even 299, and an empty 204 body fails decoding. A status of 300 or
    // above gives a service error, using the reply's error.message when it is a JSON string (an
    // empty one stays empty) and the fixed unavailable text otherwise. Status 0 is an invalid
    // response, and a transport failure comes back unchanged.
    const Case cases[] = {
        { HttpResponse { 299, {}, kTraitsBody }, Outcome::traits },
        { HttpResponse { 204, {}, {} }, Outcome::decoding },
        { HttpResponse { 200, {}, tShirtCaseName }, Outcome::decoding },
        { HttpResponse { 200, {}, R"({"hairStyle":"long"})" }, Outcome::decoding },
        { HttpResponse { 500, {}, R"({"error":{"message":"Too many faces","code":3}})" }, Outcome::service,
            QStringLiteral("Too many faces") },
        { HttpResponse { 500, {}, R"({"error":{"message":""}})" }, Outcome::service, QString("") },
        { HttpResponse { 429, {}, "<html>slow down</html>" }, Outcome::service, unavailable },
        { HttpResponse { 429, {}, R"({"error":{"code":3}})" }, Outcome::service, unavailable },
        { HttpResponse { 300, {}, kTraitsBody }, Outcome::service, unavailable },
        { HttpResponse { 0, {}, kTraitsBody }, Outcome::invalidResponse },
        { std::unexpected(HttpError { HttpErrorKind::timeout, "silent" }), Outcome::transport },
    };
    for (const Case& c : cases) {
        const std::string label = c.reply
            ? std::to_string(c.reply->status) + " " + c.reply->body.toStdString()
            : std::string("transport");
        FakeService service;
        service.reply = c.reply;
        const auto result = analyze(service, { frame(AvatarCapturePose::neutral, 16) });
        ASSERT_TRUE(result.has_value()) << label;
        // Each outcome, failures included, comes from exactly one request, so no reply is retried.
        EXPECT_EQ(service.sent.size(), 1) << label;
        switch (c.outcome) {
        case Outcome::traits:
            EXPECT_TRUE(result->has_value()) << label;
            break;
        case Outcome::service:
            ASSERT_FALSE(result->has_value()) << label;
            EXPECT_EQ(std::get<AvatarTraitAnalysisError>(result->error()),
                AvatarTraitAnalysisError::service(c.serviceText))
                << label;
            // describe gives the service's text back exactly as the error holds it.
            EXPECT_EQ(describe(result->error()), c.serviceText) << label;
            break;
        case Outcome::decoding:
            ASSERT_FALSE(result->has_value()) << label;
            EXPECT_TRUE(std::holds_alternative<JsonError>(result->error())) << label;
            break;
        case Outcome::transport:
            ASSERT_FALSE(result->has_value()) << label;
            EXPECT_EQ(std::get<HttpError>(result->error()), (HttpError { HttpErrorKind::timeout, "silent" }));
            break;
        case Outcome::invalidResponse:
            ASSERT_FALSE(result->has_value()) << label;
            EXPECT_EQ(std::get<AvatarTraitAnalysisError>(result->error()),
                AvatarTraitAnalysisError::invalidResponse())
                << label;
            break;
        }
    }
}

// Through the real client and a local server: the traits reply is read only up to what a record of traits
// can need, and the service's words are cut short before the user sees them.
TEST(GlimpletAvatarTraitAnalyzer, RepliesAreBoundedAndTheServicesWordsCutShort)
{
    test::LocalHttpServer server;
    HttpClient client;
    GlimpletAvatarTraitAnalyzer analyzer(kEndpoint, server.transportThrough(client));
    const QList<AvatarCaptureFrame> frames { frame(AvatarCapturePose::neutral, 16) };

    // Far longer than the 16 MB limit: on a loaded machine the network thread can take in twice the limit
    // before this thread hears of it, and the stream must still be cut well before its end.
    const qint64 huge = 256 * 1024 * 1024;
    // Paced, so that the client on this same thread gets its turns as it would with a real server.
    server.enqueue(test::ScriptedReply::streaming(huge, QByteArray(64 * 1024, 'x'), 2ms));
    // The reply streams 64 KB pieces every 2 ms toward 256 MB, and the client must stop it with
    // tooLarge.
    const auto flooded = runTask(analyzer.analyze(frames));
    ASSERT_TRUE(flooded && !flooded->has_value());
    EXPECT_EQ(std::get<HttpError>(flooded->error()).kind, HttpErrorKind::tooLarge);
    // Cut off far before its end (how far the server got first depends on the machine's load).
    EXPECT_LT(server.streamedBytes(), huge / 2);

    const QString longWords = QString(100'000, QLatin1Char('w'));
    server.enqueue(test::ScriptedReply::json(R"({"error": {"message": ")" + longWords.toUtf8() + R"("}})", 500));
    const auto refused = runTask(analyzer.analyze(frames));
    ASSERT_TRUE(refused && !refused->has_value());
    const QString shown = describe(refused->error());
    // The shortened text is exactly maxLength long. Without its last character, the ellipsis
    // placed at the cut, it is the start of the service's words.
    EXPECT_EQ(shown.size(), ServiceMessages::maxLength);
    EXPECT_TRUE(longWords.startsWith(shown.chopped(1)));
}

} // namespace glimplet
