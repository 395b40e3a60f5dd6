#pragma once

#include "editor/canvas/render/ScreenshotEditorRaster.h"
#include "editor/model/ArrowLayer.h"
#include "editor/model/CanvasPlacementTool.h"
#include "editor/model/EditorSelection.h"
#include "editor/model/ScreenshotRedactionMask.h"
#include "editor/window/CropAspectPreset.h"
#include "editor/window/MacStickerTab.h"
#include "editor/window/RecognizedTextItem.h"
#include "platform/async/Timer.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

namespace glimplet {

struct StickerPackDraft;

// The picture whose text the text-selection sheet offers; a new value (a new id) presents the sheet again,
// even for the same picture.
struct TextSelectionSource {
    QUuid id = QUuid::createUuid();
    QImage image;
};

// A redacted raster together with the covers it was rendered for; shown only while the document's current
// covers are still those.
struct RedactedPreview {
    ScreenshotRedactionMask mask;
    ScreenshotEditorRaster raster;
};

// The view state of one page's editor: what the main view, the sidebar, the sticker panel and the sheets
// read and change. It starts as below every time a page's editor is made and is never stored.
struct EditorViewState {
    // The style of the next new arrow; only its style fields matter.
    static ArrowLayer makeArrowDefaults();

    bool showingAvatarCapture = false; // the character creation sheet is up
    bool avatarCaptureStartsFresh = true; // that sheet starts by asking for a fresh photo
    bool characterBrowserOpen = false;
    std::optional<QString> selectedSavedCharacterID;
    QHash<QString, QString> characterNameDrafts; // edited names by character id
    // The id of the saved character that the "Delete this character?" alert asks about.
    std::optional<QString> characterPendingDeletion;
    std::optional<TextSelectionSource> textSelectionSource;
    bool showingStickers = false; // the sticker tray fills the sidebar
    bool inspectorOpen = false; // the sidebar is open
    bool blurToolSelected = false;
    bool showsRedactionInspector = false;
    ArrowLayer arrowDefaults = makeArrowDefaults();
    MacStickerTab stickerTab = MacStickerTab::character;
    bool showingShapes = false;
    bool showingRecipes = false; // the recipe sheet is up
    bool showingScanActions = false; // the recognised-text popover is open
    bool showingCopyActions = false;
    bool editingRedactionCovers = false;
    bool redactionBusy = false; // a redaction scan runs
    std::optional<QString> redactionError;
    bool showingRedactionReviewNotice = false;
    // Presents the sticker-pack studio for this draft.
    std::shared_ptr<const StickerPackDraft> stickerPackDraft;
    std::optional<QUuid> editingTextID;
    std::optional<CanvasPlacementTool> placementTool;
    QPointF lastPlacementAnchor { 0.5, 0.24 };
    std::optional<EditorSelection> lastPlacedSelection;
    bool isCopyingRecognizedText = false;
    bool didCopyRecognizedText = false;
    std::optional<QString> textRecognitionError;
    std::optional<QString> recognizedText;
    QList<RecognizedTextItem> recognizedItems;
    CropAspectPreset cropAspect = CropAspectPreset::free;
    std::optional<QString> toolbarStatus; // the status badge's text
    TimerHandle copySnackbarDismissTask; // clears toolbarStatus
    std::optional<double> viewportZoom; // absent: fit to the window
    TimerHandle pinchAnalyticsTask;
    std::optional<ScreenshotEditorRaster> sourceRaster; // the capture file at full resolution
    std::optional<RedactedPreview> redactedPreview;
    bool rasterLoadFailed = false;
    double fittedZoom = 1.0;
};

} // namespace glimplet
