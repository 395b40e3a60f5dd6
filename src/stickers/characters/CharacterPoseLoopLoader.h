#pragma once

#include <QColor>
#include <QWidget>

class QPainter;
class QTimer;

namespace glimplet {

class Clock;

// Paints the loop indicator into `rect`: the whole path faint, the bright segment at `phase` over it.
void paintPoseLoop(QPainter& painter, const QRectF& rect, double phase, const QColor& color);

// The small indicator that stands for a pose being generated: a looping stroke with a bright segment that
// goes round once every 1.25 s while `animated`, and rests at a fixed place otherwise. It redraws at most
// 30 times a second, and not at all at rest.
class CharacterPoseLoopLoader final : public QWidget {
    Q_OBJECT
public:
    CharacterPoseLoopLoader(double size, bool animated, const Clock& clock, QWidget* parent = nullptr);

    bool animated() const { return m_animated; }
    void setAnimated(bool animated);
    bool isTicking() const;
    // The phase drawn now.
    double phase() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_size;
    bool m_animated = false;
    const Clock& m_clock;
    QTimer* m_timer = nullptr;
};

} // namespace glimplet
