#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// Outline of a shape layer. `ellipse` is stored and shown as "Oval".
enum class ShapeKind {
    rectangle,
    roundedRectangle,
    circle,
    ellipse,
    triangle,
    diamond,
    star,
    speechBubble,
    highlight
};

inline QString toRaw(ShapeKind value)
{
    switch (value) {
    case ShapeKind::rectangle:
        return QStringLiteral("Rectangle");
    case ShapeKind::roundedRectangle:
        return QStringLiteral("Rounded Rectangle");
    case ShapeKind::circle:
        return QStringLiteral("Circle");
    case ShapeKind::ellipse:
        return QStringLiteral("Oval");
    case ShapeKind::triangle:
        return QStringLiteral("Triangle");
    case ShapeKind::diamond:
        return QStringLiteral("Diamond");
    case ShapeKind::star:
        return QStringLiteral("Star");
    case ShapeKind::speechBubble:
        return QStringLiteral("Speech Bubble");
    case ShapeKind::highlight:
        return QStringLiteral("Highlight");
    }
    return {};
}

template <> inline std::span<const ShapeKind> allCases<ShapeKind>()
{
    static constexpr ShapeKind cases[] = { ShapeKind::rectangle, ShapeKind::roundedRectangle,
        ShapeKind::circle, ShapeKind::ellipse, ShapeKind::triangle, ShapeKind::diamond, ShapeKind::star,
        ShapeKind::speechBubble, ShapeKind::highlight };
    return cases;
}

template <> inline std::optional<ShapeKind> fromRaw<ShapeKind>(const QString& raw)
{
    return matchRaw(allCases<ShapeKind>(), raw);
}

} // namespace glimplet
