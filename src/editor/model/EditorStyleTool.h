#pragma once

#include "platform/json/RawEnum.h"

#include <QSet>
#include <QString>

namespace glimplet {

// The annotation tools whose last-used style is remembered. The raw name ends the tool's user-defaults key.
enum class EditorStyleTool { arrow, text, shape, loupe };

inline QString toRaw(EditorStyleTool value)
{
    switch (value) {
    case EditorStyleTool::arrow:
        return QStringLiteral("arrow");
    case EditorStyleTool::text:
        return QStringLiteral("text");
    case EditorStyleTool::shape:
        return QStringLiteral("shape");
    case EditorStyleTool::loupe:
        return QStringLiteral("loupe");
    }
    return {};
}

template <> inline std::span<const EditorStyleTool> allCases<EditorStyleTool>()
{
    static constexpr EditorStyleTool cases[]
        = { EditorStyleTool::arrow, EditorStyleTool::text, EditorStyleTool::shape, EditorStyleTool::loupe };
    return cases;
}

template <> inline std::optional<EditorStyleTool> fromRaw<EditorStyleTool>(const QString& raw)
{
    return matchRaw(allCases<EditorStyleTool>(), raw);
}

// The fields of the tool's layer record that count as its style, named as keys of the layer's JSON form.
// Positions, sizes, points, ids and text content are never part of a style.
QSet<QString> styleKeys(EditorStyleTool tool);

} // namespace glimplet
