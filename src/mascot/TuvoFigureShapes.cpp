/*
 * Builds the fixed clip and edge paths that cut the figure's resource images, each from the outfit
 * or reaction it holds. The body painter intersects its clip with these paths, or with the box
 * minus the collar opening, before drawing a head or torso image. The paths therefore only decide
 * which parts of an image show, never what is drawn.
 */
#include "mascot/TuvoFigureShapes.h"

#include <array>

namespace glimplet {

QPainterPath TuvoCollarOpening::path() const
{
    QPainterPath path;
    // The empty path makes boxWithout keep the whole box, so the overshirt torso is drawn uncut.
    if (outfit == QLatin1String("overshirt"))
        return path;
    // The hoodie's opening is a V that reaches down to y 140. Every other outfit gets a shallower
    // rounded scoop that ends at y 122.
    if (outfit == QLatin1String("hoodie")) {
        path.moveTo(61, 114);
        path.lineTo(101, 114);
        path.cubicTo(105, 124, 90, 132, 80, 140);
        path.cubicTo(70, 132, 56, 124, 61, 114);
    } else {
        path.moveTo(61.5, 106.8);
        path.lineTo(98.5, 106.8);
        path.cubicTo(100, 115, 94, 122, 80, 122);
        path.cubicTo(67, 122, 60, 115, 61.5, 106.8);
    }
    path.closeSubpath();
    return path;
}

QPainterPath TuvoNeckContour::path() const
{
    double right = 98.5;
    double collar = 106.8;
    double left = 61.5;
    // The hoodie widens the neck's base slightly and drops the collar to 128. The overshirt only
    // raises the collar to 104.
    if (outfit == QLatin1String("hoodie")) {
        right = 101;
        collar = 128;
        left = 61;
    } else if (outfit == QLatin1String("overshirt")) {
        collar = 104;
    }
    // top and mid follow headY, so the neck meets the head wherever it is drawn, while the collar
    // end stays fixed. The default headY of -20 gives top 65 and mid 84.
    const double top = 85 + headY;
    const double mid = 104 + headY;
    const double knee = collar - 10;

    QPainterPath path;
    // These are the filled shape's two side curves as separate open strokes, so stroking them
    // traces only the neck's sides, not its top or bottom.
    if (outline) {
        path.moveTo(108, top);
        path.cubicTo(103, mid, right, knee, right, collar);
        path.moveTo(left, collar);
        path.cubicTo(left, knee, 55, mid, 54, top);
        return path;
    }
    path.moveTo(54, top);
    path.lineTo(108, top);
    path.cubicTo(103, mid, right, knee, right, collar);
    // The filled area runs on down to y 155, so the neck continues under the torso image.
    path.lineTo(right, 155);
    path.lineTo(left, 155);
    path.lineTo(left, collar);
    path.cubicTo(left, knee, 55, mid, 54, top);
    path.closeSubpath();
    return path;
}

QPainterPath TuvoJawMask::path() const
{
    using Edge = std::array<QPointF, 5>;
    struct Jaw {
        Edge right;
        Edge left;
    };
    static const Jaw concerned { { { { 105, 96 }, { 103, 100 }, { 97, 110 }, { 86, 120 }, { 78, 128 } } },
        { { { 38, 96 }, { 40, 100 }, { 46, 110 }, { 56, 120 }, { 65, 127 } } } };
    static const Jaw confused { { { { 110, 96 }, { 108, 100 }, { 102, 110 }, { 93, 120 }, { 86, 130 } } },
        { { { 41, 96 }, { 42, 100 }, { 48, 110 }, { 59, 120 }, { 70, 130 } } } };
    static const Jaw surprised { { { { 102, 96 }, { 100, 100 }, { 92, 110 }, { 80, 120 }, { 76, 124 } } },
        { { { 41, 96 }, { 43, 100 }, { 51, 110 }, { 62, 120 }, { 67, 124 } } } };
    static const Jaw happy { { { { 105, 96 }, { 103, 100 }, { 96, 110 }, { 86, 120 }, { 80, 125 } } },
        { { { 42, 96 }, { 43, 100 }, { 51, 110 }, { 61, 120 }, { 68, 125 } } } };

    // Happy is used for every other reaction, including an empty one.
    const Jaw* jaw = &happy;
    if (reaction == QLatin1String("Concerned"))
        jaw = &concerned;
    else if (reaction == QLatin1String("Confused"))
        jaw = &confused;
    else if (reaction == QLatin1String("Surprised") || reaction == QLatin1String("Celebrate"))
        jaw = &surprised;

    // The mask spans the full width above y 96. It then runs along the right jaw edge and back up
    // the left edge in reverse order, so the outline never crosses itself.
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(160, 0);
    path.lineTo(160, 96);
    for (const QPointF& point : jaw->right)
        path.lineTo(point);
    for (auto point = jaw->left.rbegin(); point != jaw->left.rend(); ++point)
        path.lineTo(*point);
    path.lineTo(0, 96);
    path.closeSubpath();
    return path;
}

} // namespace glimplet
