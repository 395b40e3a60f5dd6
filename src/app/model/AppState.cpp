/*
 * Keeps the capture list and metadata map in memory and changes either only by replacing it with
 * an edited copy through setCaptures or setCaptureMetadata, which emit the matching signal.
 * Metadata is keyed by captureKey(url) and saved in full after each edit. Stack membership lives
 * in the stack store, keyed by URL. Deletion checks library membership, the captures folder and
 * the project file before anything reaches the Trash. Text analysis runs as a detached coroutine
 * whose result is kept only while the item is still listed.
 */
#include "app/model/AppState.h"

#include "app/model/CaptureKey.h"
#include "core/AppSettings.h"
#include "editor/model/EditorProjectStore.h"
#include "editor/model/ImagePasteboardItem.h"
#include "platform/images/ImageDensity.h"
#include "platform/images/ImageLoader.h"
#include "platform/pasteboard/Pasteboard.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QThread>

#include <algorithm>

namespace glimplet {

namespace {

    const QString kOnlyLibraryCaptures = QStringLiteral("Only screenshots in the capture library can be moved to Trash.");

    // The path with its symbolic links resolved as far as it exists, and "." and ".." taken out.
    QString resolvedPath(const QString& path)
    {
        // Walks up to the nearest existing ancestor and canonicalises that. For example,
        // "/home/u/link/new/a.png", where link points to /data and new does not exist, gives rest
        // "/new/a.png" on "/data", which yields "/data/new/a.png".
        QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        QString rest;
        while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
            const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
            // When no ancestor below the root exists, the cleaned input is returned unresolved.
            if (slash <= 0)
                return QDir::cleanPath(path);
            rest = existing.mid(slash) + rest;
            existing = existing.left(slash);
        }
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
    }

    QString parentFolder(const QString& path) { return QFileInfo(path).absolutePath(); }

