#pragma once

#include "app/shell/ShellViews.h"
#include "capture/CaptureEnvironment.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace glimplet {

class AlertPresenter;
class FilePanels;
class Pasteboard;
class TextRecognizer;
class Timer;
class UsageAnalytics;
class UserDefaults;
class Workspace;

// Everything the application shell reaches outside itself. The program uses standard(); tests put fakes
// in. Pointers are borrowed and outlive the application delegate.
struct ShellServices {
    UserDefaults* defaults = nullptr;
    std::shared_ptr<TextRecognizer> recognizer;
    // Replaces the standard captures folder when given.
    std::optional<QString> libraryDirectory;
    AlertPresenter* alerts = nullptr;
    FilePanels* panels = nullptr;
    Workspace* workspace = nullptr;
    Pasteboard* pasteboard = nullptr;
    Timer* timer = nullptr;
    // Null: no usage events and no consent question.
    UsageAnalytics* analytics = nullptr;
    // The launch arguments, read afresh each time they are asked about.
    std::function<QStringList()> arguments;
    // Ends the program.
    std::function<void()> terminate;
    // What the capture engine reaches; the engine's own default when absent.
    std::optional<CaptureEnvironment> captureEnvironment;
    // Whether to make global shortcuts (tests of other things leave the real keyboard alone).
    bool hotKeys = true;
    ShellViews views;

    static ShellServices standard();
};

} // namespace glimplet
