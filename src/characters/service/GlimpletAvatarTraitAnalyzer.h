#pragma once

#include "characters/service/AvatarTraitAnalyzing.h"
#include "characters/service/ServiceTransport.h"

#include <QUrl>
#include <optional>

namespace glimplet {

class BundleInfo;

// The client of the remote appearance-analysis service: posts up to three frames as JPEG and reads back
// the traits. Face photos are sent only to an https address.
class GlimpletAvatarTraitAnalyzer : public AvatarTraitAnalyzing {
public:
    // "AvatarServiceURL" without the white space around it; nothing when empty or not a URL.
    static std::optional<QUrl> endpointFrom(const BundleInfo& bundle);

    explicit GlimpletAvatarTraitAnalyzer(std::optional<QUrl> endpoint, ServiceTransport transport = {});

    const std::optional<QUrl>& endpoint() const { return m_endpoint; }

    QCoro::Task<AvatarTraitAnalysisResult> analyze(QList<AvatarCaptureFrame> frames) override;

    // The frames worth sending: the first neutral, left and right frame in that order; when there is none
    // of those, the first three frames as given.
    static QList<AvatarCaptureFrame> selectFrames(const QList<AvatarCaptureFrame>& frames);

    // The request body for already encoded JPEG images.
    static JsonResult<QByteArray> requestBody(const QList<QByteArray>& jpegImages);

private:
    std::optional<QUrl> m_endpoint;
    ServiceTransport m_transport;
};

} // namespace glimplet