    void sortIgnoringCase(QStringList& texts)
    {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // A stable sort, so texts that differ only in case keep their earlier relative order.
        std::stable_sort(texts.begin(), texts.end(),
            [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    }

    // Q_ASSERT vanishes in release builds, leaving the parameter unused there.
    void assertMainThread([[maybe_unused]] const QObject* object)
    {
        Q_ASSERT(QThread::currentThread() == object->thread());
    }

} // namespace

FileResult<void> moveItemToTrash(const QUrl& url)
{
    // Only success or the error is passed on; the Trash location that comes back is dropped.
    const FileResult<QString> moved = FileOps::moveToTrash(url.toLocalFile());
    if (!moved)
        return std::unexpected(moved.error());
    return {};
}

AppState::AppState(AppSettings& settings, std::unique_ptr<CaptureMetadataStore> metadataStore,
    std::unique_ptr<CaptureStackStore> stackStore, std::unique_ptr<CaptureService> captureService, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_metadataStore(std::move(metadataStore))
    , m_stackStore(std::move(stackStore))
    , m_captureService(std::move(captureService))
{
    m_captures = m_captureService->recentCaptures();
    m_captureMetadata = m_metadataStore->load();
}

AppState::~AppState() = default;

void AppState::setCaptures(QList<CaptureItem> captures)
{
    m_captures = std::move(captures);
    Q_EMIT capturesChanged();
}

void AppState::setCaptureMetadata(QMap<QString, CaptureMetadata> metadata)
{
    m_captureMetadata = std::move(metadata);
    Q_EMIT captureMetadataChanged();
}

bool AppState::isInLibrary(const QUuid& id) const
{
    return std::any_of(
        m_captures.begin(), m_captures.end(), [&](const CaptureItem& item) { return item.id == id; });
}

CaptureItem AppState::addCapture(const QUrl& url, std::optional<QUuid> stackID)
{
    assertMainThread(this);
    // The stack link is recorded before the item is listed, so a stack query answered on
    // capturesChanged already sees it.
    if (stackID)
        m_stackStore->assign(url, *stackID);
    CaptureItem item { QUuid::createUuid(), url, QDateTime::currentDateTimeUtc() };
    QList<CaptureItem> captures = m_captures;
    // Re-adding a URL replaces its item with one under a new id, so a pending analysis of the old
    // item finds its id gone and is discarded.
    captures.removeIf([&](const CaptureItem& existing) { return existing.url == url; });
    captures.prepend(item);
    setCaptures(std::move(captures));
    // The analysis runs on by itself; its result is applied only if the item is still here by then.
    QCoro::Task<> analysis = analyzeCapture(item);
    return item;
}

QCoro::Task<> AppState::analyzeCapture(CaptureItem item)
{
    // The store's analysis can finish after this model is destroyed, so the guard is taken before
    // the first await.
    const QPointer<AppState> self(this);
    QCoro::Task<CaptureAnalysis> analysis = m_metadataStore->analyze(item.url);
    const CaptureAnalysis result = co_await analysis;
    if (!self || !self->isInLibrary(item.id))
        co_return;
    self->applyAnalysis(item, result.text, result.suggestions);
}

std::expected<void, LibraryError> AppState::deleteCapture(const CaptureItem& item)
{
    assertMainThread(this);
    // Both sides are resolved, so a symlinked captures folder or a link path to a capture still
    // compares equal.
    const QString libraryFolder = resolvedPath(m_captureService->capturesDirectory());
    if (!isInLibrary(item.id))
        return std::unexpected(LibraryError { CaptureError::failed(kOnlyLibraryCaptures) });
    const QString capturePath = item.url.toLocalFile();
    // Only files directly inside the captures folder pass; a file in a subfolder of it is refused
    // too.
    if (parentFolder(resolvedPath(capturePath)) != libraryFolder)
        return std::unexpected(LibraryError { CaptureError::failed(kOnlyLibraryCaptures) });

    const EditorProjectStore projectStore;
    const QString key = captureKey(item.url);
    const QString projectPath = projectStore.projectURL(capturePath);
    // The project is read before anything is trashed, so an unreadable project leaves the library
    // and the disk untouched.
    const auto project = projectStore.load(capturePath);
    if (!project)
        return std::unexpected(LibraryError { project.error() });
    QStringList companions { projectPath };
    if (*project && (*project)->backgroundImageAssetName) {
        if (auto sidecar = projectStore.assetURL(*(*project)->backgroundImageAssetName, capturePath))
            companions.append(*sidecar);
    }

    // The capture itself goes first; if that fails, nothing else has changed yet.
    if (auto trashed = moveItemToTrash(item.url); !trashed)
        return std::unexpected(LibraryError { trashed.error() });
    QList<CaptureItem> captures = m_captures;
    captures.removeIf([&](const CaptureItem& existing) { return existing.id == item.id; });
    setCaptures(std::move(captures));
    m_stackStore->remove(item.url);
    QMap<QString, CaptureMetadata> metadata = m_captureMetadata;
    metadata.remove(key);
    setCaptureMetadata(std::move(metadata));
    m_metadataStore->save(m_captureMetadata);

    // A failure here is returned after the capture is already trashed and forgotten; companions
    // after it stay in place.
    for (const QString& companion : companions) {
        const QFileInfo info(companion);
        // A dangling symbolic link does not exist yet is still trashed.
        if (!info.exists() && !info.isSymLink())
            continue;
        if (auto trashed = moveItemToTrash(QUrl::fromLocalFile(companion)); !trashed)
            return std::unexpected(LibraryError { trashed.error() });
    }
    return {};
}

std::expected<void, LibraryError> AppState::deleteStack(const CaptureItem& item)
{
    // Each member passes through deleteCapture's own checks, so one outside the folder stops the
    // loop there.
    for (const CaptureItem& member : stackItems(item)) {
        if (auto deleted = deleteCapture(member); !deleted)
            return deleted;
    }
    return {};
}

std::optional<QUuid> AppState::stackIDOf(const CaptureItem& item) const { return m_stackStore->stackID(item.url); }

QList<CaptureItem> AppState::stackItems(const CaptureItem& item) const
{
    const std::optional<QUuid> stack = stackIDOf(item);
    // An unstacked item is returned as it is, even when it is no longer in the library.
    if (!stack)
        return { item };
    QList<CaptureItem> members;
    for (const CaptureItem& capture : m_captures) {
        if (stackIDOf(capture) == stack)
            members.prepend(capture);
    }
    return members;
}

QList<CaptureItem> AppState::stackRepresentatives() const
{
    QSet<QUuid> seen;
    QList<CaptureItem> representatives;
    for (const CaptureItem& capture : m_captures) {
        const std::optional<QUuid> stack = stackIDOf(capture);
        if (!stack) {
            representatives.append(capture);
        } else if (!seen.contains(*stack)) {
            seen.insert(*stack);
            representatives.append(capture);
        }
    }
    return representatives;
}

bool AppState::copyToPasteboard(Pasteboard& pasteboard, const CaptureItem& item) const
{
    const QString path = item.url.toLocalFile();
    // The suffix check ignores case, so "clip.GIF" is handed over as a file and never decoded.
    if (QFileInfo(path).suffix().toLower() == QStringLiteral("gif"))
        return pasteboard.replaceContents(PasteboardItem::gifFile(path));
    const ImageResult<QImage> image = ImageLoader::load(path);
    if (!image)
        return false;
    // The file's density over the default gives the backing scale; a file at twice the default
    // density gives 2.0.
    const qreal backingScale = ImageDensity::densityOfFile(path).x / ImageDensity::defaultDpi;
    return pasteboard.replaceContents(makePasteboardItem(*image, backingScale));
}

FileResult<void> AppState::copyFile(const CaptureItem& item, const QUrl& destination) const
{
    const QString source = item.url.toLocalFile();
    const QString target = destination.toLocalFile();
    // The same file under two spellings or through a link reports success without copying it onto
    // itself.
    if (resolvedPath(source) == resolvedPath(target))
        return {};
    return FileOps::copyReplacing(source, target);
}

CaptureMetadata AppState::getMetadata(const CaptureItem& item) const
{
    // A capture with no record gets a default-constructed, empty one.
    return m_captureMetadata.value(captureKey(item.url));
}

QStringList AppState::allLabels() const
{
    QStringList labels;
    QSet<QString> seen;
    // Duplicates are exact matches only, so "Bug" and "bug" both stay; first-seen order survives
    // the stable sort.
    auto gather = [&](const QStringList& texts) {
        for (const QString& text : texts) {
            if (!seen.contains(text)) {
                seen.insert(text);
                labels.append(text);
            }
        }
    };
    for (const CaptureMetadata& record : m_captureMetadata) {
        gather(record.labels);
        gather(record.suggestedLabels);
    }
    sortIgnoringCase(labels);
    return labels;
}

void AppState::updateMetadata(const CaptureItem& item, const std::function<void(CaptureMetadata&)>& edit)
{
    assertMainThread(this);
    const QString key = captureKey(item.url);
    QMap<QString, CaptureMetadata> metadata = m_captureMetadata;
    // An absent key gives an empty record, which is inserted and saved even if the edit leaves it
    // empty.
    CaptureMetadata record = metadata.value(key);
    edit(record);
    metadata.insert(key, std::move(record));
    setCaptureMetadata(std::move(metadata));
    m_metadataStore->save(m_captureMetadata);
}

void AppState::addLabel(const QString& text, const CaptureItem& item)
{
    const QString label = text.trimmed();
    // A label that is empty after trimming is ignored before any record is touched.
    if (label.isEmpty())
        return;
    updateMetadata(item, [&](CaptureMetadata& record) {
        // A label already there in any case leaves the record as it was, though the map is still
        // saved.
        if (record.labels.contains(label, Qt::CaseInsensitive))
            return;
        record.labels.append(label);
        sortIgnoringCase(record.labels);
        // Suggestions matching the accepted label in any case are dropped, so they are not offered
        // again.
        record.suggestedLabels.removeIf(
            [&](const QString& suggestion) { return suggestion.compare(label, Qt::CaseInsensitive) == 0; });
    });
}

void AppState::removeLabel(const QString& text, const CaptureItem& item)
{
    updateMetadata(item, [&](CaptureMetadata& record) {
        // The text is not trimmed, so " bug" does not remove "bug"; the match otherwise ignores
        // case.
        record.labels.removeIf([&](const QString& label) { return label.compare(text, Qt::CaseInsensitive) == 0; });
    });
}

void AppState::applyAnalysis(const CaptureItem& item, const QString& text, const QStringList& suggestions)
{
    updateMetadata(item, [&](CaptureMetadata& record) { record.mergeAnalysis(text, suggestions); });
}

} // namespace glimplet
