#pragma once

#include "app/shell/ShellViews.h"
#include "capture/service/CaptureEnvironment.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace glimplet {

class CharacterPackModel;

class AlertPresenter;
class CaptureOverlayFactory;
class FilePanels;
class Pasteboard;
class TextRecognizer;
class Timer;
class UsageAnalytics;
class UserDefaults;
class Workspace;

// Everything the application shell reaches outside itself.
//
// The program passes its services one way, and this struct is the model for the others (CaptureEnvironment,
// QuickShelfServices, EditorServices): a plain struct of references, never null, to objects that outlive
// whatever receives them. It is assembled only where the program starts (StandardServices, from
// GlimpletApp::run) and handed down; tests fill it with fakes. A shared pointer marks an object the receiver
// keeps beyond its own life (the recogniser, which background scans hold on to). Views and models never
// look up a shared instance (shared(), standard(), system()) themselves. Factories of views are functions
// here as well, and the program's own ones take their services from the same assembly.
struct ShellServices {
    UserDefaults& defaults;
    std::shared_ptr<TextRecognizer> recognizer;
    AlertPresenter& alerts;
    FilePanels& panels;
    Workspace& workspace;
    Pasteboard& pasteboard;
    Timer& timer;
    // Without a configuration it collects nothing and asks for no consent.
    UsageAnalytics& analytics;
    // The user's characters: a generation left paused by a quit resumes once the program has started.
    CharacterPackModel& characters;
    // What the capture engine reaches, and the overlays it shows.
    CaptureEnvironment capture;
    CaptureOverlayFactory& overlays;
    ShellViews views;
    // The launch arguments, read afresh each time they are asked about.
    std::function<QStringList()> arguments;
    // Ends the program.
    std::function<void()> terminate;
    // Replaces the standard captures folder when given.
    std::optional<QString> libraryDirectory = std::nullopt;
    // Whether to make global shortcuts (tests of other things leave the real keyboard alone).
    bool hotKeys = true;
};

} // namespace glimplet
