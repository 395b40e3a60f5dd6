/*
 * Turns library captures into plain data for the popover: the fixed list of capture buttons and up
 * to three recent rows. recentRows takes the representatives and a function that expands one into
 * its stack's pages. From those pages and the representative's URL it derives each row's stack and
 * GIF flags, texts and first hover action. The AppState overload passes the state's
 * representatives and its stackItems.
 */
#include "app/shell/MenuBarPopoverModel.h"

#include "app/model/AppState.h"
#include "platform/icons/Icons.h"

#include <QFileInfo>

namespace glimplet::MenuBarPopoverModel {

bool isGIF(const QUrl& url)
{
    // Only the last suffix counts, in any case: "clip.GIF" is a GIF, "clip.gif.png" is not, and a
    // path without an extension never is.
    return QFileInfo(url.path()).suffix().toLower() == QStringLiteral("gif");
}

QList<CaptureButton> captureButtons()
{
    // The shortcuts named here are the global hot keys: Alt+Shift+S or 1 for an area, 2 to 5 for the rest.
    const auto withKey = [](const char* title, const char* digit) {
        return QStringLiteral("%1 \u00b7 Alt+Shift+%2").arg(QString::fromUtf8(title), QString::fromLatin1(digit));
    };
    return {
        { CaptureMode::area, Icons::symbol("rectangle.dashed"), QStringLiteral("Area"),
            QStringLiteral("Capture Area \u00b7 Alt+Shift+S or Alt+Shift+1") },
        { CaptureMode::window, Icons::symbol("macwindow"), QStringLiteral("Window"),
            withKey("Capture Window", "2") },
        { CaptureMode::fullScreen, Icons::symbol("display"), QStringLiteral("Screen"),
            withKey("Capture Full Screen", "3") },
        { CaptureMode::scrolling, QString(), QStringLiteral("Scroll"),
            withKey("Capture Scrolling Content", "4") },
        { CaptureMode::gif, Icons::symbol("record.circle"), QStringLiteral("GIF"),
            withKey("Record an Area as a GIF", "5") },
    };
}

QList<RecentRow> recentRows(const QList<CaptureItem>& representatives,
    const std::function<QList<CaptureItem>(const CaptureItem&)>& stackItems)
{
    QList<RecentRow> rows;
    // mid(0, 3) takes at most the first three representatives; fewer give fewer rows, and none
    // gives an empty list.
    for (const CaptureItem& item : representatives.mid(0, kMaximumRecentRows)) {
        RecentRow row;
        row.item = item;
        // Without a stackItems function, each row is a single capture of its own file.
        const QList<CaptureItem> pages = stackItems ? stackItems(item) : QList<CaptureItem> { item };
        for (const CaptureItem& page : pages)
            row.pageURLs.append(page.url);
        // If the stack function returns no pages, the item's own file is used, so pageURLs is
        // never empty.
        if (row.pageURLs.isEmpty())
            row.pageURLs.append(item.url);
        // Two or more pages make a stack. The stack title wins over the GIF title, e.g. three
        // pages give "Screenshot stack · 3". The edit action follows only isGIF, so a stack whose
        // representative is a GIF still offers the preview.
        row.isStack = row.pageURLs.size() > 1;
        row.isGIF = isGIF(item.url);
        if (row.isStack) {
            row.title = QStringLiteral("Screenshot stack \u00b7 %1").arg(row.pageURLs.size());
            row.toolTip = QStringLiteral("Drag the latest screenshot into Files or another app");
        } else if (row.isGIF) {
            row.title = QStringLiteral("Quick GIF");
            row.toolTip = QStringLiteral("Drag this GIF into Files or another app");
        } else {
            row.title = QStringLiteral("Screenshot");
            row.toolTip = QStringLiteral("Drag this screenshot into Files or another app");
        }
        row.editAction = row.isGIF ? RecentAction { QStringLiteral("Preview GIF"), Icons::symbol("play.fill") }
                                   : RecentAction { QStringLiteral("Edit"), Icons::symbol("pencil") };
        rows.append(row);
    }
    return rows;
}

QList<RecentRow> recentRows(const AppState& state)
{
    return recentRows(state.stackRepresentatives(),
        [&state](const CaptureItem& item) { return state.stackItems(item); });
}

} // namespace glimplet::MenuBarPopoverModel
