/*
 * Builds GIPHY request addresses, decodes result pages, and runs one debounced search at a time.
 * Each setQuery call cancels the pending timer, stops the previous search's token, starts a fresh
 * stop source, bumps m_generation, and schedules fetch. fetch requests a page, publishes its
 * results, then starts every thumbnail load at once, counting completions with a shared counter to
 * clear the loading flag. The generation stamp and the stop token both tie a fetch to its query,
 * so a stale fetch neither replaces the results nor turns the spinner off.
 */
#include "stickers/tray/GiphySearch.h"

#include "platform/json/FieldDecoder.h"
#include "platform/json/Json.h"
#include "platform/net/HttpClient.h"

#include <QImage>
#include <QPointer>

namespace glimplet {

namespace Giphy {

std::optional<QString> apiKey(const QString& setting)
{
    // Surrounding blanks are removed, so "  abc " becomes "abc".
    const QString key = setting.trimmed();
    if (key.isEmpty() || key.contains(QLatin1String("$(")))
        return std::nullopt;
    return key;
}

std::optional<QUrl> requestURL(const QString& host, const QString& apiKey, const QString& query)
{
    // Without a host, no address is built and no request goes out.
    if (host.isEmpty())
        return std::nullopt;
    // Every character outside the unreserved set is escaped, "+" too, so that the service reads the text
    // exactly as typed (a bare "+" would reach it as a blank).
    auto item = [](const char* name, const QString& value) {
        return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
    };
    // The key is percent-encoded as well. A query "a+b c" travels as "q=a%2Bb%20c".
    QByteArray items = item("api_key", apiKey) + '&' + item("limit", QStringLiteral("24"));
    if (!query.isEmpty())
        items += '&' + item("q", query);
    // The endpoint is chosen on the trimmed query, while q carries the untrimmed text: a query of
    // two blanks asks for trending yet still sends "q=%20%20".
    const QString path = query.trimmed().isEmpty() ? QStringLiteral("/v1/stickers/trending")
                                                   : QStringLiteral("/v1/stickers/search");
    // The host is converted to its ASCII form. If that conversion fails, the host comes back empty
    // and the parsed address has no host, which the check below rejects.
    QUrl url = QUrl::fromEncoded(
        QByteArrayLiteral("https://") + QUrl::toAce(host) + path.toLatin1() + '?' + items, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QList<GiphyResult>> decodePage(const QByteArray& body)
{
    const auto document = Json::parseObject(body);
    if (!document)
        return std::nullopt;
    const auto data = JsonReader(*document).array(QStringLiteral("data"));
    if (!data)
        return std::nullopt;
    QList<GiphyResult> results;
    for (const QJsonValue& value : *data) {
        if (!value.isObject())
            return std::nullopt;
        const JsonReader item(value.toObject());
        GiphyResult result;
        QJsonObject images;
        QJsonObject still;
        FieldDecoder fields;
        // Each nested level is read only after the level above it succeeded. An empty "data" array
        // gives an empty page, not a failure.
        fields.read(item.string(QStringLiteral("id")), result.id)
            .read(item.string(QStringLiteral("title")), result.title)
            .read(item.objectValue(QStringLiteral("images")), images);
        if (!fields.failed())
            fields.read(JsonReader(images).objectValue(QStringLiteral("fixed_height_small_still")), still);
        if (!fields.failed())
            fields.read(JsonReader(still).string(QStringLiteral("url")), result.stillURL);
        if (fields.failed())
            return std::nullopt;
        results.append(result);
    }
    return results;
}

} // namespace Giphy

GiphySearch::GiphySearch(
    QString apiKey, QString host, StickerTransport transport, Timer& timer, QObject* parent)
    : QObject(parent)
    , m_apiKey(std::move(apiKey))
    , m_host(std::move(host))
    , m_transport(std::move(transport))
    , m_timer(timer)
{ }

GiphySearch::~GiphySearch()
{
    // Cancelling the timer keeps the scheduled callback, which captures this, from running;
    // stopping the token tells in-flight requests to give up.
    m_pending.cancel();
    m_stop.request_stop();
}

void GiphySearch::setQuery(const QString& query)
{
    // The old search's token is stopped before a new source replaces it; the old fetch holds its
    // own copy of that token, so its transport and thumbnail loads see the stop.
    m_pending.cancel();
    m_stop.request_stop();
    m_stop = std::stop_source();
    // The generation is increased before scheduling, so every callback of an older fetch compares
    // unequal from now on.
    const quint64 generation = ++m_generation;
    m_pending = m_timer.schedule(debounce, this, [this, query, stop = m_stop.get_token(), generation] {
        // The task is started with this object as its context; its result is ignored.
        QCoro::connect(fetch(query, stop, generation), this, [] {});
    });
}

QCoro::Task<> GiphySearch::fetch(QString query, std::stop_token stop, quint64 generation)
{
    // The QPointer shows whether this object was destroyed during the await. The transport is
    // copied into a local so nothing after the await reads a member.
    QPointer<GiphySearch> self(this);
    // The spinner turns on before the address is checked; every early exit below calls endFetch so
    // it turns off again.
    setLoading(true);
    const auto url = Giphy::requestURL(m_host, m_apiKey, query);
    if (!url) {
        endFetch(generation);
        co_return;
    }
    HttpRequest request;
    request.url = *url;
    request.maxResponseBytes = maxPageBytes;
    request.stopToken = stop;
    StickerTransport transport = m_transport;
    const HttpResult reply = co_await transport(std::move(request));
    if (!self)
        co_return;
    // The status is not looked at: a body that decodes is a page, whatever came with it.
    const auto page = reply && !stop.stop_requested() ? Giphy::decodePage(reply->body) : std::nullopt;
    // A page that arrives after a newer setQuery is dropped, and the results already shown are
    // kept.
    if (!page || generation != m_generation) {
        endFetch(generation);
        co_return;
    }
    m_results = *page;
    Q_EMIT resultsChanged();
    if (m_results.isEmpty()) {
        endFetch(generation);
        co_return;
    }
    // The counter is shared by all thumbnail callbacks. The last one to finish, successful or not,
    // ends the fetch: with 24 results, the 24th completion calls endFetch.
    auto remaining = std::make_shared<qsizetype>(m_results.size());
    for (const GiphyResult& result : std::as_const(m_results)) {
        QCoro::connect(loadThumbnail(result.stillURL, transport, stop), this,
            [this, id = result.id, remaining, generation, stop](const std::optional<QByteArray>& bytes) {
                // A thumbnail that arrives after its search was stopped is not stored and raises
                // no signal.
                if (bytes && !stop.stop_requested()) {
                    m_thumbnails.insert(id, *bytes);
                    Q_EMIT thumbnailArrived(id);
                }
                if (--*remaining == 0)
                    endFetch(generation);
            });
    }
}

void GiphySearch::endFetch(quint64 generation)
{
    // A search that a newer one replaced leaves the spinner to the newer one.
    if (generation == m_generation)
        setLoading(false);
}

void GiphySearch::setLoading(bool loading)
{
    // loadingChanged is emitted only on a real change, so repeated calls with the same value are
    // silent.
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged(loading);
}

std::optional<MacStickerDraft> GiphySearch::draftFor(const GiphyResult& result) const
{
    const auto bytes = m_thumbnails.constFind(result.id);
    // An error page or anything else that is no picture never becomes a sticker.
    if (bytes == m_thumbnails.constEnd() || QImage::fromData(*bytes).isNull())
        return std::nullopt;
    return MacStickerDraft { .name = result.title, .text = {}, .imageData = *bytes };
}

QCoro::Task<std::optional<QByteArray>> GiphySearch::loadThumbnail(
    QString address, StickerTransport transport, std::stop_token stop)
{
    // Only a web address is fetched: a reply must not make the program read a local file.
    const QUrl url(address, QUrl::StrictMode);
    if (!HttpClient::isFetchableUrl(url))
        co_return std::nullopt;
    HttpRequest request;
    request.url = url;
    request.maxResponseBytes = maxThumbnailBytes;
    request.stopToken = stop;
    const HttpResult reply = co_await transport(std::move(request));
    // Unlike the page, a thumbnail must come with a success status.
    if (!reply || !reply->isSuccess())
        co_return std::nullopt;
    co_return reply->body;
}

} // namespace glimplet
