// The top bar's operations of the page's editor: the recognised-text popover and its copies, the recipe
// button, and copying and saving the finished picture.
#include "analytics/UsageRecorder.h"
#include "capture/encoding/CapturePNGEncoder.h"
#include "core/AppSettings.h"
#include "editor/model/EditorDocument.h"
#include "editor/window/EditedImageExporter.h"
#include "editor/window/EditedImageFiles.h"
#include "editor/window/EditorViewModel.h"
#include "editor/window/RecognizedTextDetector.h"
#include "editor/window/ocr/TextRecognitionService.h"
#include "platform/dialogs/AlertPresenter.h"
#include "platform/dialogs/FilePanels.h"
#include "platform/files/FileOps.h"
#include "platform/pasteboard/Pasteboard.h"

#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace glimplet {

namespace {

const QString pngType = QStringLiteral("image/png");

void recordFeature(const EditorViewModel& model, UsageFeature feature)
{
    model.services().analytics.record(UsageEvent::feature(feature));
}

// Ends the copy-all run after its checkmark has shown for a moment.
QCoro::Task<> finishCopyAll(QPointer<EditorViewModel> self)
{
    co_await sleepFor(self->services().timer, EditorViewModel::copiedAllDuration);
    if (!self)
        co_return;
    self->update([](EditorViewState& state) {
        state.didCopyRecognizedText = false;
        state.isCopyingRecognizedText = false;
    });
}

QCoro::Task<> runCopyAllRecognizedText(QPointer<EditorViewModel> self, bool wasRedacted, QImage image,
    std::optional<ScreenshotRedactionMask> startMask)
{
    std::optional<QString> text;
    if (!wasRedacted)
        text = self->state().recognizedText;
    if (!text) {
        const TextRecognitionService service(self->services().textRecognizer);
        auto analysis = co_await service.recognizeText(std::move(image));
        // The page may have gone while its text was read.
        if (!self)
            co_return;
        auto transcript = analysis
            ? TextRecognitionService::recognizedTranscript(*analysis)
            : std::expected<QString, OCRTextRecognitionError>(std::unexpected(analysis.error()));
        if (!transcript) {
            self->update([&](EditorViewState& state) {
                state.textRecognitionError = transcript.error().localizedDescription();
                state.isCopyingRecognizedText = false;
            });
            co_return;
        }
        text = *transcript;
        // Text read from the redacted picture is never kept: the rows list only the screenshot's own.
        if (!wasRedacted) {
            QList<RecognizedTextItem> items = EditorViewModel::detectRecognizedItems(*text);
            self->update([&](EditorViewState& state) {
                state.recognizedText = text;
                state.recognizedItems = std::move(items);
            });
        }
    }

    // While the text was read the user may have switched the view, changed the covers or started a scan:
    // then what was read is no longer what may be shared.
    const RedactionSettings redaction = self->document().redaction();
    bool stillValid = redaction.showingRedacted == wasRedacted;
    if (stillValid && wasRedacted)
        stillValid
            = self->computeRedactionMask() == startMask && redaction.reviewed && !self->state().redactionBusy;
    if (!stillValid) {
        self->update([](EditorViewState& state) { state.isCopyingRecognizedText = false; });
        co_return;
    }

    if (self->services().pasteboard.replaceContents(PasteboardItem::text(*text))) {
        self->update([](EditorViewState& state) { state.didCopyRecognizedText = true; });
        self->showToolbarStatus(QStringLiteral("Copied"));
    }
    co_await finishCopyAll(self);
}

QCoro::Task<> runPrefetchRecognizedText(QPointer<EditorViewModel> self, QImage image)
{
    const TextRecognitionService service(self->services().textRecognizer);
    auto analysis = co_await service.recognizeText(std::move(image));
    // A result that arrives after the page has gone has nowhere to go.
    if (!self || !analysis || self->state().recognizedText)
        co_return;
    auto transcript = TextRecognitionService::recognizedTranscript(*analysis);
    if (!transcript)
        co_return;
    QList<RecognizedTextItem> items = EditorViewModel::detectRecognizedItems(*transcript);
    self->update([&](EditorViewState& state) {
        state.recognizedText = *transcript;
        state.recognizedItems = std::move(items);
    });
}

// The finished page's PNG, once the sharing gate lets it go (it opens the redaction review otherwise).
std::optional<QByteArray> sharablePNGData(EditorViewModel& model)
{
    if (!model.checkRedactionsReviewed())
        return std::nullopt;
    return model.editedPNGData();
}

} // namespace

