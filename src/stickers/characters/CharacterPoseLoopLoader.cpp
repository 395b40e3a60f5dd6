/*
 * Paints the loop indicator and drives its redraws. paintPoseLoop strokes the whole path faintly,
 * then the bright stretches for one phase. The widget computes that phase from the clock at every
 * paint, so its timer only asks for repaints and no animation state is carried between frames.
 * setAnimated switches the timer and the accessible name together.
 */
#include "stickers/characters/CharacterPoseLoopLoader.h"

#include "platform/async/Clock.h"
#include "stickers/characters/CharacterPoseLoop.h"

#include <QPainter>
#include <QTimer>
#include <chrono>

namespace glimplet {

void paintPoseLoop(QPainter& painter, const QRectF& rect, double phase, const QColor& color)
{
    // The path is drawn in a square of the shorter side, centred in rect: a 60 × 40 rect at the
    // origin gives size 40, shifted by (10, 0).
    const double size = std::min(rect.width(), rect.height());
    const QPainterPath path = characterPoseLoopPath(QRectF(0, 0, size, size));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center() - QPointF(size / 2, size / 2));
    painter.setBrush(Qt::NoBrush);
    QPen pen(color, poseLoopTrackWidth(size), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    QColor track = color;
    // Track at 20 % of the colour's opacity; the bright segment is drawn afterwards at 88 % with a
    // wider pen, so it lies over the track.
    track.setAlphaF(0.2);
    pen.setColor(track);
    painter.setPen(pen);
    painter.drawPath(path);
    QColor bright = color;
    bright.setAlphaF(0.88);
    pen.setColor(bright);
    pen.setWidthF(poseLoopSegmentWidth(size));
    painter.setPen(pen);
    for (const PoseLoopStretch& stretch : poseLoopStretches(phase))
        painter.drawPath(trimmedPath(path, stretch.from, stretch.to));
    painter.restore();
}

CharacterPoseLoopLoader::CharacterPoseLoopLoader(
    double size, bool animated, const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_clock(clock)
{
    setFixedSize(qRound(size), qRound(size));
    m_timer = new QTimer(this);
    // 33 ms is about 30 ticks a second; each tick only calls update(), and Qt merges updates that
    // are still pending.
    m_timer->setInterval(33);
    connect(m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    // Construction goes through setAnimated, so the timer and accessible name start out matching
    // the flag.
    setAnimated(animated);
}

void CharacterPoseLoopLoader::setAnimated(bool animated)
{
    m_animated = animated;
    setAccessibleName(animated ? QStringLiteral("Generating pose") : QStringLiteral("Generation paused"));
    if (animated)
        m_timer->start();
    else
        m_timer->stop();
    // Repaints on stop as well, so the segment moves to the resting phase at once.
    update();
}

bool CharacterPoseLoopLoader::isTicking() const
{
    return m_timer->isActive();
}

double CharacterPoseLoopLoader::phase() const
{
    // The phase depends only on this reading, so loaders that share a clock draw the same phase.
    const double seconds = std::chrono::duration<double>(m_clock.now().time_since_epoch()).count();
    return poseLoopPhase(seconds, m_animated);
}

void CharacterPoseLoopLoader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintPoseLoop(painter, QRectF(0, 0, m_size, m_size), phase(), palette().color(QPalette::WindowText));
}

} // namespace glimplet
