#pragma once

#include "app/model/CaptureMetadata.h"
#include "app/model/CaptureMetadataStore.h"
#include "app/model/CaptureStackStore.h"
#include "app/model/LibraryError.h"
#include "capture/service/CaptureService.h"
#include "core/CaptureItem.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QUrl>
#include <QUuid>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace glimplet {

class AppSettings;
class Pasteboard;

// Moves the file to the desktop's Trash.
FileResult<void> moveItemToTrash(const QUrl& url);

// The application's model: the capture library and its labels, recognised text and stacks, with the
// shared settings, the capture engine and the two stores that persist library data. One instance lives
// for the whole run, on the main thread.
class AppState : public QObject {
    Q_OBJECT
public:
    // Takes the stores and the engine, then reads the library: every capture in the captures folder,
    // newest first, and the stored metadata.
    AppState(AppSettings& settings, std::unique_ptr<CaptureMetadataStore> metadataStore,
        std::unique_ptr<CaptureStackStore> stackStore, std::unique_ptr<CaptureService> captureService,
        QObject* parent = nullptr);
    ~AppState() override;

    // Newest first; no two items share a file once they came in through addCapture.
    const QList<CaptureItem>& captures() const { return m_captures; }
    // Capture key → labels, suggestions and recognised text.
    const QMap<QString, CaptureMetadata>& captureMetadata() const { return m_captureMetadata; }

    AppSettings& settings() const { return m_settings; }
    CaptureService& captureService() const { return *m_captureService; }
    CaptureMetadataStore& metadataStore() const { return *m_metadataStore; }
    CaptureStackStore& stackStore() const { return *m_stackStore; }

    // Puts the file first in the library (dropping any item for the same URL), records it in the stack
    // when one is given, and starts its analysis without waiting for it.
    CaptureItem addCapture(const QUrl& url, std::optional<QUuid> stackID = std::nullopt);
    // Moves the capture, its project file and its backdrop sidecar to the Trash and forgets its library
    // data. Refused for an item no longer in the library or a file outside the captures folder, and when
    // the project file cannot be read; in those cases nothing changes.
    std::expected<void, LibraryError> deleteCapture(const CaptureItem& item);
    // Deletes the stack's captures, oldest first; the first failure stops and is returned, and what was
    // deleted before it stays deleted.
    std::expected<void, LibraryError> deleteStack(const CaptureItem& item);
    // Recognises the capture's text and applies it, if the item is still in the library when the result
    // arrives.
    QCoro::Task<> analyzeCapture(CaptureItem item);

    // The stack's captures still in the library, oldest first; just the item when it has no stack.
    QList<CaptureItem> stackItems(const CaptureItem& item) const;
    // Every unstacked capture and the newest capture of each stack, in library order.
    QList<CaptureItem> stackRepresentatives() const;

    // Puts the capture on the pasteboard: a still as PNG and TIFF, a GIF as its bytes with its file URL.
    // False when the file cannot be read or the pasteboard refused it; the pasteboard is touched only once
    // the item is ready.
    bool copyToPasteboard(Pasteboard& pasteboard, const CaptureItem& item) const;
    // Copies the capture's file onto `destination` atomically, replacing a file there. A copy onto itself
    // does nothing.
    FileResult<void> copyFile(const CaptureItem& item, const QUrl& destination) const;

    CaptureMetadata getMetadata(const CaptureItem& item) const;
    // Every label and suggested label of the library, without exact duplicates, sorted ignoring case.
    QStringList allLabels() const;
    void addLabel(const QString& text, const CaptureItem& item);
    void removeLabel(const QString& text, const CaptureItem& item);
    void applyAnalysis(const CaptureItem& item, const QString& text, const QStringList& suggestions);
    // Applies the edit to the item's record (made empty when absent), stores it and saves the whole map.
    void updateMetadata(const CaptureItem& item, const std::function<void(CaptureMetadata&)>& edit);

Q_SIGNALS:
    void capturesChanged();
    void captureMetadataChanged();

private:
    void setCaptures(QList<CaptureItem> captures);
    void setCaptureMetadata(QMap<QString, CaptureMetadata> metadata);
    bool isInLibrary(const QUuid& id) const;
    std::optional<QUuid> stackIDOf(const CaptureItem& item) const;

    AppSettings& m_settings;
    std::unique_ptr<CaptureMetadataStore> m_metadataStore;
    std::unique_ptr<CaptureStackStore> m_stackStore;
    std::unique_ptr<CaptureService> m_captureService;
    QList<CaptureItem> m_captures;
    QMap<QString, CaptureMetadata> m_captureMetadata;
};

} // namespace glimplet
