#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <optional>

class QScreen;

namespace glimplet {

// The four spaces a screen position can be given in, all in points.
//
// Many layout formulas are written y-up, origin at the bottom left; Qt is y-down, origin at the top left.
// A y-up rectangle is held in a QRectF whose y() is its LOWER edge (minY) and whose bottom() is its upper
// edge (maxY); only the numbers are read, Qt's top/bottom names do not apply to it.
enum class Space {
    QtGlobal, // Qt's virtual desktop: y down, (0, 0) wherever X puts it
    YUpGlobal, // y up, (0, 0) at the bottom-left corner of the primary screen
    QtDisplay, // one display's own space: y down, (0, 0) at its top-left corner (a full-screen widget)
    YUpDisplay, // one display's own space: y up, (0, 0) at its bottom-left corner
};

// Converts positions between the spaces above. The global y-up space hangs off the primary screen, so the
// converter is made from the primary screen's Qt geometry; the display spaces also need the Qt geometry of
// the display concerned. Formulas are written once, in the space they are stated in, and converted at the
// boundary with these functions.
class ScreenSpace {
public:
    explicit ScreenSpace(const QRectF& primaryQtGeometry)
        : m_primary(primaryQtGeometry)
    { }
    // From the running application's primary screen; an empty primary when there is none.
    static ScreenSpace current();

    QRectF primaryQtGeometry() const { return m_primary; }

    QPointF map(QPointF p, Space from, Space to, const QRectF& displayQtGeometry = {}) const;
    QRectF map(const QRectF& r, Space from, Space to, const QRectF& displayQtGeometry = {}) const;

    // Shorthands for the global spaces.
    QPointF toYUp(QPointF qtGlobal) const { return map(qtGlobal, Space::QtGlobal, Space::YUpGlobal); }
    QPointF toQt(QPointF yUpGlobal) const { return map(yUpGlobal, Space::YUpGlobal, Space::QtGlobal); }
    QRectF toYUp(const QRectF& qtGlobal) const { return map(qtGlobal, Space::QtGlobal, Space::YUpGlobal); }
    QRectF toQt(const QRectF& yUpGlobal) const { return map(yUpGlobal, Space::YUpGlobal, Space::QtGlobal); }

    // A screen's full frame and its usable frame (without panels and docks) in the global y-up space.
    QRectF frame(const QScreen& screen) const;
    QRectF visibleFrame(const QScreen& screen) const;

    // The pointer in the global y-up space. Qt reports the pointer's pixel by its top-left corner; in the
    // y-up space that corner is the pixel's upper edge, so the row under the top edge of the primary screen
    // reads as y = its height, as the desktop's y-up pointer location does.
    QPointF pointerLocation() const;

    // The screens in the desktop's order: the primary first, then the others as Qt lists them.
    static QList<QScreen*> orderedScreens();
    // The first of `yUpFrames` that holds the pointer location `yUpPoint` (as Flip::pointerInRect decides
    // in a y-up space), or nothing.
    static std::optional<qsizetype> frameHoldingPointer(QPointF yUpPoint, const QList<QRectF>& yUpFrames);
    // The first screen, in orderedScreens(), that holds the pointer; else the primary screen; null when
    // there is no screen.
    QScreen* screenUnderPointer() const;

private:
    QPointF toQtGlobal(QPointF p, Space from, const QRectF& display) const;
    QPointF fromQtGlobal(QPointF p, Space to, const QRectF& display) const;

    QRectF m_primary;
};

} // namespace glimplet
