#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

namespace glimplet {

// The "dorun" character's mouth in a rectangle: a frown when concerned or confused, an open ring when
// surprised, a smile otherwise.
struct DorunMouth {
    QString reaction;
    QPainterPath path(const QRectF& rect) const;
};

// The "dorun" character's face, drawn entirely from vector shapes into `frame`.
struct DorunHead {
    QString reaction;
    void paint(QPainter& painter, const QRectF& frame) const;
};

} // namespace glimplet
