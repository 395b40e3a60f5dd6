/*
 * Supplies the static ShellServices::standard and ShellViews::standard factories, which wire the
 * shell to the platform's shared instances. Editor windows obtain their services from
 * standardEditorServices, whose helpers are function-local statics. Those statics are created on
 * the first editor's construction and then shared by every later editor. ShellServices::standard
 * fills its struct field by field, creates a fresh text recogniser and an overlay factory, and
 * attaches the views from ShellViews::standard.
 */
#include "analytics/UsageAnalytics.h"
#include "app/model/AppState.h"
#include "app/shell/CaptureLabelEditor.h"
#include "app/shell/CaptureLibraryView.h"
#include "app/shell/GIFPlaybackImageView.h"
#include "app/shell/GlimpletApp.h"
#include "app/shell/MenuBarIntroductionView.h"
#include "app/shell/MenuBarPopoverView.h"
#include "app/shell/QuickShelfController.h"
#include "app/shell/QuickShelfView.h"
#include "app/shell/ScreenRecordingSetupView.h"
#include "app/shell/ShellServices.h"
#include "capture/QtCaptureOverlayFactory.h"
#include "characters/packs/CharacterPackEditorService.h"
#include "characters/packs/CharacterPackModel.h"
#include "characters/window/CharacterCreationSheet.h"
#include "editor/model/EditorProjectStore.h"
#include "editor/model/MacRecipeLibrary.h"
#include "editor/panels/InspectorSidebar.h"
#include "editor/window/EditorWindowController.h"
#include "editor/window/FileRasterLoader.h"
#include "editor/window/OnDeviceRedactionDetector.h"
#include "platform/async/Clock.h"
#include "platform/async/Timer.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dialogs/DialogFilePanels.h"
#include "platform/dialogs/MessageBoxAlertPresenter.h"
#include "platform/pasteboard/ClipboardPasteboard.h"
#include "platform/vision/TesseractTextRecognizer.h"
#include "platform/workspace/DesktopWorkspace.h"

#include <QApplication>

