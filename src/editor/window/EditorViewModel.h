#pragma once

#include "analytics/UsageZoomInput.h"
#include "core/CaptureItem.h"
#include "editor/model/EditorSelection.h"
#include "editor/model/RedactionRegion.h"
#include "editor/model/ShapeLayer.h"
#include "editor/window/EditorAlertKind.h"
#include "editor/window/EditorServices.h"
#include "editor/window/EditorShortcuts.h"
#include "editor/window/EditorViewState.h"
#include "editor/window/MacStickerDraft.h"
#include "platform/dialogs/Alert.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QRectF>
#include <QSizeF>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>


namespace glimplet {

class AppSettings;
class EditorBackgroundTasks;
class EditorDocument;

// Everything one page's editor does, without a widget: it owns the page's view state, answers the
// operations that the view's controls, sheets and alerts call, follows the document's redaction and
// selection changes, and runs the page's background work while the page is shown. The view only lays out
// and shows what the state says. Main thread only.
class EditorViewModel : public QObject {
    Q_OBJECT
public:
    // `imageSize` is the screenshot's size in points (its pixels arrive with the source raster). The
    // document is owned by the window and outlives the model; `onExportAll` is given only by a stack.
    EditorViewModel(const EditorServices& services, CaptureItem item, QSizeF imageSize,
        EditorDocument& document, AppSettings& settings, std::function<void()> onExportAll = {},
        QObject* parent = nullptr);
    ~EditorViewModel() override;

    const EditorServices& services() const { return m_services; }
    const CaptureItem& item() const { return m_item; }
    QSizeF imageSize() const { return m_imageSize; }
    EditorDocument& document() const { return m_document; }
    AppSettings& settings() const { return m_settings; }
    const std::function<void()>& onExportAll() const { return m_onExportAll; }

    const EditorViewState& state() const { return m_state; }
    // Changes the view state and announces it once.
    void update(const std::function<void(EditorViewState&)>& change);

    // The page comes on screen: its background work starts (once). It goes away when the model does.
    void appear();
    // The page goes away (the model's destructor calls it): the pending pinch-zoom report and status
    // clear are called off. The background tasks end with the model.
    void cancelPendingTasks();
    bool hasAppeared() const { return m_appeared; }
    EditorBackgroundTasks& tasks() const { return *m_tasks; }

    // Ends every interaction and closes the sidebar (its close button and Escape).
    void closeControls();
    // Ends placement and text editing, closes every picker, popover and panel, deselects, and takes the
    // keyboard focus from any text field. Leaves the sidebar as it is.
    void resetInteraction();

    // The three change handlers; each runs only when its value really changed.
    void handleRedactedViewChange(bool showingRedacted);
    void handleSelectionChange(const EditorSelection& selection);
    void invalidateRedactionReview();

    // Places an image from the character creation sheet as a sticker, stepping diagonally from the centre.
    void insertCharacterImage(const QByteArray& imageData, const QString& name);
    // The sticker tray's pick: a new sticker layer at the next place of the cascade from the centre
    // (0.5 + 0.035 × (n mod 5) on both axes, n the stickers already there), 0.18 of the canvas, selected.
    // The tray stays as it is; it closes itself after the picks that close it.
    void addSticker(const MacStickerDraft& draft);
    // The tray's "Done" and the end of a pick: the sidebar shows the inspector again (it stays open).
    void closeStickerPanel();
    // The tray's tab picker; the tab is kept for the next opening.
    void setStickerTab(MacStickerTab tab);
    // The "Delete" of the deletion alert.
    void confirmCharacterDeletion();

    // The covers the redacted view shows now: nothing until the source raster has loaded, while the
    // redacted view is off, or before the first scan.
    std::optional<ScreenshotRedactionMask> computeRedactionMask() const;
    // The raster the canvas draws: the source raster, or while the redacted view is on the redacted
    // preview made for the current covers (never an unredacted one, never one for other covers).
    std::optional<ScreenshotEditorRaster> previewRaster() const;
    // Starts a redaction scan of the source raster unless one runs.
    void startRedactionScan();
    // The user has checked the covers: cover editing ends, the review is recorded and its notice goes.
    void confirmRedactions();
    // The gate in front of copying and saving: it passes while the unredacted view is shown, or once the
    // covers are reviewed and no scan runs; otherwise it opens the redaction review and refuses.
    bool checkRedactionsReviewed();

    // Opens the sticker tray in the sidebar on `tab`; on the character tab with a saved character it shows
    // that character, without one the character browser.
    void openStickerPanel(MacStickerTab tab, const std::optional<QString>& characterID = std::nullopt);

    // The canvas column (EditorViewModelCanvas.cpp). The logical canvas size and the native scale (view
    // points per logical point at zoom 1 on a display of `displayScale` device pixels per point).
    QSizeF canvasSize() const;
    double nativeScale(double displayScale) const;
    // The ratio the crop handles hold, from the crop preset; none for a free crop.
    std::optional<double> cropAspectRatio() const;
    // Sets the zoom (none = fit) and reports a real change: at once from keys and controls, from a pinch
    // only once it has rested 0.35 s, so that a gesture reports its last value only.
    void setViewportZoom(std::optional<double> zoom, UsageZoomInput input);
    // One zoom step in (+1) or out (−1).
    void stepZoom(int direction, UsageZoomInput input);
    void updateFittedZoom(double fit);
    void updatePlacementAnchor(QPointF anchor);
    // A placement drag made a layer: it is selected and remembered; the tool stays.
    void handlePlacementFinished(const EditorSelection& selection);
    // A click picked an existing element: the tool and the sticker panel go, the element is selected.
    void handleExistingElementSelected(const EditorSelection& selection);

