#pragma once

#include "editor/window/MacStickerDraft.h"
#include "platform/async/Timer.h"
#include "stickers/tray/StickerTransport.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>

namespace glimplet {

// One sticker of a GIPHY page: its id, title and the address of its small still thumbnail.
struct GiphyResult {
    QString id;
    QString title;
    QString stillURL;
    friend bool operator==(const GiphyResult&, const GiphyResult&) = default;
};

namespace Giphy {

// The key from its setting: trimmed; none when empty or when it still holds an unexpanded "$(".
std::optional<QString> apiKey(const QString& setting);
// Trending for a query that is blank once trimmed, else search; "q" carries the query untrimmed, and
// only when it is not empty. Items in the order api_key, limit, q. None without a host.
std::optional<QUrl> requestURL(const QString& host, const QString& apiKey, const QString& query);
// {"data": [{"id", "title", "images": {"fixed_height_small_still": {"url"}}}]}, all required: one bad
// result rejects the page.
std::optional<QList<GiphyResult>> decodePage(const QByteArray& body);

} // namespace Giphy

// The GIPHY tab's search: 0.35 s after the query last changed it fetches a page of 24 stickers, then every
// thumbnail at once. A query change cancels the search before it, so a reply that arrives for an older
// query is dropped. `loading` lasts from the start of a fetch until its last thumbnail arrived or failed.
// Main thread only; the tab owns it and drops it when the tab goes away.
class GiphySearch final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds debounce { 350 };
    // Generous bounds for a page of JSON and for one small still image.
    static constexpr qint64 maxPageBytes = 4 * 1024 * 1024;
    static constexpr qint64 maxThumbnailBytes = 2 * 1024 * 1024;

    GiphySearch(
        QString apiKey, QString host, StickerTransport transport, Timer& timer, QObject* parent = nullptr);
    ~GiphySearch() override;

    // Cancels the running search and starts a new one (after the debounce) for `query`. The tab calls it
    // when it is shown and on every edit of the search text.
    void setQuery(const QString& query);

    const QList<GiphyResult>& results() const { return m_results; }
    const QHash<QString, QByteArray>& thumbnails() const { return m_thumbnails; }
    bool isLoading() const { return m_loading; }

    // A click on a tile: the draft of the result's thumbnail, when it has arrived and is an image.
    std::optional<MacStickerDraft> draftFor(const GiphyResult& result) const;

    // One thumbnail: the body of a 2xx reply from an http or https address with a host; none otherwise.
    static QCoro::Task<std::optional<QByteArray>> loadThumbnail(
        QString address, StickerTransport transport, std::stop_token stop);

Q_SIGNALS:
    void resultsChanged();
    void thumbnailArrived(const QString& id);
    void loadingChanged(bool loading);

private:
    QCoro::Task<> fetch(QString query, std::stop_token stop, quint64 generation);
    void endFetch(quint64 generation);
    void setLoading(bool loading);

    QString m_apiKey;
    QString m_host;
    StickerTransport m_transport;
    Timer& m_timer;
    TimerHandle m_pending;
    std::stop_source m_stop;
    quint64 m_generation = 0;
    QList<GiphyResult> m_results;
    QHash<QString, QByteArray> m_thumbnails;
    bool m_loading = false;
};

} // namespace glimplet