QList<RecognizedTextItem> EditorViewModel::detectRecognizedItems(const QString& text)
{
    static const RecognizedTextDetector detector;
    return detector.detect(text);
}

void EditorViewModel::toggleTextRecognitionMenu()
{
    update([](EditorViewState& state) { state.showingScanActions = !state.showingScanActions; });
    if (m_state.showingScanActions)
        recordFeature(*this, UsageFeature::ocr);
}

void EditorViewModel::closeRecognizedTextPopover()
{
    if (!m_state.showingScanActions)
        return;
    update([](EditorViewState& state) { state.showingScanActions = false; });
}

void EditorViewModel::openRecipes()
{
    recordFeature(*this, UsageFeature::recipes);
    endPlacement();
    update([](EditorViewState& state) { state.showingRecipes = true; });
}

void EditorViewModel::toggleCopyActions()
{
    update([](EditorViewState& state) { state.showingCopyActions = !state.showingCopyActions; });
}

void EditorViewModel::closeCopyActions()
{
    if (!m_state.showingCopyActions)
        return;
    update([](EditorViewState& state) { state.showingCopyActions = false; });
}

QImage EditorViewModel::originalImage() const
{
    if (m_state.sourceRaster)
        return m_state.sourceRaster->image;
    return QImage(m_item.url.toLocalFile());
}

std::optional<QImage> EditorViewModel::makeTextRecognitionImage() const
{
    if (!m_document.redaction().showingRedacted) {
        QImage image = originalImage();
        return image.isNull() ? std::nullopt : std::optional(image);
    }
    // Text is read from exactly the picture the user sees: the redacted one for the current covers.
    const std::optional<ScreenshotEditorRaster> raster = previewRaster();
    if (!raster || raster->image.isNull())
        return std::nullopt;
    return raster->image;
}

void EditorViewModel::copyAllRecognizedText()
{
    const bool wasRedacted = m_document.redaction().showingRedacted;
    std::optional<ScreenshotRedactionMask> startMask = computeRedactionMask();
    if (m_state.isCopyingRecognizedText || !checkRedactionsReviewed())
        return;
    std::optional<QImage> image = makeTextRecognitionImage();
    if (!image)
        return;
    update([](EditorViewState& state) {
        state.isCopyingRecognizedText = true;
        state.didCopyRecognizedText = false;
    });
    runCopyAllRecognizedText(this, wasRedacted, std::move(*image), std::move(startMask));
}

void EditorViewModel::copyRecognizedItem(const RecognizedTextItem& item)
{
    // Rows are listed only while the unredacted view is shown.
    if (m_document.redaction().showingRedacted)
        return;
    if (!m_services.pasteboard.replaceContents(PasteboardItem::text(item.value)))
        return;
    update([](EditorViewState& state) { state.didCopyRecognizedText = true; });
    showToolbarStatus(QStringLiteral("Copied"));
    m_copiedItemReset.cancel();
    m_copiedItemReset = m_services.timer.schedule(copiedItemDuration, this,
        [this] { update([](EditorViewState& state) { state.didCopyRecognizedText = false; }); });
}

void EditorViewModel::openTextSelection()
{
    if (!checkRedactionsReviewed())
        return;
    std::optional<QImage> image = makeTextRecognitionImage();
    if (!image)
        return;
    update([&](EditorViewState& state) { state.textSelectionSource = TextSelectionSource { {}, *image }; });
}

void EditorViewModel::toggleRedactedPreview()
{
    update([](EditorViewState& state) {
        state.textSelectionSource.reset();
        state.showingScanActions = false;
    });
    RedactionSettings redaction = m_document.redaction();
    redaction.showingRedacted = !redaction.showingRedacted;
    m_document.setRedaction(redaction);
}

