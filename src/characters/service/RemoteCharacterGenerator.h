#pragma once

#include "characters/service/CharacterImageGenerating.h"
#include "characters/service/ServiceTransport.h"

#include <QUrl>
#include <functional>
#include <optional>

namespace glimplet {

class BundleInfo;

using CharacterAvailabilityResult = std::expected<CharacterServiceAvailability, CharacterServiceError>;

// The client of the remote character-generation service. Its address comes from the bundle information;
// nothing is sent unless that address is https.
class RemoteCharacterGenerator : public CharacterImageGenerating {
public:
    // The default sends through an HttpClient.
    using Transport = ServiceTransport;

    // "CharacterPackServiceURL" as written; without it, the folder of "AvatarServiceURL" with
    // "avatar-pack" as its last component. An empty value counts as not set.
    static std::optional<QUrl> endpointFrom(const BundleInfo& bundle);

    explicit RemoteCharacterGenerator(const BundleInfo& bundle, Transport transport = {});
    // Usable when its scheme is https.
    RemoteCharacterGenerator(std::optional<QUrl> endpoint, Transport transport);

    const std::optional<QUrl>& endpoint() const { return m_endpoint; }

    QCoro::Task<CharacterAvailabilityResult> availability() const;
    QCoro::Task<CharacterGenerationResult> generate(CharacterGenerationInput input) override;

private:
    struct Endpoint {
        std::optional<QUrl> url;
        // The address as written starts with "https:" in lower case; nothing is sent otherwise.
        bool usable = false;
    };
    static Endpoint resolveEndpoint(const BundleInfo& bundle);
    RemoteCharacterGenerator(Endpoint endpoint, Transport transport);

    std::optional<QUrl> usableEndpoint() const;

    std::optional<QUrl> m_endpoint;
    bool m_usable = false;
    Transport m_transport;
};

} // namespace glimplet
