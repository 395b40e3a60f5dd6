#pragma once

#include "platform/pasteboard/PasteboardItem.h"

#include <QList>
#include <QString>
#include <optional>

namespace glimplet {

// A pasteboard the program copies to. Callers build the item first and only then clear and write, so a
// failure to build leaves the old content where it was; `replaceContents` does the last two steps.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    virtual void clear() = 0;
    // Adds the items; true when the pasteboard took them. An empty list is refused.
    virtual bool write(const QList<PasteboardItem>& items) = 0;
    // What the pasteboard holds now (several items may come back merged as one, as the desktop keeps a
    // single set of formats).
    virtual QList<PasteboardItem> items() const = 0;

    // Clears, then writes the one item; false when the write is refused (the pasteboard is then empty).
    bool replaceContents(const PasteboardItem& item)
    {
        clear();
        return write({ item });
    }
    // An item that could not be built (nothing) leaves the pasteboard untouched and reports false.
    bool replaceContents(const std::optional<PasteboardItem>& item)
    {
        return item ? replaceContents(*item) : false;
    }

    // The first plain text on the pasteboard, or nothing.
    virtual std::optional<QString> string() const;
};

} // namespace glimplet
