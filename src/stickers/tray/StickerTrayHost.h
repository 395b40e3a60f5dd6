#pragma once

#include "stickers/tray/StickerBrowser.h"

#include <functional>
#include <memory>

class QWidget;

namespace glimplet {

class EditorViewModel;
class FluentDownloads;
class FluentLibrary;
class HttpClient;

// The sticker tray's side of the editor window: the shared library, download state and HTTP client that
// every window's tray uses, and the factory that puts a tray in a page's sidebar. The program makes one.
class StickerTrayHost {
public:
    // The Characters sidebar for the tray's Character tab; without one the tab is not offered.
    using CharacterSidebarFactory = std::function<QWidget*(EditorViewModel& model, QWidget* parent)>;

    struct Settings {
        QString fluentRawHost;
        QString giphyKeySetting;
        QString giphyHost;
    };

    // The program's settings from the bundle information.
    static Settings bundleSettings();

    StickerTrayHost(FilePanels& filePanels, Timer& timer, Settings settings);
    ~StickerTrayHost();

    FluentLibrary& library() const { return *m_library; }
    FluentDownloads& downloads() const { return *m_downloads; }

    // Sets the content of the Character tab.
    void setCharacterSidebar(CharacterSidebarFactory factory) { m_characterSidebar = std::move(factory); }

    // The page's tray: compact, on the page's tab (kept by the page when the picker changes it); a pick
    // becomes a sticker layer by the cascade, and "Done" and every pick close the panel.
    QWidget* makeTray(EditorViewModel& model) const;

private:
    StickerTransport transport() const;

    FilePanels& m_filePanels;
    Timer& m_timer;
    Settings m_settings;
    std::unique_ptr<HttpClient> m_client;
    std::unique_ptr<FluentLibrary> m_library;
    std::unique_ptr<FluentDownloads> m_downloads;
    CharacterSidebarFactory m_characterSidebar;
};

} // namespace glimplet
