/*
 * Tests RemoteCharacterGenerator: how it picks its endpoint from bundle info, what its
 * availability probe sends and how it reads each answer, and how it writes its image request and
 * reads the reply or failure. FakePackService stands in for the network, recording each request
 * and answering with one stored reply. A real HttpClient and local server then check reply size
 * limits and the shortening of long service messages. ServiceMessages::shortened is tested on its
 * own at the end.
 */
#include "characters/service/RemoteCharacterGenerator.h"

#include "characters/service/ServiceMessage.h"
#include "platform/bundle/BundleInfo.h"
#include "support/LocalHttpServer.h"
#include "support/QtPrinters.h"
#include "support/RunTask.h"

#include <gtest/gtest.h>

namespace glimplet {

namespace {

using namespace std::chrono_literals;

// Answers every request with one canned reply and keeps what was sent.
struct FakePackService {
    // A 405 reply to the availability probe counts as available, so a generator over a default
    // fake reports itself available.
    HttpResult reply = HttpResponse { 405, {}, {} };
    QList<HttpRequest> sent;

    RemoteCharacterGenerator::Transport transport()
    {
        return [this](HttpRequest request) -> QCoro::Task<HttpResult> {
            sent.append(request);
            co_return reply;
        };
    }
};

HttpResult response(int status, const char* body)
{
    return HttpResponse { status, {}, QByteArray(body) };
}

// Fills both keys, because the pack endpoint falls back on the avatar service's address when its
// own is empty.
BundleInfo bundle(const char* characterURL, const char* avatarURL)
{
    return BundleInfo({ { QStringLiteral("CharacterPackServiceURL"), QString::fromUtf8(characterURL) },
        { QStringLiteral("AvatarServiceURL"), QString::fromUtf8(avatarURL) } });
}

const QUrl kPackEndpoint(QStringLiteral("https://characters.example/v1/pack"));

TEST(RemoteCharacterGenerator, EndpointComesFromTheBundle)
{
    struct Case {
        const char* character;
        const char* avatar;
        std::optional<QString> endpoint;
        bool usable;
    };
    const Case cases[] = {
        { "https://a.example/gen", "https://b.example/api/avatar", QStringLiteral("https://a.example/gen"),
            true },
        // A plain address is kept but never used, and the avatar service's address is not consulted.
        { "http://a.example/gen", "https://b.example/api/avatar", QStringLiteral("http://a.example/gen"),
            false },
        { "", "https://b.example/api/avatar", QStringLiteral("https://b.example/api/avatar-pack"), true },
        { "", "https://b.example/api/avatar/", QStringLiteral("https://b.example/api/avatar-pack"), true },
        { "", "", std::nullopt, false },
        { "not a url at all", "https://b.example/api/avatar", std::nullopt, false },
        { "HTTPS://a.example/gen", "", QStringLiteral("https://a.example/gen"), false },
    };
    for (const Case& c : cases) {
        const auto endpoint = RemoteCharacterGenerator::endpointFrom(bundle(c.character, c.avatar));
        EXPECT_EQ(endpoint.has_value(), c.endpoint.has_value()) << c.character << " " << c.avatar;
        // The text is checked only where the endpoint is used; for unusable ones only its presence
        // matters.
        if (endpoint && c.endpoint && c.usable) {
            EXPECT_EQ(endpoint->toString(), *c.endpoint) << c.character << " " << c.avatar;
        }

        FakePackService service;
        // Built from the bundle rather than from an endpoint, so these cases also check that the
        // generator acts on the same rules.
        RemoteCharacterGenerator generator(bundle(c.character, c.avatar), service.transport());
        const auto availability = runTask(generator.availability());
        ASSERT_TRUE(availability && availability->has_value());
        if (!c.usable) {
            // An unconfigured generator still answers the probe with a value rather than an error,
            // and sends no request for it.
            EXPECT_EQ(**availability,
                (CharacterServiceAvailability { false, QStringLiteral("unconfigured"),
                    QStringLiteral("Character generation is not configured in this build."), {} }));
            // Generation is refused at once, with a CharacterPackFailure whose text says the local
            // library is unchanged.
            const auto generated = runTask(generator.generate({}));
            ASSERT_TRUE(generated && !generated->has_value());
            EXPECT_EQ(std::get<CharacterPackFailure>(generated->error()).message,
                QStringLiteral("The image-generation service isn\u2019t configured in this build. Your local "
                               "library is unchanged."));
            EXPECT_TRUE(service.sent.isEmpty()) << c.character;
        } else {
            ASSERT_EQ(service.sent.size(), 1);
            EXPECT_EQ(service.sent.first().url.toString(), *c.endpoint);
        }
    }
}

TEST(RemoteCharacterGenerator, AvailabilityFollowsTheStatusOfTheReply)
{
    const QString unavailable
        = QStringLiteral("Character generation is unavailable right now. Try again later.");
    struct Case {
        HttpResult reply;
        std::optional<CharacterServiceAvailability> answer; // none: a failure is passed on
    };
    // 405 means available, whatever the body. A 200 is decoded, copying available, reason, message
    // and retryAt; an empty body, or one without "available", is passed on as a failure. Other
    // statuses give service_unavailable, using error.message when it is a string and the fixed
    // unavailable text otherwise, as for a plain 429 body or a numeric message. A transport error
    // is passed on as an HttpError.
    const Case cases[] = {
        { response(405, R"({"error": {"message": "no"}})"),
            CharacterServiceAvailability { true, {}, {}, {} } },
        { response(
              200, R"({"available": false, "reason": "monthly_limit", "message": "Later", "retryAt": "x"})"),
            CharacterServiceAvailability {
                false, QStringLiteral("monthly_limit"), QStringLiteral("Later"), QStringLiteral("x") } },
        { response(200, ""), std::nullopt },
        { response(200, R"({"reason": "x"})"), std::nullopt },
        { response(503, R"({"error": {"message": "Down for upkeep"}})"),
            CharacterServiceAvailability {
                false, QStringLiteral("service_unavailable"), QStringLiteral("Down for upkeep"), {} } },
        { response(429, "Too many"),
            CharacterServiceAvailability { false, QStringLiteral("service_unavailable"), unavailable, {} } },
        { response(500, R"({"error": {"message": 4}})"),
            CharacterServiceAvailability { false, QStringLiteral("service_unavailable"), unavailable, {} } },
        { std::unexpected(HttpError { HttpErrorKind::timeout, QStringLiteral("silent") }), std::nullopt },
    };
    for (const Case& c : cases) {
        FakePackService service;
        service.reply = c.reply;
        RemoteCharacterGenerator generator(kPackEndpoint, service.transport());
        const auto answer = runTask(generator.availability());
        ASSERT_TRUE(answer.has_value());
        const int status = c.reply ? c.reply->status : -1;
        EXPECT_EQ(answer->has_value(), c.answer.has_value()) << status;
        if (answer->has_value() && c.answer) {
            EXPECT_EQ(**answer, *c.answer) << status;
        }
        if (!c.reply) {
            EXPECT_TRUE(std::holds_alternative<HttpError>(answer->error()));
        }
        // Every probe, whatever the reply, is one GET with no body, a 15 s timeout and a 30 s
        // deadline.
        ASSERT_EQ(service.sent.size(), 1);
        EXPECT_EQ(service.sent.first().method, QByteArray("GET"));
        EXPECT_EQ(service.sent.first().timeout, 15s);
        EXPECT_EQ(service.sent.first().deadline, 30s);
        EXPECT_TRUE(service.sent.first().body.isEmpty());
    }
}

TEST(RemoteCharacterGenerator, ImageRequestSendsSortedJsonAndReadsTheReply)
{
    FakePackService service;
    // The image is Base64-decoded into bytes, usage keeps only the keys the reply carries, and
    // unknown keys such as poseName and extra are ignored.
    service.reply = response(200,
        R"({"image": "iVBORw==", "model": "m1", "usage": {"total_tokens": 12}, "poseName": "wave", "extra": 1})");
    RemoteCharacterGenerator generator(kPackEndpoint, service.transport());
    CharacterGenerationInput input;
    input.requestID = QStringLiteral("R");
    input.poseIndex = 3;
    input.photo = QByteArray("\xff\xd8", 2);
    input.settings
        = { { QStringLiteral("b"), QStringLiteral("2") }, { QStringLiteral("a"), QStringLiteral("1") } };
    input.photoChanged = true;

    const auto generated = runTask(generator.generate(input));
    ASSERT_TRUE(generated && generated->has_value());
    EXPECT_EQ((*generated)->image, QByteArray("\x89PNG", 4));
    EXPECT_EQ((*generated)->model, QStringLiteral("m1"));
    EXPECT_EQ((*generated)->usage->total_tokens, 12);
    EXPECT_FALSE((*generated)->usage->input_tokens);

    ASSERT_EQ(service.sent.size(), 1);
    const HttpRequest& sent = service.sent.first();
    EXPECT_EQ(sent.method, QByteArray("POST"));
    // Image requests get far longer limits than the probe.
    EXPECT_EQ(sent.timeout, 180s);
    EXPECT_EQ(sent.deadline, 300s);
    EXPECT_EQ(httpHeaderValue(sent.headers, "content-type"), QByteArray("application/json"));
    // Keys are sorted and the JSON is compact, so the settings given out of order come back
    // sorted. The photo goes as Base64 with its solidus unescaped, changes is sent as an empty
    // object, and character is absent while none was given.
    EXPECT_EQ(sent.body,
        QByteArray(R"({"changes":{},"photo":"/9g=","photoChanged":true,"poseIndex":3,"requestID":"R",)"
                   R"("settings":{"a":"1","b":"2"}})"));

    input.character = QByteArray("png");
    ASSERT_TRUE(runTask(generator.generate(input)));
    // Once set, the character appears as Base64 between changes and photo, where key order puts
    // it.
    EXPECT_TRUE(service.sent.last().body.contains(R"("changes":{},"character":"cG5n","photo")"));
}

TEST(RemoteCharacterGenerator, ImageRequestFailuresNameTheirCause)
{
    const QString unfinished = QStringLiteral(
        "The image request did not finish. Your allowance is unchanged. Retry only when you\u2019re ready.");
    struct Case {
        HttpResult reply;
        std::optional<QString> failure; // a CharacterPackFailure with this text; none: another error
    };
    // A 200 without an image, or with an image that is not Base64, fails with another error, not a
    // CharacterPackFailure. Any other status gives a CharacterPackFailure. Its text is the reply's
    // error.message when present, as for the 402, and the unfinished text otherwise, even for 405,
    // which the probe reads as available. A transport error is passed on unchanged.
    const Case cases[] = {
        { response(200, R"({"model": "m1"})"), std::nullopt },
        { response(200, R"({"image": "not base64!"})"), std::nullopt },
        { response(405, ""), unfinished },
        { response(402, R"({"error": {"message": "Monthly limit reached"}})"),
            QStringLiteral("Monthly limit reached") },
        { response(500, "<html>"), unfinished },
        { std::unexpected(HttpError { HttpErrorKind::network, QStringLiteral("refused") }), std::nullopt },
    };
    for (const Case& c : cases) {
        FakePackService service;
        service.reply = c.reply;
        RemoteCharacterGenerator generator(kPackEndpoint, service.transport());
        const auto generated = runTask(generator.generate({}));
        ASSERT_TRUE(generated && !generated->has_value());
        const auto* failure = std::get_if<CharacterPackFailure>(&generated->error());
        EXPECT_EQ(failure != nullptr, c.failure.has_value());
        if (failure && c.failure) {
            EXPECT_EQ(failure->message, *c.failure);
        }
    }
}

// Through the real client and a local server: a reply is read only up to what it can need, and the
// service's words reach the user (and the stored library) cut short.
TEST(RemoteCharacterGenerator, RepliesAreBoundedAndTheServicesWordsCutShort)
{
    test::LocalHttpServer server;
    HttpClient client;
    RemoteCharacterGenerator generator(kPackEndpoint, server.transportThrough(client));
    const QByteArray piece(64 * 1024, 'x');
    const QString longWords = QString(20'000, QLatin1Char('w')); // more than is shown, less than a reply may hold
    const QByteArray longError = R"({"error": {"message": ")" + longWords.toUtf8() + R"("}})";

    const qint64 hugeStatus = 8 * 1024 * 1024;
    // The probe's reply streams toward 8 MB in 64 KB pieces every 2 ms and must end with tooLarge.
    server.enqueue(test::ScriptedReply::streaming(hugeStatus, piece, 2ms));
    const auto availability = runTask(generator.availability());
    ASSERT_TRUE(availability && !availability->has_value());
    EXPECT_EQ(std::get<HttpError>(availability->error()).kind, HttpErrorKind::tooLarge);
    // Cut off far before its end (how far the server got first depends on the machine's load).
    EXPECT_LT(server.streamedBytes(), hugeStatus / 2);

    // A 503 error message and the message of a 200 "available": false answer are shortened alike.
    for (const int status : { 503, 200 }) {
        SCOPED_TRACE(status);
        server.enqueue(status == 200
                ? test::ScriptedReply::json(R"({"available": false, "message": ")" + longWords.toUtf8() + R"("})")
                : test::ScriptedReply::json(longError, status));
        const auto refused = runTask(generator.availability());
        ASSERT_TRUE(refused);
        ASSERT_TRUE(refused->has_value()) << describe(refused->error()).toStdString();
        ASSERT_TRUE((*refused)->message.has_value());
        EXPECT_EQ((*refused)->message->size(), ServiceMessages::maxLength);
        // The last character is the ellipsis added at the cut; the rest is the start of the
        // service's words.
        EXPECT_TRUE(longWords.startsWith((*refused)->message->chopped(1)));
    }

    // An image reply past what a generated image may take is refused. How far the transfer itself reads is
    // the client's to bound (its own tests); here the stream is kept short, so that a loaded machine, where
    // the network thread may hand the body over late, does not turn it into a long wait.
    const qint64 hugeImage = 48 * 1024 * 1024;
    // Larger pieces at a shorter pace, toward 48 MB, for the image request's own limit.
    server.enqueue(test::ScriptedReply::streaming(hugeImage, QByteArray(256 * 1024, 'x'), 1ms));
    const auto image = runTask(generator.generate({}));
    ASSERT_TRUE(image && !image->has_value());
    EXPECT_EQ(std::get<HttpError>(image->error()).kind, HttpErrorKind::tooLarge);

    // A 400 with a long error.message yields a failure whose shown text is cut to maxLength as
    // well.
    server.enqueue(test::ScriptedReply::json(longError, 400));
    const auto refusedImage = runTask(generator.generate({}));
    ASSERT_TRUE(refusedImage && !refusedImage->has_value());
    EXPECT_EQ(describe(refusedImage->error()).size(), ServiceMessages::maxLength);
}

// shortened leaves texts of up to maxLength UTF-16 units unchanged. Otherwise it keeps maxLength -
// 1 units and appends an ellipsis (U+2026), never splitting a surrogate pair.
TEST(ServiceMessages, CutsLongTextsToTheMaximumWithoutSplittingACharacter)
{
    const QString emoji = QStringLiteral("\U0001F600"); // two UTF-16 units
    struct Case {
        QString text;
        QString expected;
    };
    const QString fits(ServiceMessages::maxLength, QLatin1Char('a'));
    const QString cut = fits.left(ServiceMessages::maxLength - 1) + QChar(0x2026);
    // With maxLength N, the last case holds N - 2 letters, then the emoji's two units. Keeping N -
    // 1 units would end on half the pair, so the pair is dropped and the result is N - 2 letters
    // plus the ellipsis, N - 1 units long.
    const Case cases[] = {
        { QString(), QString() },
        { fits, fits },
        { fits + QLatin1Char('b'), cut },
        // The pair that would be split at the cut goes whole.
        { fits.left(ServiceMessages::maxLength - 2) + emoji + QStringLiteral("tail"),
            fits.left(ServiceMessages::maxLength - 2) + QChar(0x2026) },
    };
    for (const Case& c : cases) {
        const QString shortened = ServiceMessages::shortened(c.text);
        EXPECT_EQ(shortened, c.expected);
        // Whatever the text, the result never exceeds maxLength.
        EXPECT_LE(shortened.size(), ServiceMessages::maxLength);
    }
}

} // namespace

} // namespace glimplet
