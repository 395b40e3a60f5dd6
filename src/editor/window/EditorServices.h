#pragma once

#include "editor/window/EditorExtensions.h"

#include <QString>
#include <functional>

namespace glimplet {

class AlertPresenter;
class Clock;
class EditorCharacterService;
class EditorRasterLoader;
class EditorRedactionDetector;
class FilePanels;
class MacRecipeLibrary;
class Pasteboard;
class TextRecognizer;
class SystemWallpapers;
class Timer;
class UsageRecorder;
class UserDefaults;

// Everything the editor window reaches outside itself, assembled once where the program starts and handed
// down to every editor window, view and task; nothing in the editor looks up a shared instance itself.
// Every reference outlives the editor windows. Tests fill it with fakes.
struct EditorServices {
    UsageRecorder& analytics;
    AlertPresenter& alerts;
    // The user defaults: the remembered stack page and, through each document, the style memory.
    UserDefaults& defaults;
    MacRecipeLibrary& recipes;
    // The debounce of autosave and the character service's re-check run on it.
    Timer& timer;
    EditorRasterLoader& rasters;
    EditorRedactionDetector& redactionDetector;
    EditorCharacterService& characters;
    // The canvas reads the time of its animated clear backdrop from it.
    Clock& clock;
    // The text selection sheet reads the screenshot's text with it.
    TextRecognizer& textRecognizer;
    // The clipboard that the editor's copies go to.
    Pasteboard& pasteboard;
    // The open panel for a backdrop picture.
    FilePanels& filePanels;
    // The regions built on the window; empty ones stay placeholders.
    EditorExtensions extensions = {};
    // The wallpapers offered as backdrops; none reads the desktop's wallpaper folders. (The one optional
    // member: the wallpaper list is a type of the panels, which are built above the window.)
    SystemWallpapers* wallpapers = nullptr;
    // The user's Downloads folder, or empty when there is none; unset asks the desktop (the XDG download
    // folder).
    std::function<QString()> downloadsFolder = {};
};

} // namespace glimplet
