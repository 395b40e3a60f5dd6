/*
 * Downloads the Fluent stickers that are not yet available into the library's cache, a few at a
 * time. downloadAll() builds a shared Run of the missing stickers and starts up to maxInFlight
 * children; each finished child comes back through childFinished(), which records the sticker's
 * name and starts the next one. A failure or a pause marks the run as winding down and stops the
 * others through the run's stop token. finish() clears m_run and emits changed() only for the
 * current run. downloadSticker() checks the address, the size, the git blob digest and the image
 * before it writes a file.
 */
#include "stickers/tray/FluentDownloads.h"

#include "platform/files/FileOps.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImage>

namespace glimplet {

// Shared between the object and each child's completion callback, so a callback from an earlier
// run can be told apart from the current run by its pointer.
struct FluentDownloads::Run {
    QList<MacFluentSticker> missing;
    // Index into missing of the next sticker to start; stickers start in catalog order.
    qsizetype next = 0;
    int inFlight = 0;
    // One stop source per run, whose token is passed to every child's request.
    std::stop_source stop;
    // A child failed or the run was cancelled: the others are being stopped and their names dropped.
    bool windingDown = false;
    bool paused = false;
};

QString FluentDownloads::interruptedMessage()
{
    return QStringLiteral(
        "Download interrupted. Check your connection and try again. Your downloaded stickers are saved.");
}

FluentDownloads::FluentDownloads(
    FluentLibrary& library, StickerTransport transport, QString rawHost, QObject* parent)
    : QObject(parent)
    , m_library(library)
    , m_transport(std::move(transport))
    , m_rawHost(std::move(rawHost))
{
    // Availability is checked against the library only here; after that, m_available grows only
    // through finished downloads.
    for (const MacFluentSticker& sticker : m_library.catalog()) {
        if (m_library.isAvailable(sticker))
            m_available.insert(sticker.name);
    }
}

FluentDownloads::~FluentDownloads()
{
    if (m_run)
        m_run->stop.request_stop();
}

QList<MacFluentSticker> FluentDownloads::missingStickers()
{
    QList<MacFluentSticker> missing;
    for (const MacFluentSticker& sticker : m_library.catalog()) {
        if (!m_available.contains(sticker.name))
            missing.append(sticker);
    }
    return missing;
}

void FluentDownloads::downloadAll()
{
    // A second call during a run is ignored, and when nothing is missing no run is made and
    // changed() is not emitted.
    if (m_run)
        return;
    QList<MacFluentSticker> missing = missingStickers();
    if (missing.isEmpty())
        return;
    auto run = std::make_shared<Run>();
    run->missing = std::move(missing);
    m_run = run;
    m_errorMessage.reset();
    Q_EMIT changed();
    // The loop also stops once m_run is no longer this run, in case a child that finished right
    // away has already ended it.
    for (int i = 0; i < maxInFlight && run->next < run->missing.size() && m_run == run; ++i)
        startNext(run);
}

void FluentDownloads::pause()
{
    if (!m_run)
        return;
    m_run->paused = true;
    // Children then come back cancelled and fail() winds the run down, but because paused is set,
    // finish() leaves no error message.
    m_run->stop.request_stop();
}

void FluentDownloads::startNext(const std::shared_ptr<Run>& run)
{
    // The sticker is copied out before next advances, so each entry is started exactly once.
    const MacFluentSticker sticker = run->missing[run->next++];
    ++run->inFlight;
    QCoro::connect(
        downloadSticker(sticker, m_library.cachePath(sticker), m_rawHost, m_transport, run->stop.get_token()),
        this, [this, run](const std::expected<QString, FluentDownloadError>& result) {
            childFinished(run, result);
        });
}

void FluentDownloads::childFinished(
    const std::shared_ptr<Run>& run, const std::expected<QString, FluentDownloadError>& result)
{
    --run->inFlight;
    if (run->windingDown) {
        // A sibling's failure ends the run: what finishes now is dropped, even a file already written.
        if (run->inFlight == 0)
            finish(run, false);
        return;
    }
    // The first failure ends the run for every child still running.
    if (!result) {
        fail(run);
        return;
    }
    m_available.insert(*result);
    Q_EMIT changed();
    // A child that succeeds after a pause still has its name recorded before the run winds down.
    if (run->paused) {
        fail(run);
        return;
    }
    // When no stickers are left to start, only the last child to return finishes the run
    // successfully.
    if (run->next < run->missing.size())
        startNext(run);
    else if (run->inFlight == 0)
        finish(run, true);
}

void FluentDownloads::fail(const std::shared_ptr<Run>& run)
{
    run->windingDown = true;
    run->stop.request_stop();
    // With no child in flight the run ends now; otherwise the last child to return ends it through
    // the winding-down branch.
    if (run->inFlight == 0)
        finish(run, false);
}

void FluentDownloads::finish(const std::shared_ptr<Run>& run, bool success)
{
    // A stale run, one whose m_run was already replaced or cleared, changes nothing.
    if (m_run != run)
        return;
    // A paused run ends quietly; any other unsuccessful end leaves the interrupted message.
    if (!success && !run->paused)
        m_errorMessage = interruptedMessage();
    m_run.reset();
    Q_EMIT changed();
}

// Git's blob hash: SHA-1 over "blob", the byte count, a NUL and the body, as lower-case hex. A
// 3-byte body is hashed after the header "blob 3\0".
QString FluentDownloads::gitBlobSHA1Hex(const QByteArray& body)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArrayLiteral("blob ") + QByteArray::number(body.size()) + QByteArray(1, '\0'));
    hash.addData(body);
    return QString::fromLatin1(hash.result().toHex());
}

