/*
 * Offers a popup QMenu of Open, Show in Files and Copy for a list of paths. Each action captures
 * the paths by value and acts only when chosen, through the workspace or the pasteboard. show
 * places the menu above the anchor area when it fits and has it deleted once it closes. copy
 * builds the single pasteboard item that replaces the pasteboard's contents.
 */
#include "platform/dialogs/MenuSharingPicker.h"

#include "platform/images/ImageLoader.h"
#include "platform/pasteboard/Pasteboard.h"
#include "platform/workspace/Workspace.h"

#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace glimplet {

QMenu* MenuSharingPicker::makeMenu(const QStringList& paths, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // Each action is parented to the menu and disabled when there are no paths.
    QAction* open = menu->addAction(QStringLiteral("Open"), menu, [this, paths] {
        for (const QString& path : paths)
            m_workspace.openUrl(QUrl::fromLocalFile(path));
    });
    open->setEnabled(!paths.isEmpty());
    QAction* reveal = menu->addAction(
        QStringLiteral("Show in Files"), menu, [this, paths] { m_workspace.revealFiles(paths); });
    reveal->setEnabled(!paths.isEmpty());
    QAction* copyAction = menu->addAction(QStringLiteral("Copy"), menu, [this, paths] {
        // A failed copy is signalled only by a beep.
        if (!copy(paths))
            m_workspace.beep();
    });
    copyAction->setEnabled(!paths.isEmpty());
    return menu;
}

bool MenuSharingPicker::copy(const QStringList& paths)
{
    if (paths.isEmpty())
        return false;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    std::optional<PasteboardItem> item;
    // Only a single non-GIF file is decoded as an image. If loading fails, the code falls back to
    // plain file URLs.
    if (paths.size() == 1 && !paths.first().endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)) {
        if (const auto image = ImageLoader::load(paths.first()))
            item = PasteboardItem::image(*image);
    }
    // The image item also carries the URI list, so targets that want files still get them.
    if (item)
        item->set(PasteboardType::uriList, PasteboardItem::uriListText(urls));
    else
        item = PasteboardItem::fileUrls(urls);
    return m_pasteboard.replaceContents(item);
}

void MenuSharingPicker::show(const QStringList& paths, QWidget* anchor, const QRect& anchorRect)
{
    QMenu* menu = makeMenu(paths, anchor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Without an anchor the menu opens at the cursor, and the placement above or below below is
    // skipped.
    QPoint at = anchor ? anchor->mapToGlobal(anchorRect.topLeft()) : QCursor::pos();
    // Above the area when it fits, else below it.
    const QSize size = menu->sizeHint();
    // Example: an anchor top at global y 50 and a menu 120 high gives -70, so the menu goes one
    // pixel below the area's bottom-left instead.
    if (anchor && at.y() - size.height() < 0)
        at = anchor->mapToGlobal(anchorRect.bottomLeft() + QPoint(0, 1));
    else if (anchor)
        at.ry() -= size.height();
    menu->popup(at);
}

} // namespace glimplet