namespace glimplet {

namespace {
// What every editor window uses: the program's shared services, made once.
EditorServices standardEditorServices()
{
    // Each static is constructed once, on the first call, and lives until the program exits, so
    // all editor windows share these helpers.
    static FileRasterLoader rasters;
    // Never destroyed: a scan still running on the recogniser's threads when the program ends keeps using
    // the detector until the pool is torn down.
    static OnDeviceRedactionDetector& redactionDetector = *new OnDeviceRedactionDetector;
    static CharacterPackEditorService characters(CharacterPackModel::shared());
    // Runs on every call, putting the same capture-free factory back each time.
    characters.setCreationSheetFactory(
        [](QWidget* parent) { return makeCharacterCreationSheet(CharacterPackModel::shared(), parent); });
    static TesseractTextRecognizer textRecognizer;
    // Positional initialisation: the arguments must follow EditorServices' field order. Fields not
    // listed here, extensions among them, start value-initialised; only makeInspector is filled in
    // afterwards.
    EditorServices services { UsageAnalytics::shared(), MessageBoxAlertPresenter::shared(),
        UserDefaults::standard(), MacRecipeLibrary::shared(), Timer::system(), rasters, redactionDetector,
        characters, Clock::system(), textRecognizer, ClipboardPasteboard::general() };
    services.extensions.makeInspector = [](EditorViewModel& model) { return new InspectorSidebar(model); };
    return services;
}

class StandardEditor final : public EditorHandle {
public:
    // Each editor calls standardEditorServices(), so the first editor window creates the shared
    // statics above.
    StandardEditor(const CaptureItem& capture, const QList<CaptureItem>& pages, AppSettings& settings,
        std::function<void(QUuid)> onClose)
        : m_controller(capture, pages, settings, m_store, std::move(onClose), standardEditorServices())
    { }
    QWidget* window() const override { return m_controller.window(); }
    void show() override { m_controller.showWindow(); }
    void close() override { m_controller.close(); }
    void saveAllPages() override { m_controller.saveAllPages(); }

private:
    // Declared before m_controller so that it is constructed before the controller's initializer
    // takes a reference to it.
    EditorProjectStore m_store;
    EditorWindowController m_controller;
};

QUrl applicationURL()
{
    return QUrl::fromLocalFile(QCoreApplication::applicationFilePath());
}
}

ShellViews ShellViews::standard()
{
    ShellViews views;
    views.popover = [](AppState& state, PopoverCallbacks callbacks) -> QWidget* {
        return new MenuBarPopoverView(
            state, std::move(callbacks), DesktopWorkspace::shared(), Clock::system());
    };
    views.introduction = [](std::function<void()> onStart) -> QWidget* {
        return new MenuBarIntroductionView(std::move(onStart));
    };
    views.library = [](AppState& state, LibraryCallbacks callbacks) -> QWidget* {
        return new CaptureLibraryView(state, std::move(callbacks.onEdit), std::move(callbacks.onCopy),
            std::move(callbacks.onSave), std::move(callbacks.onReveal), std::move(callbacks.onDelete),
            std::move(callbacks.onImport), std::move(callbacks.onRevealFolder));
    };
    // A null analytics pointer falls back to the shared UsageAnalytics instance.
    views.settings = [](AppSettings& settings, UsageAnalytics* analytics) -> QWidget* {
        return GlimpletApp::makeSettingsView(settings, analytics ? *analytics : UsageAnalytics::shared());
    };
    views.screenRecordingSetup = []() -> QWidget* {
        return new ScreenRecordingSetupView(applicationURL(), DesktopWorkspace::shared());
    };
    // The view has no parent, and the QPointer guard makes stop do nothing once the view is
    // deleted.
    views.gifPreview = [](const QUrl& url) {
        auto* view = new GIFPlaybackImageView;
        view->load(url);
        GIFPreviewContent content;
        content.view = view;
        content.animates = view->animates();
        // Pixel size divided by the device pixel ratio: 200×100 at ratio 2 gives a logical 100×50.
        content.imageSize = QSizeF(view->imageSize()) / view->devicePixelRatioF();
        QPointer<GIFPlaybackImageView> guard = view;
        content.stop = [guard] {
            if (guard)
                guard->unload();
        };
        return content;
    };
    views.shelf = [](AppState& state, QuickShelf::EditCallback onEdit,
                      QuickShelf::DeleteCallback onDelete) -> std::unique_ptr<QuickShelf> {
        // Each service field holds a pointer to a shared instance, set one at a time.
        QuickShelfServices services;
        services.state = &state;
        services.pasteboard = &ClipboardPasteboard::general();
        services.filePanels = &DialogFilePanels::shared();
        services.alerts = &MessageBoxAlertPresenter::shared();
        services.workspace = &DesktopWorkspace::shared();
        services.timer = &Timer::system();
        return std::make_unique<QuickShelfController>(
            state.settings(), std::move(onEdit), std::move(onDelete), services);
    };
    views.editor = [](const CaptureItem& capture, const QList<CaptureItem>& pages, AppSettings& settings,
                       std::function<void(QUuid)> onClose) -> std::unique_ptr<EditorHandle> {
        return std::make_unique<StandardEditor>(capture, pages, settings, std::move(onClose));
    };
    return views;
}

ShellServices ShellServices::standard()
{
    ShellServices services;
    services.defaults = &UserDefaults::standard();
    // Each call to standard() creates its own recogniser, which the returned services hold through
    // a shared pointer.
    services.recognizer = std::make_shared<TesseractTextRecognizer>();
    services.alerts = &MessageBoxAlertPresenter::shared();
    services.panels = &DialogFilePanels::shared();
    services.workspace = &DesktopWorkspace::shared();
    services.pasteboard = &ClipboardPasteboard::general();
    services.timer = &Timer::system();
    services.analytics = &UsageAnalytics::shared();
    services.arguments = [] { return QCoreApplication::arguments(); };
    services.terminate = [] { QCoreApplication::quit(); };
    // The overlay factory is built from the system environment and then stored back in it, so the
    // environment handed to the shell carries its own overlays.
    CaptureEnvironment environment = CaptureEnvironment::system();
    environment.overlays = std::make_shared<QtCaptureOverlayFactory>(environment);
    services.captureEnvironment = environment;
    services.views = ShellViews::standard();
    return services;
}

} // namespace glimplet
