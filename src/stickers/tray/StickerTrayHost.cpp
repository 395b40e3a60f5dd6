/*
 * Builds each editor page's sticker tray from one set of services that every tray shares. The host
 * owns the HTTP client, the Fluent library and its download state, and gives each new tray
 * references to them plus a transport that wraps the client. Settings are read from the bundle,
 * and the GIPHY host falls back to the public API host when it is blank. makeTray connects the
 * tray's tab, pick and close signals to the page's view model. It passes a Character tab factory,
 * bound to that model, only when one has been set.
 */
#include "stickers/tray/StickerTrayHost.h"

#include "editor/window/EditorViewModel.h"
#include "platform/bundle/BundleInfo.h"
#include "stickers/tray/FluentDownloads.h"
#include "stickers/tray/FluentLibrary.h"

#include <QPointer>

namespace glimplet {

StickerTrayHost::Settings StickerTrayHost::bundleSettings()
{
    const BundleInfo& info = BundleInfo::main();
    // The GIPHY host and the Fluent host are trimmed, but an empty Fluent host stays empty. The
    // GIPHY key is passed on exactly as read.
    QString giphyHost = info.value(QStringLiteral("GIPHY_API_HOST")).trimmed();
    if (giphyHost.isEmpty())
        giphyHost = QStringLiteral("api.giphy.com");
    return { .fluentRawHost = info.value(QStringLiteral("FLUENT_RAW_HOST")).trimmed(),
        .giphyKeySetting = info.value(QStringLiteral("GIPHY_SDK_KEY")),
        .giphyHost = giphyHost };
}

StickerTrayHost::StickerTrayHost(FilePanels& filePanels, Timer& timer, Settings settings)
    : m_filePanels(filePanels)
    , m_timer(timer)
    , m_settings(std::move(settings))
    , m_client(std::make_unique<HttpClient>())
    , m_library(std::make_unique<FluentLibrary>(
          FluentLibrary::standardResourceRoot(), FluentLibrary::standardCacheFolder()))
{
    // Made in the body so that the library it holds by reference and the client behind transport()
    // already exist.
    m_downloads = std::make_unique<FluentDownloads>(*m_library, transport(), m_settings.fluentRawHost);
}

StickerTrayHost::~StickerTrayHost() = default;

StickerTransport StickerTrayHost::transport() const
{
    // Requests that outlive the host end as cancelled.
    return [client = QPointer<HttpClient>(m_client.get())](HttpRequest request) -> QCoro::Task<HttpResult> {
        if (!client)
            co_return std::unexpected(HttpError { HttpErrorKind::cancelled, QStringLiteral("closing") });
        HttpResult result = co_await client->send(std::move(request));
        co_return result;
    };
}

QWidget* StickerTrayHost::makeTray(EditorViewModel& model) const
{
    StickerBrowserServices services { .downloads = *m_downloads,
        .filePanels = m_filePanels,
        .timer = m_timer,
        .transport = transport(),
        .giphyKeySetting = m_settings.giphyKeySetting,
        .giphyHost = m_settings.giphyHost };
    // Stays empty when no factory was set, and the tray then leaves out the Character tab. The
    // lambda holds `model` by reference, so it must not run after that view model is gone.
    std::function<QWidget*(QWidget*)> character;
    if (m_characterSidebar)
        character
            = [factory = m_characterSidebar, &model](QWidget* parent) { return factory(model, parent); };
    // The tray opens on the tab the view model last stored. It is created without a parent, so the
    // caller must give it one or delete it.
    auto* tray
        = new StickerBrowser(std::move(services), true, model.state().stickerTab, std::move(character));
    // Storing each tab change back in the model is what lets the next tray of this page reopen on
    // the same tab.
    QObject::connect(tray, &StickerBrowser::tabChanged, &model, &EditorViewModel::setStickerTab);
    QObject::connect(tray, &StickerBrowser::stickerPicked, &model, &EditorViewModel::addSticker);
    QObject::connect(tray, &StickerBrowser::closeRequested, &model, &EditorViewModel::closeStickerPanel);
    return tray;
}

} // namespace glimplet
