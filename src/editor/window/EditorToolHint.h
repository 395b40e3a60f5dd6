#pragma once

#include <QPointF>
#include <QRect>
#include <QString>
#include <algorithm>
#include <optional>

namespace glimplet {

// The hover hint of an editor control: where the control is, what it is called and its shortcut. Tool
// strip hints open to the left of their control, top bar hints below it.
struct EditorToolHint {
    static constexpr double leftHintWidth = 220;

    QRect anchor; // the control's bounds in the editor view
    QString title;
    std::optional<QString> shortcut;
    bool opensLeft = false;

    friend bool operator==(const EditorToolHint&, const EditorToolHint&) = default;

    // The centre of the hint's frame in a view `viewWidth` wide: a left-opening hint ends 7 points left of
    // its control in a 220-point frame; any other sits 22 points below its control and keeps 120 points
    // from either side of the view.
    QPointF frameCentre(double viewWidth) const
    {
        if (opensLeft)
            return { anchor.x() - 7 - leftHintWidth / 2, anchor.y() + anchor.height() / 2.0 };
        const double midX = anchor.x() + anchor.width() / 2.0;
        return { std::min(std::max(midX, 120.0), std::max(viewWidth - 120, 120.0)),
            anchor.y() + anchor.height() + 22.0 };
    }
};

} // namespace glimplet