    // The tool strip's and the keyboard's tool actions (EditorViewModelTools.cpp). Each ends placement
    // mode first; "opening the inspector" shows the sidebar on what is selected, never on the redaction
    // controls.
    void selectPlacementTool(const CanvasPlacementTool& tool);
    // Leaves placement mode (selecting the last layer it placed, or nothing) and closes the shape picker
    // and the sticker panel.
    void endPlacement();
    void openInspector();
    void toggleArrowTool();
    void toggleShapePicker();
    void closeShapePicker();
    // Adds a shape of `kind` in the middle of the canvas, selected and with its inspector open.
    void addShapeOfKind(ShapeKind kind);
    // Adds a text layer at the last placement anchor and opens it for typing.
    void addText();
    void toggleStickerPanel();
    // `target` is the screenshot (the adjustments) or the crop tool; a second press closes it.
    void toggleInspectorSelection(const EditorSelection& target);
    void toggleLoupe();
    // The adjustments with a radial blur of at least 12 points.
    void selectBlurTool();
    bool isShowingBackgroundInspector() const;
    void toggleBackgroundInspector();
    // The eye: switches the redacted view and, when that turns it on, opens the redaction controls.
    void handleRedactionEyeToggle();
    void openRedactionControls();
    // Whether the selection is something Delete removes now (the screenshot only while it is blurred).
    bool canDeleteSelection() const;
    // Deletes the selection unless covers or a text are being edited; true when something went.
    bool deleteSelection();
    // The shape layer the selection names, when it still exists.
    std::optional<ShapeLayer> selectedShapeLayer() const;
    // The editor's keys (EditorViewModelShortcuts.cpp): performs the key's shortcut and says whether
    // the key was one (a handled key goes nowhere else).
    bool handleShortcut(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
    void performShortcut(EditorShortcut shortcut);

    // The alert the state asks for now, if any, and its texts.
    std::optional<EditorAlertKind> pendingAlert() const;
    Alert makeAlert(EditorAlertKind kind) const;
    // Shows the pending alert through the alert presenter and applies the answer; one at a time.
    void presentPendingAlert(QWidget* parent);
    void answerAlert(EditorAlertKind kind, const AlertResponse& response);

    // The top bar: recognised text, recipes, copy and save (EditorViewModelOutput.cpp).
    static constexpr std::chrono::milliseconds statusDuration { 1450 };
    static constexpr std::chrono::milliseconds copiedAllDuration { 1500 };
    static constexpr std::chrono::milliseconds copiedItemDuration { 1000 };
    static constexpr int recognizedRowLimit = 8; // rows of found items the popover shows
    static constexpr int downloadsNameAttempts = 999;
    // The details worth a popover row in recognised text: links, e-mail and street addresses and phone
    // numbers in text order, then person names.
    static QList<RecognizedTextItem> detectRecognizedItems(const QString& text);
    void toggleTextRecognitionMenu();
    void closeRecognizedTextPopover();
    // The "Recipes" button: leaves placement and presents the recipe picker.
    void openRecipes();
    void toggleCopyActions();
    void closeCopyActions();
    // The picture whose text is read: the screenshot, or while the redacted view is on the redacted
    // picture the canvas shows (nothing while that is not ready for the current covers).
    std::optional<QImage> makeTextRecognitionImage() const;
    // Copies the whole recognised text (read again from the redacted picture while that is shown).
    void copyAllRecognizedText();
    void copyRecognizedItem(const RecognizedTextItem& item);
    // "Select Text Freely…": presents the text selection sheet over the recognition image.
    void openTextSelection();
    void toggleRedactedPreview();
    // Reads the screenshot's text once when the page opens, for the popover's rows.
    void prefetchRecognizedText();
    // The finished page at twice its design size, and its PNG bytes; nothing when it cannot be drawn.
    std::optional<QImage> renderEditedImage() const;
    std::optional<QByteArray> editedPNGData() const;
    // The capture's file name without its extension, then " — Edited".
    QString editedBaseName() const;
    void copyEditedImage();
    void saveToDownloads();
    void chooseSaveLocation();
    // The Save panel for `png`, starting in `folder` (the panel's own default when none).
    void saveEditedImageAs(const QByteArray& png, const std::optional<QString>& folder);
    // Shows the status badge's text and clears it 1.45 s later, unless a newer text came.
    void showToolbarStatus(const QString& text);
    // The window the Save panel and its alerts belong to.
    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }

    // The shirt area stored under a sticker-pack entry's placement key: exactly four numbers [x, y, width,
    // height]; anything else is no area.
    static std::optional<QRectF> storedShirtArea(const UserDefaults& defaults, const QString& placementKey);

Q_SIGNALS:
    void stateChanged();
    // The window should take the keyboard focus from any text field.
    void keyboardFocusReleaseRequested();

private:
    void documentRedactionChanged();
    void documentSelectionChanged();

    EditorServices m_services;
    CaptureItem m_item;
    QSizeF m_imageSize;
    EditorDocument& m_document;
    AppSettings& m_settings;
    std::function<void()> m_onExportAll;
    EditorViewState m_state;
    bool m_appeared = false;
    bool m_presentingAlert = false;
    // What the change handlers last saw, so that they run only on a real change.
    bool m_lastShowingRedacted = false;
    QList<RedactionRegion> m_lastRegions;
    EditorSelection m_lastSelection;
    std::unique_ptr<EditorBackgroundTasks> m_tasks;
    // The top bar's output operations (EditorViewModelOutput.cpp).
    QImage originalImage() const;
    QPointer<QWidget> m_dialogParent;
    TimerHandle m_copiedItemReset;
};

} // namespace glimplet
