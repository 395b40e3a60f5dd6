#include "app/shell/StandardServices.h"

#include "analytics/UsageAnalytics.h"
#include "app/model/AppState.h"
#include "app/shell/CaptureLibraryView.h"
#include "app/shell/GIFPlaybackImageView.h"
#include "app/shell/GlimpletApp.h"
#include "app/shell/MenuBarIntroductionView.h"
#include "app/shell/MenuBarPopoverView.h"
#include "app/shell/QuickShelfController.h"
#include "app/shell/ScreenRecordingSetupView.h"
#include "capture/overlays/QtCaptureOverlayFactory.h"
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
#include "platform/bundle/BundleInfo.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dialogs/DialogFilePanels.h"
#include "platform/dialogs/MenuSharingPicker.h"
#include "platform/dialogs/MessageBoxAlertPresenter.h"
#include "platform/pasteboard/ClipboardPasteboard.h"
#include "platform/vision/TesseractTextRecognizer.h"
#include "platform/workspace/DesktopWorkspace.h"
#include "platform/x11/NoScreenSource.h"
#include "platform/x11/ScreenAccess.h"
#include "platform/x11/X11DisplayLocator.h"
#include "platform/x11/X11ScreenSource.h"
#include "stickers/characters/CharacterSidebar.h"
#include "stickers/packs/StickerPackStudio.h"
#include "stickers/tray/StickerTrayHost.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

