#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace glimplet {

struct CompositionLayout;

// One thing drawn above the screenshot that may take the pointer: a layer view, a handle family or an
// overlay. The canvas asks the topmost element first; the one that takes a press gets the drag's moves and
// its release. Points are in view coordinates.
class CanvasElement {
public:
    virtual ~CanvasElement() = default;

    virtual void paint(QPainter& painter, const CompositionLayout& layout) const = 0;
    virtual bool hitTest(QPointF point, const CompositionLayout& layout) const = 0;

    // A press the element takes; false leaves it to the elements beneath.
    virtual bool press(QPointF point, const CompositionLayout& layout) = 0;
    virtual void move(QPointF point, const CompositionLayout& layout) = 0;
    virtual void release(QPointF point, const CompositionLayout& layout) = 0;

    // Whether `point` lies on one of the element's handles; a press on any handle wins over every body.
    virtual bool hitsHandle(QPointF /*point*/, const CompositionLayout& /*layout*/) const { return false; }
    // The help shown when the pointer rests at `point` over the element; empty for none (the elements
    // beneath are asked next).
    virtual QString toolTipAt(QPointF /*point*/, const CompositionLayout& /*layout*/) const { return {}; }
    // A double click the element takes.
    virtual bool doubleClick(QPointF /*point*/, const CompositionLayout& /*layout*/) { return false; }
    // Where the element paints, handles and shadows included; empty when unknown (then a change repaints
    // the whole canvas).
    virtual QRectF bounds(const CompositionLayout& /*layout*/) const { return {}; }
};

} // namespace glimplet
