/*
 * Blocks the export when any page shows an unreviewed redacted view, then asks for a folder and
 * records it as the export directory. writePages then reads each capture file, renders its
 * document over it, encodes the result as PNG and writes it under a free name. Any failure is
 * turned into the message returned for the alert.
 */
#include "editor/window/StackExporter.h"

#include "capture/encoding/CaptureError.h"
#include "capture/encoding/CapturePNGEncoder.h"
#include "core/AppSettings.h"
#include "editor/model/EditorDocument.h"
#include "editor/window/EditedImageExporter.h"
#include "editor/window/EditedImageFiles.h"
#include "editor/window/EditorWindowController.h"
#include "platform/dialogs/FilePanels.h"

#include <QImage>
#include <algorithm>
#include <climits>

namespace glimplet {

std::optional<QString> StackExporter::exportAll(
    const QList<Page>& pages, AppSettings& settings, FilePanels& panels, QWidget* parent)
{
    // A single page showing redactions without review blocks the whole export, before any panel is
    // shown.
    const bool unreviewed = std::any_of(pages.begin(), pages.end(), [](const Page& page) {
        const RedactionSettings redaction = page.document->redaction();
        return redaction.showingRedacted && !redaction.reviewed;
    });
    if (unreviewed)
        return reviewMessage();

    FolderPanelOptions options;
    options.message = QStringLiteral("Choose a folder for all %1 edited PNGs.").arg(pages.size());
    options.prompt = QStringLiteral("Export all");
    options.directory = settings.exportDirectoryPath();
    options.canCreateFolders = true;
    const std::optional<QString> folder = panels.chooseFolder(options, parent);
    // A cancelled panel returns nothing, so no alert is shown and the export directory is left
    // unchanged.
    if (!folder)
        return std::nullopt;
    settings.setExportDirectoryPath(*folder);

    // The list of written paths is discarded here; the caller needs only a failure message.
    const std::expected<QStringList, QString> written = writePages(pages, *folder);
    if (!written)
        return written.error();
    return std::nullopt;
}

std::expected<QStringList, QString> StackExporter::writePages(const QList<Page>& pages, const QString& folder)
{
    QStringList written;
    for (const Page& page : pages) {
        const QString path = page.item.url.toLocalFile();
        const QImage image(path);
        // Pages are handled in order, and the first failure returns at once. Files already written
        // stay on disk, and later pages are not attempted.
        if (image.isNull())
            return std::unexpected(QStringLiteral("Could not open %1.").arg(page.item.url.fileName()));
        const QSizeF size = EditorWindowController::loadImageSize(page.item);
        const std::expected<QImage, QString> rendered
            = EditedImageExporter::render(*page.document, image, size);
        if (!rendered)
            return std::unexpected(rendered.error());
        const std::optional<QByteArray> png
            = CapturePNGEncoder::encode(*rendered, EditedImageExporter::outputScale);
        if (!png)
            return std::unexpected(CaptureError::imageEncodingFailed().message());
        const FileResult<QString> file = EditedImageFiles::writeUnderFreeName(
            folder, EditedImageFiles::editedBaseName(page.item.url.fileName()), *png, INT_MAX);
        if (!file)
            return std::unexpected(file.error().message);
        written.append(*file);
    }
    return written;
}

} // namespace glimplet
