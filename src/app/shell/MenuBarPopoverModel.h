#pragma once

#include "core/CaptureItem.h"
#include "core/CaptureMode.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

namespace glimplet {

class AppState;

// What the popover shows, decided without widgets.
namespace MenuBarPopoverModel {

inline constexpr int kMaximumRecentRows = 3;

// Whether a file counts as a GIF: its extension, lower-cased, is "gif".
bool isGIF(const QUrl& url);

struct CaptureButton {
    CaptureMode mode;
    QString symbol; // empty for the scrolling glyph, which is drawn by ScrollCaptureIcon
    QString shortTitle;
    QString toolTip;
};
// The five buttons in their fixed order: area, window, full screen, scrolling, GIF.
QList<CaptureButton> captureButtons();

struct RecentAction {
    QString helpText;
    QString symbol;
};

struct RecentRow {
    CaptureItem item; // for a stack its newest page, which the row's commands and drag act on
    QList<QUrl> pageURLs; // oldest first; just the item's file for a single capture
    bool isStack = false;
    bool isGIF = false;
    QString title;
    QString toolTip;
    RecentAction editAction; // the first hover action: edit, or preview for a GIF
};

// The rows for the library's stack representatives (newest first): at most the first three.
QList<RecentRow> recentRows(const QList<CaptureItem>& representatives,
    const std::function<QList<CaptureItem>(const CaptureItem&)>& stackItems);
QList<RecentRow> recentRows(const AppState& state);

} // namespace MenuBarPopoverModel

} // namespace glimplet
