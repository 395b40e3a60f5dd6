/*
 * Converts points and rectangles between Qt's y-down space and y-up spaces anchored on the primary
 * screen or on one display, always passing through Qt's global space. Screen frames and the
 * pointer are read from Qt and turned into y-up, and the screen under the pointer is found by
 * testing those frames in primary-first order.
 */
#include "platform/geometry/ScreenSpace.h"

#include "platform/geometry/Flip.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace glimplet {

ScreenSpace ScreenSpace::current()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    // With no primary screen the geometry is empty, so the y-up global y becomes Qt's y negated.
    return ScreenSpace(primary ? QRectF(primary->geometry()) : QRectF());
}

// Every conversion goes through Qt's global space.
QPointF ScreenSpace::toQtGlobal(QPointF p, Space from, const QRectF& display) const
{
    switch (from) {
    case Space::QtGlobal:
        return p;
    case Space::YUpGlobal:
        // With the primary at (0, 0) and 1920×1080, y-up (100, 1080) gives Qt (100, 0), the
        // primary's top row.
        return { m_primary.x() + p.x(), m_primary.y() + m_primary.height() - p.y() };
    case Space::QtDisplay:
        return display.topLeft() + p;
    case Space::YUpDisplay:
        return { display.x() + p.x(), display.y() + display.height() - p.y() };
    }
    return p;
}

QPointF ScreenSpace::fromQtGlobal(QPointF p, Space to, const QRectF& display) const
{
    switch (to) {
    case Space::QtGlobal:
        return p;
    case Space::YUpGlobal:
        return { p.x() - m_primary.x(), m_primary.y() + m_primary.height() - p.y() };
    case Space::QtDisplay:
        return p - display.topLeft();
    case Space::YUpDisplay:
        return { p.x() - display.x(), display.y() + display.height() - p.y() };
    }
    return p;
}

QPointF ScreenSpace::map(QPointF p, Space from, Space to, const QRectF& displayQtGeometry) const
{
    if (from == to)
        return p;
    return fromQtGlobal(toQtGlobal(p, from, displayQtGeometry), to, displayQtGeometry);
}

QRectF ScreenSpace::map(const QRectF& r, Space from, Space to, const QRectF& displayQtGeometry) const
{
    if (from == to)
        return r;
    // Opposite corners stay opposite corners in every space; only which one is "minimum y" changes.
    const QPointF a = map(QPointF(r.x(), r.y()), from, to, displayQtGeometry);
    const QPointF b = map(QPointF(r.x() + r.width(), r.y() + r.height()), from, to, displayQtGeometry);
    // The smaller coordinates of the two mapped corners give the new origin: a y-up rectangle at y
    // 0, height 100, on a 1080-high primary has corners at Qt y 1080 and 980, so its Qt y is 980.
    return { std::min(a.x(), b.x()), std::min(a.y(), b.y()), r.width(), r.height() };
}

QRectF ScreenSpace::frame(const QScreen& screen) const
{
    return toYUp(QRectF(screen.geometry()));
}

QRectF ScreenSpace::visibleFrame(const QScreen& screen) const
{
    return toYUp(QRectF(screen.availableGeometry()));
}

QPointF ScreenSpace::pointerLocation() const
{
    // Qt's whole-pixel cursor position goes through the plain point conversion, so Qt y 0 on the
    // primary reads as y = its height.
    return toYUp(QPointF(QCursor::pos()));
}

QList<QScreen*> ScreenSpace::orderedScreens()
{
    QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    // When the primary is not in the list, removeOne fails and Qt's order is kept untouched.
    if (primary && screens.removeOne(primary))
        screens.prepend(primary);
    return screens;
}

std::optional<qsizetype> ScreenSpace::frameHoldingPointer(QPointF yUpPoint, const QList<QRectF>& yUpFrames)
{
    for (qsizetype i = 0; i < yUpFrames.size(); ++i) {
        if (Flip::pointerInRect(yUpPoint, yUpFrames[i], false))
            return i;
    }
    return std::nullopt;
}

QScreen* ScreenSpace::screenUnderPointer() const
{
    const QList<QScreen*> screens = orderedScreens();
    QList<QRectF> frames;
    for (const QScreen* screen : screens)
        frames.append(frame(*screen));
    if (const auto index = frameHoldingPointer(pointerLocation(), frames))
        return screens[*index];
    // The fallback when no frame holds the pointer; it is null when there is no screen at all.
    return QGuiApplication::primaryScreen();
}

} // namespace glimplet
