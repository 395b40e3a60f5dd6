/*
 * Builds the defaults key from the first page's cleaned file path and clamps the remembered page
 * index into the stack.
 */
#include "editor/window/StackEditorSelection.h"

#include "platform/defaults/UserDefaults.h"

#include <QDir>
#include <algorithm>

namespace glimplet {

StackEditorSelection::StackEditorSelection(const QList<CaptureItem>& pages, UserDefaults& defaults)
    : m_key(makeKey(pages.first()))
    , m_defaults(defaults)
{
    const qint64 stored = defaults.integer(m_key);
    // With three pages, a stored 7 becomes 2 and a stored −1 becomes 0.
    const qint64 last = std::max<qint64>(pages.size() - 1, 0);
    m_index = int(std::min(std::max<qint64>(stored, 0), last));
}

QString StackEditorSelection::makeKey(const CaptureItem& firstPage)
{
    return QStringLiteral("Glimplet.stackPosition.") + QDir::cleanPath(firstPage.url.toLocalFile());
}

} // namespace glimplet
