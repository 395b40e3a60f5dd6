/*
 * Maps each remembered annotation tool to the layer JSON keys that make up its style, so style
 * memory knows which fields to copy from a layer and which to leave alone.
 */
#include "editor/model/EditorStyleTool.h"

namespace glimplet {

QSet<QString> styleKeys(EditorStyleTool tool)
{
    switch (tool) {
    case EditorStyleTool::arrow:
        return { QStringLiteral("startStyle"), QStringLiteral("endStyle"), QStringLiteral("lineWidth"),
            QStringLiteral("color") };
    case EditorStyleTool::text:
        return { QStringLiteral("preset"), QStringLiteral("backgroundOpacity"), QStringLiteral("padding"),
            QStringLiteral("cornerRadius"), QStringLiteral("fontSize"), QStringLiteral("fontFamily"),
            QStringLiteral("foregroundColor"), QStringLiteral("backgroundColor") };
    case EditorStyleTool::shape:
        return { QStringLiteral("fillColor"), QStringLiteral("fillOpacity"), QStringLiteral("fillMode"),
            QStringLiteral("blurStrength"), QStringLiteral("strokeColor"), QStringLiteral("lineWidth") };
    case EditorStyleTool::loupe:
        return { QStringLiteral("magnification") };
    }
    // Reached only for a value outside the four enumerators, such as one cast from a stray
    // integer; it gives an empty set, so no field counts as style.
    return {};
}

} // namespace glimplet