QCoro::Task<std::expected<QString, FluentDownloadError>> FluentDownloads::downloadSticker(
    MacFluentSticker sticker, std::optional<QString> cachePath, QString rawHost, StickerTransport transport,
    std::stop_token stop)
{
    const std::optional<QUrl>& url = sticker.downloadURL;
    // The address is checked before anything is sent: https from the one raw-file host, inside the Fluent
    // repository, and a cache place, a size and a digest to check the body against.
    if (!url || url->scheme() != QLatin1String("https") || rawHost.isEmpty() || url->host() != rawHost
        || !url->path().startsWith(QLatin1String(pathPrefix)) || !cachePath || !sticker.downloadBytes
        || !sticker.blobSHA)
        co_return std::unexpected(FluentDownloadError::badURL);
    HttpRequest request;
    request.url = *url;
    request.timeout = requestTimeout;
    // One byte past the expected size is enough to tell a wrong length; a longer body is not read on.
    request.maxResponseBytes = std::max<qint64>(*sticker.downloadBytes, 0) + 1;
    request.stopToken = stop;
    const HttpResult result = co_await transport(std::move(request));
    if (!result) {
        co_return std::unexpected(result.error().kind == HttpErrorKind::cancelled
                ? FluentDownloadError::cancelled
                : FluentDownloadError::transport);
    }
    // A stop that arrives after a body was received still counts as cancelled, so nothing is
    // written after a pause.
    if (stop.stop_requested())
        co_return std::unexpected(FluentDownloadError::cancelled);
    const QByteArray& body = result->body;
    if (result->status != 200 || body.size() != *sticker.downloadBytes)
        co_return std::unexpected(FluentDownloadError::badServerResponse);
    // A digest mismatch is reported the same way as a body that does not decode as an image.
    if (gitBlobSHA1Hex(body) != *sticker.blobSHA)
        co_return std::unexpected(FluentDownloadError::cannotDecodeContentData);
    if (QImage::fromData(body).isNull())
        co_return std::unexpected(FluentDownloadError::cannotDecodeContentData);
    // The cache folder is made first, then the file is written atomically.
    if (!FileOps::makeFolder(QFileInfo(*cachePath).absolutePath()))
        co_return std::unexpected(FluentDownloadError::fileSystem);
    if (!FileOps::writeAtomically(*cachePath, body))
        co_return std::unexpected(FluentDownloadError::fileSystem);
    // The name returned here is what childFinished() adds to m_available.
    co_return sticker.name;
}

} // namespace glimplet
