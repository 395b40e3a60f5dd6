#pragma once

#include "platform/json/RawEnum.h"

#include <QSet>
#include <QString>

namespace glimplet {

// The annotation tools whose last-used style is remembered. The raw name ends the tool's user-defaults key.
enum class EditorStyleTool { arrow, text, shape, loupe };

template <> struct RawValues<EditorStyleTool> {
    static constexpr RawCase<EditorStyleTool> table[] = {
        { EditorStyleTool::arrow, "arrow" },
        { EditorStyleTool::text, "text" },
        { EditorStyleTool::shape, "shape" },
        { EditorStyleTool::loupe, "loupe" },
    };
};

// The fields of the tool's layer record that count as its style, named as keys of the layer's JSON form.
// Positions, sizes, points, ids and text content are never part of a style.
QSet<QString> styleKeys(EditorStyleTool tool);

} // namespace glimplet
