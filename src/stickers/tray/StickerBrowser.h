#pragma once

#include "editor/window/MacStickerDraft.h"
#include "editor/window/MacStickerTab.h"
#include "stickers/tray/StickerTransport.h"
#include "stickers/tray/UnicodeEmoji.h"

#include <QList>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace glimplet {

class FilePanels;
class FluentDownloads;
class GiphySearch;
class StickerGrid;
class StickerGridModel;
class Timer;

// What the tray works with, shared by every editor window's tray.
struct StickerBrowserServices {
    FluentDownloads& downloads;
    FilePanels& filePanels;
    // The GIPHY tab's debounce runs on it.
    Timer& timer;
    // GIPHY requests and thumbnails.
    StickerTransport transport;
    // The GIPHY key as set (trimmed and checked here) and the API host.
    QString giphyKeySetting;
    QString giphyHost;
    // The emoji catalogue; empty takes the program's.
    QList<MacUnicodeEmoji> emoji = {};
};

// The sticker tray: a header with "Done", the tab picker (Character — only when the host gives character
// content —, Fluent, Emoji, GIPHY), and on every tab but Character a search field shared by the tabs, the
// tab's content and the import button. Every pick is handed over as a draft (`stickerPicked`) and then
// closes the tray (`closeRequested`); the host owns what happens to both. Fluent stickers follow the shared
// download state live.
class StickerBrowser final : public QWidget {
    Q_OBJECT
public:
    StickerBrowser(StickerBrowserServices services, bool compact, MacStickerTab tab,
        std::function<QWidget*(QWidget* parent)> characterContent = {}, QWidget* parent = nullptr);
    ~StickerBrowser() override;

    MacStickerTab tab() const { return m_tab; }
    void setTab(MacStickerTab tab);
    // The tabs the picker offers, in order.
    const QList<MacStickerTab>& offeredTabs() const { return m_tabs; }

    // The tray's actions.
    void addFluentSticker(const QString& name);
    void addEmoji(const MacUnicodeEmoji& emoji);
    void importSticker();
    void pauseDownload();

    // The parts, for the host's layout and for tests.
    QTabBar& tabBar() const { return *m_tabBar; }
    QLineEdit& searchField() const { return *m_search; }
    QPushButton& doneButton() const { return *m_done; }
    QPushButton& importButton() const { return *m_import; }
    StickerGrid& fluentGrid() const { return *m_fluentGrid; }
    StickerGrid& emojiGrid() const { return *m_emojiGrid; }
    QPushButton& downloadButton() const { return *m_downloadButton; }
    QPushButton& pauseButton() const { return *m_pauseButton; }
    QProgressBar& downloadProgress() const { return *m_progress; }
    // The texts of the download rows now shown, top to bottom.
    QStringList downloadRowTexts() const;
    QLabel& fluentEmptyNotice() const { return *m_fluentEmpty; }
    // The GIPHY tab's search while that tab shows it (it lives only while the tab is shown with a key).
    GiphySearch* giphySearch() const { return m_giphy; }
    StickerGrid* giphyGrid() const { return m_giphyGrid; }
    QWidget* characterContent() const { return m_character; }

Q_SIGNALS:
    void tabChanged(MacStickerTab tab);
    void stickerPicked(const MacStickerDraft& draft);
    void closeRequested();

private:
    QWidget* makeHeader();
    QWidget* makeFluentPage();
    QWidget* makeEmojiPage();
    void showTab();
    void refreshFluent();
    void refreshEmoji();
    void showGiphy(bool shown);
    void pick(const MacStickerDraft& draft);

    StickerBrowserServices m_services;
    bool m_compact;
    MacStickerTab m_tab;
    QList<MacStickerTab> m_tabs;
    QList<MacUnicodeEmoji> m_emoji;
    QTabBar* m_tabBar = nullptr;
    QStackedWidget* m_body = nullptr; // the character content, or the searchable tabs
    QWidget* m_character = nullptr;
    QLineEdit* m_search = nullptr;
    QStackedWidget* m_content = nullptr; // Fluent, Emoji, GIPHY
    QPushButton* m_done = nullptr;
    QPushButton* m_import = nullptr;
    QLabel* m_readyRow = nullptr;
    QLabel* m_completeRow = nullptr;
    QLabel* m_sizeRow = nullptr;
    QLabel* m_errorRow = nullptr;
    QPushButton* m_downloadButton = nullptr;
    QPushButton* m_pauseButton = nullptr;
    QProgressBar* m_progress = nullptr;
    QWidget* m_progressRow = nullptr;
    QLabel* m_fluentEmpty = nullptr;
    StickerGridModel* m_fluentModel = nullptr;
    StickerGrid* m_fluentGrid = nullptr;
    StickerGridModel* m_emojiModel = nullptr;
    StickerGrid* m_emojiGrid = nullptr;
    QWidget* m_giphyPage = nullptr;
    GiphySearch* m_giphy = nullptr;
    StickerGridModel* m_giphyModel = nullptr;
    StickerGrid* m_giphyGrid = nullptr;
};

} // namespace glimplet
