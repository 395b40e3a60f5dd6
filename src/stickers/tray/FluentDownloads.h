#pragma once

#include "stickers/tray/FluentLibrary.h"
#include "stickers/tray/StickerTransport.h"

#include <QObject>
#include <QSet>
#include <chrono>
#include <expected>
#include <memory>
#include <stop_token>

namespace glimplet {

// Why one sticker download failed; none of these reaches the user, a failed run only says it was
// interrupted.
enum class FluentDownloadError {
    badURL, // the address or the cache place is not acceptable; nothing was sent
    transport, // no response: no connection, the timeout, a body past its size
    cancelled, // the run was cancelled before the response was examined
    badServerResponse, // a status other than 200, or a body of another length
    cannotDecodeContentData, // the Git blob digest differs, or the body is no image
    fileSystem, // the cache folder or the file could not be written
};

// The offline state of the Fluent library, shared by every editor window's tray: the names that can be
// shown now (this set only grows), whether a download run is going on, and the last run's failure message.
// A run downloads every missing sticker, at most four at once in catalogue order, checks each body's
// length, Git blob identifier and image format, and writes it atomically into the library's cache folder.
// Main thread only.
class FluentDownloads final : public QObject {
    Q_OBJECT
public:
    static constexpr int maxInFlight = 4;
    static constexpr std::chrono::milliseconds requestTimeout { 45'000 };
    static constexpr auto pathPrefix = "/microsoft/fluentui-emoji/";
    static QString interruptedMessage();

    // `rawHost` is the only host downloads are taken from (https only); empty refuses every download.
    // The available names are computed here, once.
    FluentDownloads(
        FluentLibrary& library, StickerTransport transport, QString rawHost, QObject* parent = nullptr);
    ~FluentDownloads() override;

    FluentLibrary& library() const { return m_library; }
    const QSet<QString>& available() const { return m_available; }
    bool isDownloading() const { return m_run != nullptr; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    // The catalogue's stickers that are not available, in catalogue order.
    QList<MacFluentSticker> missingStickers();

    // Starts a run unless one is going or nothing is missing.
    void downloadAll();
    // Cancels the running run, which then ends without a message and keeps what it stored.
    void pause();

    // One download, for a sticker whose download goes to `cachePath`.
    static QCoro::Task<std::expected<QString, FluentDownloadError>> downloadSticker(MacFluentSticker sticker,
        std::optional<QString> cachePath, QString rawHost, StickerTransport transport, std::stop_token stop);
    // The Git blob identifier of `body`: SHA-1 of "blob <length>\0" and the body, in lower-case hex.
    static QString gitBlobSHA1Hex(const QByteArray& body);

Q_SIGNALS:
    // Any of the three published fields changed.
    void changed();

private:
    struct Run;

    void startNext(const std::shared_ptr<Run>& run);
    void childFinished(
        const std::shared_ptr<Run>& run, const std::expected<QString, FluentDownloadError>& result);
    void fail(const std::shared_ptr<Run>& run);
    void finish(const std::shared_ptr<Run>& run, bool success);

    FluentLibrary& m_library;
    StickerTransport m_transport;
    QString m_rawHost;
    QSet<QString> m_available;
    std::optional<QString> m_errorMessage;
    std::shared_ptr<Run> m_run;
};

} // namespace glimplet