namespace glimplet {

namespace {
// Lets the shell own an editor window through EditorHandle; every override forwards straight to
// the controller.
class StandardEditor final : public EditorHandle {
public:
    StandardEditor(const CaptureItem& capture, const QList<CaptureItem>& pages, AppSettings& settings,
        std::function<void(QUuid)> onClose, EditorServices services)
        : m_controller(capture, pages, settings, m_store, std::move(onClose), services)
    { }
    QWidget* window() const override { return m_controller.window(); }
    void show() override { m_controller.showWindow(); }
    void close() override { m_controller.close(); }
    void saveAllPages() override { m_controller.saveAllPages(); }

private:
    // Declared before m_controller so that it is constructed first and destroyed last, since the
    // controller's initializer is handed a reference to it.
    EditorProjectStore m_store;
    EditorWindowController m_controller;
};

// The running executable as a file URL, which the screen recording setup view receives.
QUrl applicationURL()
{
    return QUrl::fromLocalFile(QCoreApplication::applicationFilePath());
}

// The result is never null. That lets captureEnvironment dereference m_screens without a check.
std::unique_ptr<ScreenSource> standardScreens()
{
    // Without an X server (the offscreen platform) there is nothing to read; the access check refuses every
    // capture before the screens are asked.
    std::unique_ptr<ScreenSource> x11 = X11ScreenSource::create();
    if (x11)
        return x11;
    return std::make_unique<NoScreenSource>();
}
}

// Members are initialised in the header's declaration order, not in this list's order; m_overlays
// has no entry here and stays empty until the body runs.
StandardServices::StandardServices()
    : m_screens(standardScreens())
    , m_access(std::make_unique<X11ScreenAccess>())
    , m_displays(std::make_unique<X11DisplayLocator>())
    , m_analytics(UsageAnalytics::fromBundle(UserDefaults::standard(), Timer::system()))
    , m_recipes(std::make_unique<MacRecipeLibrary>(std::nullopt, UserDefaults::standard()))
    , m_rasters(std::make_unique<FileRasterLoader>())
    , m_recognizer(std::make_shared<TesseractTextRecognizer>())
    , m_sharing(
          std::make_unique<MenuSharingPicker>(DesktopWorkspace::shared(), ClipboardPasteboard::general()))
    , m_redactionDetector(*new OnDeviceRedactionDetector)
    , m_characters(std::make_unique<CharacterPackEditorService>(CharacterPackModel::shared()))
    , m_stickers(std::make_unique<StickerTrayHost>(
          DialogFilePanels::shared(), Timer::system(), StickerTrayHost::bundleSettings()))
{
    // Built here rather than in the list because captureEnvironment() dereferences m_screens,
    // m_access, m_displays and m_analytics, all of which exist by the time the body runs.
    m_overlays = std::make_unique<QtCaptureOverlayFactory>(captureEnvironment());
    // Neither lambda captures anything; each looks up CharacterPackModel::shared() when it is
    // called, so they do not tie the hosts to this object.
    m_characters->setCreationSheetFactory([](QWidget* parent, EditorCreationSheetRequest request) {
        return makeCharacterCreationSheet(CharacterPackModel::shared(), parent, std::move(request));
    });
    m_stickers->setCharacterSidebar([](EditorViewModel& model, QWidget* parent) {
        return makeCharacterSidebar({ model, CharacterPackModel::shared() }, parent);
    });
}

StandardServices::~StandardServices() = default;

// Every reference field points at a member or a shared instance, so the returned struct is only
// usable while this object lives.
CaptureEnvironment StandardServices::captureEnvironment()
{
    return CaptureEnvironment { .screens = *m_screens,
        .access = *m_access,
        .displays = *m_displays,
        .timer = Timer::system(),
        .clock = Clock::system(),
        .analytics = *m_analytics,
        .alerts = MessageBoxAlertPresenter::shared(),
        .ownProcessID = QCoreApplication::applicationPid() };
}

// Built anew for each editor. makeStickerPackStudio holds a reference to the picker owned by
// m_sharing, and makeStickerTray holds the raw pointer from m_stickers, so neither factory may be
// called after this object is gone.
EditorServices StandardServices::editorServices()
{
    return EditorServices { .analytics = *m_analytics,
        .alerts = MessageBoxAlertPresenter::shared(),
        .defaults = UserDefaults::standard(),
        .recipes = *m_recipes,
        .timer = Timer::system(),
        .rasters = *m_rasters,
        .redactionDetector = m_redactionDetector,
        .characters = *m_characters,
        .clock = Clock::system(),
        .textRecognizer = *m_recognizer,
        .pasteboard = ClipboardPasteboard::general(),
        .filePanels = DialogFilePanels::shared(),
        .extensions = { .makeInspector = [](EditorViewModel& model) { return new InspectorSidebar(model); },
            .makeFigureInspector = [](EditorViewModel& model, bool additionalFigure) -> QWidget* {
                // additionalFigure selects which sidebar section the inspector fills: true gives
                // additionalPuppetSection, false gives puppetSection.
                return new CharacterSidebar({ model, CharacterPackModel::shared() },
                    additionalFigure ? CharacterSidebarPlace::additionalPuppetSection
                                     : CharacterSidebarPlace::puppetSection);
            },
            .makeStickerPackStudio
            = [&sharing = *m_sharing](const StickerPackDraft& draft, QWidget* parent) -> QDialog* {
                // The Telegram address is read from the main bundle's TELEGRAM_STICKERS_URL entry
                // each time a studio is made, and the studio's temporary folder is the system one.
                const StickerPackStudioServices services { .defaults = UserDefaults::standard(),
                    .pasteboard = ClipboardPasteboard::general(),
                    .sharing = sharing,
                    .filePanels = DialogFilePanels::shared(),
                    .workspace = DesktopWorkspace::shared(),
                    .telegramStickersAddress
                    = BundleInfo::main().value(QStringLiteral("TELEGRAM_STICKERS_URL")),
                    .temporaryFolder = QDir::tempPath() };
                return new StickerPackStudio(draft, services, parent);
            },
            .makeStickerTray
            = [stickers = m_stickers.get()](EditorViewModel& model) { return stickers->makeTray(model); } } };
}

// Each factory makes a new widget or controller per call. Only the editor factory captures this,
// so a ShellViews that builds editors must not outlive the object that made it.
ShellViews StandardServices::views()
{
    ShellViews views;
    views.popover = [](AppState& state, PopoverCallbacks callbacks) -> QWidget* {
        return new MenuBarPopoverView(
            state, std::move(callbacks), DesktopWorkspace::shared(), Clock::system());
    };
    views.introduction = [](std::function<void()> onStart) -> QWidget* {
        return new MenuBarIntroductionView(std::move(onStart), Timer::system());
    };
    views.library = [](AppState& state, LibraryCallbacks callbacks) -> QWidget* {
        return new CaptureLibraryView(state, std::move(callbacks.onEdit), std::move(callbacks.onCopy),
            std::move(callbacks.onSave), std::move(callbacks.onReveal), std::move(callbacks.onDelete),
            std::move(callbacks.onImport), std::move(callbacks.onRevealFolder));
    };
    views.settings = [](AppSettings& settings, UsageAnalytics& analytics) -> QWidget* {
        return GlimpletApp::makeSettingsView(settings, analytics, DialogFilePanels::shared());
    };
    views.screenRecordingSetup = []() -> QWidget* {
        return new ScreenRecordingSetupView(applicationURL(), DesktopWorkspace::shared());
    };
    // A static member function, so this entry holds no pointer to the object.
    views.gifPreview = &StandardServices::gifPreview;
    views.shelf = [](AppState& state, QuickShelf::EditCallback onEdit,
                      QuickShelf::DeleteCallback onDelete) -> std::unique_ptr<QuickShelf> {
        // The shelf gets shared instances only, nothing owned by this object.
        const QuickShelfServices services { .state = state,
            .pasteboard = ClipboardPasteboard::general(),
            .filePanels = DialogFilePanels::shared(),
            .alerts = MessageBoxAlertPresenter::shared(),
            .workspace = DesktopWorkspace::shared(),
            .timer = Timer::system() };
        return std::make_unique<QuickShelfController>(
            state.settings(), std::move(onEdit), std::move(onDelete), services);
    };
    // Calls editorServices() for every editor, so each window gets its own struct pointing at the
    // same shared helpers.
    views.editor = [this](const CaptureItem& capture, const QList<CaptureItem>& pages, AppSettings& settings,
                       std::function<void(QUuid)> onClose) -> std::unique_ptr<EditorHandle> {
        return std::make_unique<StandardEditor>(
            capture, pages, settings, std::move(onClose), editorServices());
    };
    return views;
}

// The view is created without a parent; content.view carries it to the caller.
GIFPreviewContent StandardServices::gifPreview(const QUrl& url)
{
    auto* view = new GIFPlaybackImageView;
    view->load(url);
    GIFPreviewContent content;
    content.view = view;
    content.animates = view->animates();
    // Pixel size converted to logical size: a 200×100 image on a screen with a ratio of 2 gives
    // 100×50.
    content.imageSize = QSizeF(view->imageSize()) / view->devicePixelRatioF();
    // The QPointer becomes null once the view is deleted, so calling stop after the window has
    // gone does nothing instead of touching a dead view.
    QPointer<GIFPlaybackImageView> guard = view;
    content.stop = [guard] {
        if (guard)
            guard->unload();
    };
    return content;
}

// Combines the other factories into one bundle. arguments and terminate reach QCoreApplication
// only when they are called, so they need the application object at that point, not now.
ShellServices StandardServices::shellServices()
{
    return ShellServices { .defaults = UserDefaults::standard(),
        .recognizer = m_recognizer,
        .alerts = MessageBoxAlertPresenter::shared(),
        .panels = DialogFilePanels::shared(),
        .workspace = DesktopWorkspace::shared(),
        .pasteboard = ClipboardPasteboard::general(),
        .timer = Timer::system(),
        .analytics = *m_analytics,
        .characters = CharacterPackModel::shared(),
        .capture = captureEnvironment(),
        .overlays = *m_overlays,
        .views = views(),
        .arguments = [] { return QCoreApplication::arguments(); },
        .terminate = [] { QCoreApplication::quit(); } };
}

} // namespace glimplet