void EditorViewModel::prefetchRecognizedText()
{
    if (m_state.recognizedText || m_state.rasterLoadFailed)
        return;
    if (m_state.sourceRaster) {
        runPrefetchRecognizedText(this, m_state.sourceRaster->image);
        return;
    }
    // The screenshot is read from the source raster, decoded away from the main thread: wait for it.
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = connect(this, &EditorViewModel::stateChanged, this, [this, waiting] {
        if (!m_state.sourceRaster && !m_state.rasterLoadFailed)
            return;
        disconnect(*waiting);
        prefetchRecognizedText();
    });
}

std::optional<QImage> EditorViewModel::renderEditedImage() const
{
    const QImage original = originalImage();
    if (original.isNull())
        return std::nullopt;
    const QImage* exportSource = m_state.sourceRaster ? &m_state.sourceRaster->image : nullptr;
    std::expected<QImage, QString> image = EditedImageExporter::render(
        m_document, original, m_imageSize, EditedImageExporter::outputScale, exportSource);
    if (!image)
        return std::nullopt;
    return std::move(*image);
}

std::optional<QByteArray> EditorViewModel::editedPNGData() const
{
    const std::optional<QImage> image = renderEditedImage();
    if (!image)
        return std::nullopt;
    return CapturePNGEncoder::encode(*image, EditedImageExporter::outputScale);
}

QString EditorViewModel::editedBaseName() const
{
    return EditedImageFiles::editedBaseName(m_item.url.fileName());
}

void EditorViewModel::copyEditedImage()
{
    // PNG alone: it is the picture type that Linux programs take from the clipboard. (A second copy as
    // TIFF, as some desktops add, no common reader here asks for, and it would double the work.)
    const std::optional<QByteArray> png = sharablePNGData(*this);
    if (!png)
        return;
    PasteboardItem item;
    item.set(pngType, *png);
    if (!m_services.pasteboard.replaceContents(item))
        return;
    recordFeature(*this, UsageFeature::copy);
    showToolbarStatus(QStringLiteral("Copied"));
}

void EditorViewModel::saveToDownloads()
{
    const std::optional<QByteArray> png = sharablePNGData(*this);
    if (!png)
        return;
    const QString downloads = m_services.downloadsFolder
        ? m_services.downloadsFolder()
        : QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (downloads.isEmpty()) {
        saveEditedImageAs(*png, std::nullopt);
        return;
    }
    const FileResult<QString> written
        = EditedImageFiles::writeUnderFreeName(downloads, editedBaseName(), *png, downloadsNameAttempts);
    if (written) {
        recordFeature(*this, UsageFeature::download);
        showToolbarStatus(QStringLiteral("Saved to Downloads"));
        return;
    }
    // Every name taken, or the folder refused the file: the user picks a place instead.
    saveEditedImageAs(*png, downloads);
}

void EditorViewModel::chooseSaveLocation()
{
    const std::optional<QByteArray> png = sharablePNGData(*this);
    if (!png)
        return;
    saveEditedImageAs(*png, m_settings.exportDirectoryPath());
}

void EditorViewModel::saveEditedImageAs(const QByteArray& png, const std::optional<QString>& folder)
{
    SavePanelOptions options;
    options.directory = folder.value_or(QString());
    options.proposedName = EditedImageFiles::numberedName(editedBaseName(), 1);
    options.allowedTypes = { pngType };
    options.canCreateFolders = true;
    QPointer<EditorViewModel> self(this);
    const std::optional<QString> path = m_services.filePanels.saveFile(options, m_dialogParent);
    if (!self || !path)
        return;
    // The panel has asked before replacing an existing file.
    if (const FileResult<void> written = FileOps::writeAtomically(*path, png, 0644); !written) {
        m_services.alerts.run(Alert::fromError(written.error().message), m_dialogParent);
        return;
    }
    recordFeature(*this, UsageFeature::save);
    m_settings.setExportDirectoryPath(QFileInfo(*path).absolutePath());
    showToolbarStatus(QStringLiteral("Saved"));
}

void EditorViewModel::showToolbarStatus(const QString& text)
{
    m_state.copySnackbarDismissTask.cancel();
    update([&](EditorViewState& state) {
        state.toolbarStatus = text;
        // Only the latest text's timer clears it; a newer text has called this one off.
        state.copySnackbarDismissTask = m_services.timer.schedule(statusDuration, this, [this] {
            update([](EditorViewState& s) {
                s.toolbarStatus.reset();
                s.copySnackbarDismissTask = {};
            });
        });
    });
}

} // namespace glimplet
