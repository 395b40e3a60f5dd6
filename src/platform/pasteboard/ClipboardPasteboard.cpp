#include "platform/pasteboard/ClipboardPasteboard.h"

#include <QGuiApplication>
#include <QMimeData>

namespace glimplet {

ClipboardPasteboard& ClipboardPasteboard::general()
{
    static ClipboardPasteboard pasteboard;
    return pasteboard;
}

void ClipboardPasteboard::clear()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->clear(m_mode);
}

bool ClipboardPasteboard::write(const QList<PasteboardItem>& items)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || items.isEmpty())
        return false;
    QMimeData* mime = PasteboardItem::toMimeData(items);
    const QStringList formats = mime->formats();
    if (formats.isEmpty()) {
        delete mime;
        return false;
    }
    clipboard->setMimeData(mime, m_mode); // takes ownership
    // Qt reports no failure from setMimeData; on X11 a refused selection ownership leaves the clipboard
    // without our formats, which is what this checks.
    const QMimeData* now = clipboard->mimeData(m_mode);
    return now && now->hasFormat(formats.first());
}

QList<PasteboardItem> ClipboardPasteboard::items() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData(m_mode) : nullptr;
    if (!mime || mime->formats().isEmpty())
        return {};
    return { PasteboardItem::fromMimeData(*mime) };
}

std::optional<QString> ClipboardPasteboard::string() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData(m_mode) : nullptr;
    // hasText() also counts file URLs as text; only real text answers here.
    if (!mime || !mime->hasFormat(PasteboardType::plainText))
        return std::nullopt;
    return mime->text();
}

} // namespace glimplet
