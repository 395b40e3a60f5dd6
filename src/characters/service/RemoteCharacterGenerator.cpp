/*
 * Talks to the remote character-generation service. It finds the address from the bundle
 * information, checks availability with a GET, and asks for images with a JSON POST. All public
 * constructors end in the private one taking an Endpoint, which stores the URL and whether it may
 * be used. Both requests first go through usableEndpoint, so a missing or non-https address gets a
 * local "unconfigured" answer and the transport is not called. Each request kind has its own time
 * and reply-size limits. A non-200 reply becomes a user-facing message, and the service's own
 * error message is preferred over the built-in text.
 */
#include "characters/service/RemoteCharacterGenerator.h"

#include "characters/service/ServiceMessage.h"
#include "platform/bundle/BundleInfo.h"
#include "platform/json/Json.h"

#include <chrono>

namespace glimplet {

namespace {

using namespace std::chrono_literals;

// Returned by availability() with reason "unconfigured" when there is no usable address.
const QString kUnconfiguredMessage = QStringLiteral("Character generation is not configured in this build.");
const QString kUnavailableMessage
    = QStringLiteral("Character generation is unavailable right now. Try again later.");
// Wrapped in a CharacterPackFailure by generate() when there is no usable address.
const QString kGenerateUnconfiguredMessage = QStringLiteral(
    "The image-generation service isn\u2019t configured in this build. Your local library is unchanged.");
// A status reply is a few fields; a generated image comes as Base64 PNG of a few megabytes.
constexpr qint64 kAvailabilityReplyBytes = 64 * 1024;
constexpr qint64 kGenerationReplyBytes = 32 * 1024 * 1024;

// Used by generate() for any non-200 reply whose body carries no service message of its own.
const QString kGenerateUnfinishedMessage = QStringLiteral(
    "The image request did not finish. Your allowance is unchanged. Retry only when you\u2019re ready.");

} // namespace

// A direct "CharacterPackServiceURL" wins over the derived one, even when it fails to parse. In
// that case the result has no URL, and the avatar address is not tried.
RemoteCharacterGenerator::Endpoint RemoteCharacterGenerator::resolveEndpoint(const BundleInfo& bundle)
{
    // The parsed address has its scheme in lower case, so the check for an encrypted one looks at the text.
    auto encrypted = [](const QString& text) { return text.startsWith(QStringLiteral("https:")); };
    const QString direct = bundle.value(QStringLiteral("CharacterPackServiceURL"));
    if (!direct.isEmpty()) {
        const auto url = ServiceTransports::parseAddress(direct);
        // Usable only when the text parsed and begins with lower-case "https:"; the text is not
        // trimmed first.
        return { url, url && encrypted(direct) };
    }
    const QString avatarText = bundle.value(QStringLiteral("AvatarServiceURL"));
    const auto avatar = ServiceTransports::parseAddress(avatarText);
    // Without a parsable avatar address the result has no URL and is not usable.
    if (!avatar)
        return {};
    // The generation service sits beside the appearance-analysis service.
    QString path = avatar->path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    path = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    // A bare host has an empty path, and lastIndexOf gives -1, so left(0) is empty. The path
    // becomes "/" and the result is "/avatar-pack".
    if (path.isEmpty())
        path = QStringLiteral("/");
    QUrl sibling = *avatar;
    sibling.setPath(path + QStringLiteral("avatar-pack"));
    // The avatar address's query and fragment are dropped so they don't carry over to the
    // generation request.
    sibling.setQuery(QString());
    sibling.setFragment(QString());
    return { sibling, encrypted(avatarText) };
}

std::optional<QUrl> RemoteCharacterGenerator::endpointFrom(const BundleInfo& bundle)
{
    return resolveEndpoint(bundle).url;
}

RemoteCharacterGenerator::RemoteCharacterGenerator(const BundleInfo& bundle, Transport transport)
    : RemoteCharacterGenerator(resolveEndpoint(bundle), std::move(transport))
{ }

// A given URL is checked by its parsed scheme, not by its text as the bundle path does.
RemoteCharacterGenerator::RemoteCharacterGenerator(std::optional<QUrl> endpoint, Transport transport)
    : RemoteCharacterGenerator(
        Endpoint { endpoint, endpoint && endpoint->scheme() == QStringLiteral("https") },
        std::move(transport))
{ }

// An empty transport is replaced by the standard one, which sends through HttpClient.
RemoteCharacterGenerator::RemoteCharacterGenerator(Endpoint endpoint, Transport transport)
    : m_endpoint(std::move(endpoint.url))
    , m_usable(endpoint.usable)
    , m_transport(transport ? std::move(transport) : ServiceTransports::standard())
{ }

std::optional<QUrl> RemoteCharacterGenerator::usableEndpoint() const
{
    if (!m_usable)
        return std::nullopt;
    return m_endpoint;
}

// Transport failures become errors. A 200 reply is parsed into the service's own availability. Any
// other status reports the service as unavailable, with the service's message when it has one.
QCoro::Task<CharacterAvailabilityResult> RemoteCharacterGenerator::availability() const
{
    const auto endpoint = usableEndpoint();
    if (!endpoint)
        co_return CharacterServiceAvailability { false, QStringLiteral("unconfigured"), kUnconfiguredMessage,
            {} };

    HttpRequest request;
    request.method = QByteArrayLiteral("GET");
    request.url = *endpoint;
    request.timeout = 15s;
    request.deadline = 30s;
    request.maxResponseBytes = kAvailabilityReplyBytes;
    auto pending = m_transport(std::move(request));
    const HttpResult reply = co_await pending;
    if (!reply)
        co_return std::unexpected(CharacterServiceError(reply.error()));

    // A 405 means the address answered but does not accept GET; it counts as available, with no
    // reason or message.
    if (reply->status == 405)
        co_return CharacterServiceAvailability { true, {}, {}, {} };
    if (reply->status == 200) {
        auto object = Json::parseObject(reply->body);
        if (!object)
            co_return std::unexpected(CharacterServiceError(object.error()));
        auto availability = CharacterServiceAvailability::fromJson(*object);
        if (!availability)
            co_return std::unexpected(CharacterServiceError(availability.error()));
        // The message is shown as it stands.
        if (availability->message)
            availability->message = ServiceMessages::shortened(*availability->message);
        co_return *availability;
    }
    co_return CharacterServiceAvailability { false, QStringLiteral("service_unavailable"),
        ServiceTransports::errorMessage(reply->body).value_or(kUnavailableMessage), {} };
}

// A transport failure, unencodable input or unparsable 200 body becomes an error. Any other status
// becomes a CharacterPackFailure carrying the service's message or the default one.
QCoro::Task<CharacterGenerationResult> RemoteCharacterGenerator::generate(CharacterGenerationInput input)
{
    const auto endpoint = usableEndpoint();
    if (!endpoint)
        co_return std::unexpected(
            CharacterServiceError(CharacterPackFailure { kGenerateUnconfiguredMessage }));

    auto body = Json::encodeCompact(input.toJson());
    if (!body)
        co_return std::unexpected(CharacterServiceError(body.error()));
    HttpRequest request;
    request.method = QByteArrayLiteral("POST");
    request.url = *endpoint;
    request.headers = { { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") } };
    request.body = std::move(*body);
    request.timeout = 180s;
    request.deadline = 300s;
    request.maxResponseBytes = kGenerationReplyBytes;
    auto pending = m_transport(std::move(request));
    const HttpResult reply = co_await pending;
    if (!reply)
        co_return std::unexpected(CharacterServiceError(reply.error()));

    if (reply->status == 200) {
        auto object = Json::parseObject(reply->body);
        if (!object)
            co_return std::unexpected(CharacterServiceError(object.error()));
        auto output = CharacterGenerationOutput::fromJson(*object);
        if (!output)
            co_return std::unexpected(CharacterServiceError(output.error()));
        co_return std::move(*output);
    }
    co_return std::unexpected(CharacterServiceError(CharacterPackFailure {
        ServiceTransports::errorMessage(reply->body).value_or(kGenerateUnfinishedMessage) }));
}

} // namespace glimplet
