#pragma once

#include "platform/dialogs/SharingPicker.h"

#include <QList>

namespace glimplet {

// Records what was offered for sharing and where.
class FakeSharingPicker final : public SharingPicker {
public:
    struct Shown {
        QStringList paths;
        QWidget* anchor = nullptr;
        QRect anchorRect;
    };
    void show(const QStringList& paths, QWidget* anchor, const QRect& anchorRect) override
    {
        shown.append({ paths, anchor, anchorRect });
    }
    QList<Shown> shown;
};

} // namespace glimplet
