#pragma once

#include "platform/pasteboard/Pasteboard.h"

#include <QStringList>

namespace glimplet {

// A pasteboard in memory that records every call. Set `acceptsWrites` false to make writes fail (the
// content then stays empty, as a real refused write after a clear leaves it).
class FakePasteboard final : public Pasteboard {
public:
    void clear() override
    {
        calls.append(QStringLiteral("clear"));
        contents.clear();
    }

    bool write(const QList<PasteboardItem>& items) override
    {
        calls.append(QStringLiteral("write"));
        writes.append(items);
        if (!acceptsWrites || items.isEmpty())
            return false;
        contents.append(items);
        return true;
    }

    QList<PasteboardItem> items() const override { return contents; }

    bool acceptsWrites = true;
    QStringList calls; // "clear" and "write", in order
    QList<QList<PasteboardItem>> writes; // every write, accepted or not
    QList<PasteboardItem> contents;
};

} // namespace glimplet
