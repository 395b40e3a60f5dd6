#pragma once

#include "app/model/LibraryError.h"
#include "core/CaptureItem.h"
#include "core/CaptureMode.h"

#include <QList>
#include <QSizeF>
#include <QUrl>
#include <QUuid>

#include <expected>
#include <functional>
#include <memory>

class QWidget;

namespace glimplet {

class AppSettings;
class AppState;
class UsageAnalytics;

// What the popover view asks of the application.
struct PopoverCallbacks {
    std::function<void(CaptureMode)> onCapture;
    std::function<void(const CaptureItem&)> onEdit;
    std::function<void(const CaptureItem&)> onCopy;
    std::function<void(const CaptureItem&)> onSave;
    std::function<void(const CaptureItem&)> onDelete;
    std::function<void()> onViewAll;
    std::function<void()> onSettings;
    std::function<void()> onScreenRecordingSetup;
    std::function<void()> onQuit;
};

// What the capture library view asks of the application.
struct LibraryCallbacks {
    std::function<void(const CaptureItem&)> onEdit;
    std::function<void(const CaptureItem&)> onCopy;
    std::function<void(const CaptureItem&)> onSave;
    std::function<void(const CaptureItem&)> onReveal;
    std::function<void(const CaptureItem&)> onDelete;
    std::function<void()> onImport;
    std::function<void()> onRevealFolder;
};

// The floating shelf that offers each new capture.
class QuickShelf {
public:
    using EditCallback = std::function<void(const CaptureItem&)>;
    using DeleteCallback = std::function<std::expected<void, LibraryError>(const CaptureItem&)>;

    virtual ~QuickShelf() = default;
    // Offers `item` (with its stack's files, oldest first, or none); `keepOpen` holds the countdown.
    virtual void show(const CaptureItem& item, const QList<QUrl>& stackURLs, bool keepOpen) = 0;
    virtual void dismiss() = 0;
};

// An open editor window, as the application keeps and closes it.
class EditorHandle {
public:
    virtual ~EditorHandle() = default;
    virtual QWidget* window() const = 0;
    virtual void show() = 0;
    // Closes the window; the editor saves its pages and reports its closing.
    virtual void close() = 0;
    // Writes the project file of every page before returning.
    virtual void saveAllPages() = 0;
};

// A GIF loaded for the preview window.
struct GIFPreviewContent {
    QWidget* view = nullptr; // owned by the caller once returned
    QSizeF imageSize; // in points
    bool animates = false;
    // Stops playback and forgets the file.
    std::function<void()> stop;
};

// The views and panels the application shell hosts. Each is made when first needed; the application
// uses the real views (made by StandardServices with the program's services), tests put in stand-ins they
// can inspect.
struct ShellViews {
    std::function<QWidget*(AppState&, PopoverCallbacks)> popover;
    std::function<QWidget*(std::function<void()> onStart)> introduction;
    std::function<QWidget*(AppState&, LibraryCallbacks)> library;
    std::function<QWidget*(AppSettings&, UsageAnalytics&)> settings;
    std::function<QWidget*()> screenRecordingSetup;
    std::function<GIFPreviewContent(const QUrl&)> gifPreview;
    std::function<std::unique_ptr<QuickShelf>(AppState&, QuickShelf::EditCallback, QuickShelf::DeleteCallback)>
        shelf;
    std::function<std::unique_ptr<EditorHandle>(const CaptureItem& capture, const QList<CaptureItem>& pages,
        AppSettings&, std::function<void(QUuid)> onClose)>
        editor;
};

} // namespace glimplet
