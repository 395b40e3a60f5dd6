#pragma once

#include "app/shell/ShellServices.h"
#include "capture/service/CaptureEnvironment.h"
#include "editor/window/EditorServices.h"

#include <memory>

namespace glimplet {

class CharacterPackEditorService;
class DisplayLocator;
class FileRasterLoader;
class MacRecipeLibrary;
class OnDeviceRedactionDetector;
class QtCaptureOverlayFactory;
class ScreenAccess;
class ScreenSource;
class StickerTrayHost;
class TesseractTextRecognizer;
class MenuSharingPicker;
class UsageAnalytics;

// The program's own services, made once where it starts and kept for the whole run: the platform's shared
// facilities (defaults, dialogs, clipboard, desktop, timer, clock), the X server's screens, the usage
// analytics of the bundle, the recipes and the editor's helpers, and the real views. This is the one place
// that names the shared instances; everything below receives them in a services struct (see ShellServices).
class StandardServices {
public:
    StandardServices();
    ~StandardServices();
    StandardServices(const StandardServices&) = delete;
    StandardServices& operator=(const StandardServices&) = delete;

    ShellServices shellServices();
    CaptureEnvironment captureEnvironment();
    EditorServices editorServices();
    // The program's own views, made with these services.
    ShellViews views();
    // The GIF preview window's content for `url`: the playing picture.
    static GIFPreviewContent gifPreview(const QUrl& url);

private:
    std::unique_ptr<ScreenSource> m_screens;
    std::unique_ptr<ScreenAccess> m_access;
    std::unique_ptr<DisplayLocator> m_displays;
    std::unique_ptr<UsageAnalytics> m_analytics;
    std::unique_ptr<QtCaptureOverlayFactory> m_overlays;
    std::unique_ptr<MacRecipeLibrary> m_recipes;
    std::unique_ptr<FileRasterLoader> m_rasters;
    // One recogniser, and so one set of loaded engines, for the library's text and the editor's.
    std::shared_ptr<TesseractTextRecognizer> m_recognizer;
    std::unique_ptr<MenuSharingPicker> m_sharing; // the sticker-pack studio's "Share" menu
    // Never destroyed: a scan still running on the recogniser's threads when the program ends keeps using
    // the detector until the pool is torn down.
    OnDeviceRedactionDetector& m_redactionDetector;
    std::unique_ptr<CharacterPackEditorService> m_characters;
    std::unique_ptr<StickerTrayHost> m_stickers;
};

} // namespace glimplet
