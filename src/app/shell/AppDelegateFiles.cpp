/*
 * Handles what the user does with a stored capture (copy, save a copy, move to Trash, reveal) and
 * brings outside images into the library. Imports go from importImages through openURLs to
 * importAndOpen. That coroutine runs importFile for each file on a worker thread, one after
 * another, adds each stored file to the model and opens the first success. importFile and
 * importDestination share the naming helpers, so both give "Imported <time>" names with " 2", "
 * 3", … suffixes. Failures come back as alert text, and an empty text means stay silent.
 */
#include "app/shell/AppDelegate.h"
#include "app/shell/MenuBarPopoverModel.h"
#include "platform/dialogs/AlertPresenter.h"
#include "platform/dialogs/FilePanels.h"
#include "platform/files/FileOps.h"
#include "platform/images/ImageEncoder.h"
#include "platform/images/ImageLoader.h"
#include "platform/pasteboard/Pasteboard.h"
#include "platform/workspace/Workspace.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace glimplet {

namespace {
    // How many taken names an import tries before it gives up; only a folder full of same-second imports
    // gets anywhere near.
    constexpr int maximumNameAttempts = 10000;

    QString importCandidate(const QString& folder, const QString& base, const QString& extension, int number)
    {
        // Number 1 gives the bare base name and numbering goes on from 2, so the second
        // same-second import is "base 2.png" and the third "base 3.png".
        const QString name = number < 2 ? base : base + QLatin1Char(' ') + QString::number(number);
        return QDir(folder).filePath(name + QLatin1Char('.') + extension);
    }

    QString importExtension(const QString& sourcePath)
    {
        const QString suffix = QFileInfo(sourcePath).suffix();
        // A file the library would not list would be lost from it at the next start.
        if (suffix.isEmpty() || !CaptureService::libraryExtensions().contains(suffix.toLower()))
            return QStringLiteral("png");
        return suffix;
    }

    QString importBaseName(const QDateTime& localTime)
    {
        return QStringLiteral("Imported ") + localTime.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    }
}

void AppDelegate::copyCapture(const CaptureItem& item)
{
    if (!m_state->copyToPasteboard(m_services.pasteboard, item))
        showAlert(QStringLiteral("Couldn’t copy this capture."));
}

void AppDelegate::saveCaptureAs(const CaptureItem& item)
{
    closeStatusPopover();
    SavePanelOptions options;
    const bool gif = MenuBarPopoverModel::isGIF(item.url);
    // Only GIFs are offered the export directory; other captures leave the panel's directory
    // unset.
    options.allowedTypes = { gif ? QStringLiteral("image/gif") : QStringLiteral("image/png") };
    if (gif)
        options.directory = m_settings->exportDirectoryPath();
    options.proposedName = item.url.fileName();
    options.canCreateFolders = true;
    const std::optional<QString> destination = m_services.panels.saveFile(options);
    // A cancelled panel gives no destination and ends the action with no alert.
    if (!destination)
        return;
    const FileResult<void> copied = m_state->copyFile(item, QUrl::fromLocalFile(*destination));
    if (!copied)
        showAlert(copied.error().message);
}

void AppDelegate::trashCapture(const CaptureItem& item)
{
    closeEditor(item.id);
    const auto deleted = m_state->deleteStack(item);
    if (!deleted)
        showAlert(QStringLiteral("Couldn’t move the capture to Trash. ") + deleted.error().message());
}

void AppDelegate::trashLibraryCapture(const CaptureItem& item)
{
    closeEditor(item.id);
    // The editor leaves the map at once but is destroyed only on the next event-loop turn, kept
    // alive by the empty timer lambda's copy of the shared pointer.
    if (const auto it = m_editors.find(item.id); it != m_editors.end()) {
        std::shared_ptr<EditorHandle> closing(std::move(it->second));
        m_editors.erase(it);
        QTimer::singleShot(0, [closing] { });
    }
    const auto deleted = m_state->deleteStack(item);
    if (!deleted)
        showAlert(QStringLiteral("Couldn’t move the capture to Trash. ") + deleted.error().message());
}

std::expected<void, LibraryError> AppDelegate::deleteCaptureClosingWindows(const CaptureItem& item)
{
    // Every page of the stack has its editor closed, and the GIF preview too when it shows one of
    // them, before the stack is deleted.
    for (const CaptureItem& page : m_state->stackItems(item)) {
        closeEditor(page.id);
        if (m_gifPreview && m_gifPreviewFile == page.url)
            m_gifPreview->close();
    }
    return m_state->deleteStack(item);
}

void AppDelegate::revealCapture(const CaptureItem& item)
{
    m_services.workspace.revealFiles({ item.url.toLocalFile() });
}

void AppDelegate::revealCaptureFolder()
{
    m_services.workspace.openUrl(QUrl::fromLocalFile(m_state->captureService().capturesDirectory()));
}

