#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRectF>

namespace glimplet {

// A plain drawing of a head and shoulders, facing the viewer, that face cascades take for a face: the
// shading of eye sockets, brows, nose and mouth is what they look for. Drawn into `square`; the oval of the
// face is drawnFaceBox(square). Without `features`
// the same head has no eyes, brows, nose or mouth, which no face detector should accept.
inline void drawFace(QPainter& painter, const QRectF& square, bool features = true)
{
    painter.save();
    painter.translate(square.topLeft());
    painter.scale(square.width() / 200.0, square.height() / 200.0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(0, 0, 200, 200), QColor(170, 185, 200));
    // Neck, shoulders and the hair behind the head.
    painter.setBrush(QColor(200, 160, 130));
    painter.drawRect(QRectF(80, 140, 40, 50));
    painter.setBrush(QColor(60, 70, 110));
    painter.drawEllipse(QRectF(30, 170, 140, 80));
    painter.setBrush(QColor(50, 35, 25));
    painter.drawEllipse(QRectF(48, 22, 104, 120));
    QRadialGradient skin(QPointF(100, 90), 60);
    skin.setColorAt(0, QColor(240, 205, 175));
    skin.setColorAt(0.7, QColor(225, 185, 150));
    skin.setColorAt(1, QColor(180, 135, 105));
    painter.setBrush(skin);
    painter.drawEllipse(QRectF(55, 35, 90, 120));
    QPainterPath fringe;
    fringe.moveTo(52, 70);
    fringe.cubicTo(55, 20, 145, 20, 148, 70);
    fringe.cubicTo(130, 50, 80, 48, 52, 70);
    painter.setBrush(QColor(50, 35, 25));
    painter.drawPath(fringe);
    if (features) {
        painter.setBrush(QColor(190, 145, 120)); // eye sockets
        painter.drawEllipse(QRectF(66, 74, 28, 16));
        painter.drawEllipse(QRectF(106, 74, 28, 16));
        painter.setPen(QPen(QColor(55, 38, 28), 5, Qt::SolidLine, Qt::RoundCap)); // brows
        painter.drawLine(QPointF(66, 70), QPointF(92, 67));
        painter.drawLine(QPointF(108, 67), QPointF(134, 70));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(245, 245, 240)); // eyes
        painter.drawEllipse(QRectF(70, 78, 20, 9));
        painter.drawEllipse(QRectF(110, 78, 20, 9));
        painter.setBrush(QColor(60, 40, 30));
        painter.drawEllipse(QRectF(76, 77, 9, 10));
        painter.drawEllipse(QRectF(115, 77, 9, 10));
        painter.setBrush(QColor(205, 160, 130)); // nostrils and the ridge of the nose
        painter.drawEllipse(QRectF(92, 106, 7, 5));
        painter.drawEllipse(QRectF(101, 106, 7, 5));
        painter.setPen(QPen(QColor(200, 155, 125), 2));
        painter.drawLine(QPointF(96, 86), QPointF(93, 104));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(160, 80, 75)); // mouth
        painter.drawEllipse(QRectF(84, 122, 32, 9));
    }
    painter.restore();
}

// The oval of the face that drawFace draws in `square`, hair excluded.
inline QRectF drawnFaceBox(const QRectF& square)
{
    return QRectF(square.x() + square.width() * 0.275, square.y() + square.height() * 0.175,
        square.width() * 0.45, square.height() * 0.6);
}

} // namespace glimplet
