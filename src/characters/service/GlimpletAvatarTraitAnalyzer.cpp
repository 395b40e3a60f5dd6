/*
 * Sends capture frames to a remote avatar service and turns its reply into an AvatarTraitProfile.
 * analyze picks at most three frames, encodes them as JPEG on a worker thread and posts them as
 * Base64 strings in a JSON body through the injected transport. Each failure along the way is
 * mapped to an AvatarTraitAnalysisError. The endpoint comes from the bundle's AvatarServiceURL
 * value, and nothing is sent unless it uses https.
 */
#include "characters/service/GlimpletAvatarTraitAnalyzer.h"

#include "platform/bundle/BundleInfo.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImageWriter>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>

namespace glimplet {

namespace {

using namespace std::chrono_literals;

// JPEG quality passed to QImageWriter, on its 0 to 100 scale.
constexpr int kJpegQuality = 78;
// The number of frames taken as given when none carries a recognised pose.
constexpr qsizetype kMaxFrames = 3;

std::optional<QByteArray> jpegOf(const QImage& image)
{
    // A null image or a failed or empty write both give nullopt; the bytes are written into an
    // in-memory buffer.
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArrayLiteral("jpeg"));
    writer.setQuality(kJpegQuality);
    if (!writer.write(image) || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

// Frames that cannot be encoded are left out; the rest still go.
QList<QByteArray> encodedFrames(const QList<AvatarCaptureFrame>& frames)
{
    QList<QByteArray> images;
    for (const AvatarCaptureFrame& frame : frames) {
        if (auto jpeg = jpegOf(frame.image))
            images.append(std::move(*jpeg));
    }
    return images;
}

bool isEncrypted(const std::optional<QUrl>& url)
{
    // A missing endpoint, or any scheme but https, counts as an unavailable service.
    return url && url->scheme() == QStringLiteral("https");
}

} // namespace

std::optional<QUrl> GlimpletAvatarTraitAnalyzer::endpointFrom(const BundleInfo& bundle)
{
    return ServiceTransports::parseAddress(bundle.value(QStringLiteral("AvatarServiceURL")).trimmed());
}

GlimpletAvatarTraitAnalyzer::GlimpletAvatarTraitAnalyzer(
    std::optional<QUrl> endpoint, ServiceTransport transport)
    : m_endpoint(std::move(endpoint))
    , m_transport(transport ? std::move(transport) : ServiceTransports::standard())
{ }

QList<AvatarCaptureFrame> GlimpletAvatarTraitAnalyzer::selectFrames(const QList<AvatarCaptureFrame>& frames)
{
    // Takes the first frame of each pose in the order neutral, left, right, so at most three. Only
    // when none of these poses is present does it take the first three frames as given; an empty
    // input gives an empty list.
    QList<AvatarCaptureFrame> selection;
    for (AvatarCapturePose pose :
        { AvatarCapturePose::neutral, AvatarCapturePose::left, AvatarCapturePose::right }) {
        const auto match = std::find_if(frames.begin(), frames.end(),
            [pose](const AvatarCaptureFrame& frame) { return frame.pose == pose; });
        if (match != frames.end())
            selection.append(*match);
    }
    if (!selection.isEmpty())
        return selection;
    return frames.first(std::min(frames.size(), kMaxFrames));
}

JsonResult<QByteArray> GlimpletAvatarTraitAnalyzer::requestBody(const QList<QByteArray>& jpegImages)
{
    QJsonArray frames;
    for (const QByteArray& jpeg : jpegImages)
        frames.append(QString::fromLatin1(jpeg.toBase64()));
    auto body = Json::encodeCompact(QJsonObject { { QStringLiteral("frames"), frames } });
    if (!body)
        return body;
    // The service has always received the solidus escaped; the Base64 text is the only place one occurs.
    body->replace('/', QByteArrayLiteral("\\/"));
    return body;
}

QCoro::Task<AvatarTraitAnalysisResult> GlimpletAvatarTraitAnalyzer::analyze(QList<AvatarCaptureFrame> frames)
{
    if (!isEncrypted(m_endpoint))
        co_return std::unexpected(AvatarTraitAnalysisError::serviceUnavailable());
    // Endpoint and transport are read into locals before the first suspension, and the request
    // uses those values.
    const QUrl endpoint = *m_endpoint;
    const ServiceTransport transport = m_transport;

    const QList<AvatarCaptureFrame> selected = selectFrames(frames);
    if (selected.isEmpty())
        co_return std::unexpected(AvatarTraitAnalysisError::invalidImage());
    // JPEG encoding of full-size photos is slow enough to keep off the main thread.
    auto encoding = QtConcurrent::run([selected] { return encodedFrames(selected); });
    const QList<QByteArray> images = co_await encoding;
    if (images.isEmpty())
        co_return std::unexpected(AvatarTraitAnalysisError::invalidImage());

    auto body = requestBody(images);
    if (!body)
        co_return std::unexpected(body.error());
    HttpRequest request;
    request.method = QByteArrayLiteral("POST");
    request.url = endpoint;
    request.headers = { { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") } };
    request.body = std::move(*body);
    request.timeout = 30s;
    request.deadline = 90s;
    // The reply is a small JSON record of traits.
    request.maxResponseBytes = 1024 * 1024;
    auto pending = transport(std::move(request));
    const HttpResult reply = co_await pending;
    if (!reply)
        co_return std::unexpected(reply.error());

    // A reply without an HTTP status line of its own.
    if (reply->status < 100 || reply->status > 599)
        co_return std::unexpected(AvatarTraitAnalysisError::invalidResponse());
    if (reply->isSuccess()) {
        // A successful reply must parse as a JSON object and as a profile; either error is
        // returned as is.
        auto object = Json::parseObject(reply->body);
        if (!object)
            co_return std::unexpected(object.error());
        auto traits = AvatarTraitProfile::fromJson(*object);
        if (!traits)
            co_return std::unexpected(traits.error());
        co_return *traits;
    }
    // Any other status uses the service's own error message when errorMessage finds one, otherwise
    // the unavailable message.
    co_return std::unexpected(AvatarTraitAnalysisError::service(
        ServiceTransports::errorMessage(reply->body)
            .value_or(AvatarTraitAnalysisError::serviceUnavailable().message())));
}

} // namespace glimplet