QString AppDelegate::importDestination(const QString& folder, const QString& sourcePath, const QDateTime& localTime)
{
    const QString base = importBaseName(localTime);
    const QString extension = importExtension(sourcePath);
    // After maximumNameAttempts - 1 taken candidates it gives up and returns an empty path.
    for (int number = 1; number < maximumNameAttempts; ++number) {
        const QString candidate = importCandidate(folder, base, extension, number);
        // QFileInfo::exists follows links, so the isSymLink test is what makes a link to nothing
        // count as a taken name.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
    return {};
}

AppDelegate::ImportResult AppDelegate::importFile(
    const QString& source, const QString& folder, const QDateTime& localTime)
{
    const QString failed = QStringLiteral("The image couldn’t be imported. ");
    // The bytes are read once: what is decoded is what is stored, and a FIFO or device is refused before
    // anything waits on it.
    const ImageResult<QByteArray> bytes = ImageLoader::readFile(source);
    // Read failures stay silent except NotAFile, whose message is shown.
    if (!bytes)
        return std::unexpected(
            bytes.error().kind == ImageError::Kind::NotAFile ? failed + bytes.error().message : QString());
    const ImageResult<QImage> image = ImageLoader::loadData(*bytes);
    if (!image || image->isNull()) {
        // A file that is simply not an image is passed over; one that is too large is worth a word.
        if (!image && image.error().kind == ImageError::Kind::TooLarge)
            return std::unexpected(failed + image.error().message);
        return std::unexpected(QString());
    }

    const QString extension = importExtension(source);
    // The read bytes are stored unchanged when the destination keeps the source's own suffix, or
    // when the source had none. In every other case, for example an unlisted suffix turned into
    // "png", the decoded image is re-encoded as PNG.
    const bool keepsBytes = extension.compare(QFileInfo(source).suffix(), Qt::CaseSensitive) == 0
        || QFileInfo(source).suffix().isEmpty();
    QByteArray stored = *bytes;
    if (!keepsBytes) {
        const std::optional<QByteArray> png = ImageEncoder::png(*image);
        if (!png)
            return std::unexpected(failed + QStringLiteral("The image could not be converted to PNG."));
        stored = *png;
    }

    // The name is checked and then taken without replacing, so an import never overwrites a file that
    // appeared in between; such a name is simply skipped.
    const QString base = importBaseName(localTime);
    for (int number = 1; number < maximumNameAttempts; ++number) {
        const QString destination = importCandidate(folder, base, extension, number);
        if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())
            continue;
        const FileResult<void> written = FileOps::createNew(destination, stored);
        if (written)
            return destination;
        // Exists means the name was taken after the check above, so the next number is tried; any
        // other write error ends this file's import.
        if (written.error().kind == FileError::Kind::Exists)
            continue;
        return std::unexpected(failed + written.error().message);
    }
    return std::unexpected(failed + QStringLiteral("No free file name was found."));
}

QCoro::Task<> AppDelegate::importAndOpen(QList<QUrl> urls)
{
    const QPointer<AppDelegate> self(this);
    // The count goes up before the first await, so isImporting is true while any file is still
    // being read.
    ++m_importsRunning;
    const QString folder = m_state->captureService().capturesDirectory();
    (void)m_state->captureService().makeCapturesDirectory();
    std::optional<CaptureItem> first;
    for (const QUrl& url : urls) {
        const QString source = url.toLocalFile();
        // Reading and decoding can take long (a large or slow file): the event loop goes on meanwhile.
        QFuture<ImportResult> importing = QtConcurrent::run(
            [source, folder] { return importFile(source, folder, QDateTime::currentDateTime()); });
        // Each file is awaited before the next one starts, so same-second imports are numbered in
        // list order.
        const ImportResult imported = co_await importing;
        // If the delegate was destroyed while the file was read, the coroutine ends without
        // touching any member.
        if (!self)
            co_return;
        if (!imported) {
            // An empty error text marks a file that is not an image, skipped without an alert.
            if (!imported.error().isEmpty())
                showAlert(imported.error());
            continue;
        }
        const CaptureItem item = m_state->addCapture(QUrl::fromLocalFile(*imported));
        if (!first)
            first = item;
    }
    --m_importsRunning;
    // Only the first successful import opens; the later ones are only added to the library.
    if (first)
        openCapture(*first);
}

void AppDelegate::importImages()
{
    OpenPanelOptions options;
    options.message = QStringLiteral("Import from Photos or Files");
    options.prompt = QStringLiteral("Import");
    options.allowedTypes = { QStringLiteral("image/*") };
    options.allowsMultipleSelection = true;
    // No list means the panel was cancelled.
    const std::optional<QStringList> chosen = m_services.panels.openFiles(options);
    if (!chosen)
        return;
    QList<QUrl> urls;
    for (const QString& path : *chosen)
        urls.append(QUrl::fromLocalFile(path));
    openURLs(urls);
}

} // namespace glimplet
