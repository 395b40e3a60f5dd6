/*
 * Computes the capture buttons' face from their state and animates between faces. feedback() turns
 * hover, press and the on flag into a Feedback. CaptureStyledButton keeps the face now on screen
 * in m_shown. On each enter, leave, press or release it stores that face as m_from, takes
 * targetFeedback() as m_to and runs a 0-to-1 animation; every step of it blends the two into
 * m_shown and repaints. setOn and hideEvent stop the animation and jump straight to the target,
 * and paintEvent draws m_shown scaled about the face's centre, leaving the label to the subclass.
 */
#include "app/shell/CaptureButtonStyle.h"

#include "app/shell/ShellPainting.h"

#include <QEnterEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace glimplet {

QColor CaptureButtonStyle::blue()
{
    return QColor::fromRgbF(0.06453f, 0.09773f, 0.27533f, 1.0f);
}

CaptureButtonStyle::Feedback CaptureButtonStyle::feedback(bool hovered, bool pressed, bool reduceMotion) const
{
    Feedback result;
    // Example: off, hovered and pressed gives 0.2, because press is tested before hover; an on
    // button gives 1.0 whatever the pointer does.
    result.fillOpacity = isOn ? 1.0 : pressed ? 0.2 : hovered ? 0.13 : 0.055;
    result.strokeOpacity = hovered ? 0.28 : 0;
    // Only an on face under the pointer gets the white wash; an off face shows hover through its
    // fill opacity instead.
    result.brightness = isOn && hovered ? 0.08 : 0;
    // With reduced motion the face never changes size, so press and hover change only opacities;
    // otherwise a press shrinks it to 95% and hover grows it to 102.5%.
    result.scale = reduceMotion ? 1.0 : pressed ? 0.95 : hovered ? 1.025 : 1.0;
    result.shadowOpacity = hovered ? 0.1 : 0;
    return result;
}

CaptureButtonStyle::Feedback CaptureButtonStyle::blend(const Feedback& from, const Feedback& to, qreal progress)
{
    // Straight-line mix: at progress 0.25 a fill going from 0.055 to 0.13 gives 0.055 + 0.075 ×
    // 0.25 = 0.07375. A progress above 1 carries past `to`, which is how the OutBack hover curve
    // overshoots.
    const auto mix = [progress](qreal a, qreal b) { return a + (b - a) * progress; };
    return { mix(from.fillOpacity, to.fillOpacity), mix(from.strokeOpacity, to.strokeOpacity),
        mix(from.brightness, to.brightness), mix(from.scale, to.scale),
        mix(from.shadowOpacity, to.shadowOpacity) };
}

CaptureStyledButton::CaptureStyledButton(CaptureButtonStyle style, QWidget* parent)
    : QAbstractButton(parent)
    , m_style(style)
    , m_animation(new QVariantAnimation(this))
{
    // WA_Hover turns on hover events for the widget; NoFocus means a click never moves keyboard
    // focus onto the button.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    // Starts at the resting face, so the first paint shows it without any animation.
    m_shown = m_style.feedback(false, false, MotionPreference::reduceMotion());
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    // Each tick rebuilds m_shown from the fixed ends m_from and m_to, so stopping mid-way leaves
    // m_shown at the blended face.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = CaptureButtonStyle::blend(m_from, m_to, value.toReal());
        update();
    });
    // Press and release both retarget with the short duration; by the time these signals fire,
    // isDown() already gives the new state.
    connect(this, &QAbstractButton::pressed, this, [this] { animateTo(CaptureButtonStyle::kPressAnimationMs); });
    connect(this, &QAbstractButton::released, this, [this] { animateTo(CaptureButtonStyle::kPressAnimationMs); });
}

CaptureStyledButton::~CaptureStyledButton() = default;

void CaptureStyledButton::setOn(bool on)
{
    // Nothing changes for the same value, and a running animation is left alone.
    if (m_style.isOn == on)
        return;
    m_style.isOn = on;
    // Switching on or off snaps instead of animating; stopping first keeps a late tick from
    // overwriting the jump.
    m_animation->stop();
    m_shown = targetFeedback();
    update();
}

CaptureButtonStyle::Feedback CaptureStyledButton::targetFeedback() const
{
    // Reads the live hover flag and isDown(), so mid-animation it gives the end state, not what is
    // drawn.
    return m_style.feedback(m_hovered, isDown(), MotionPreference::reduceMotion());
}

void CaptureStyledButton::animateTo(int durationMs)
{
    m_animation->stop();
    // Starts from what is on screen, so reversing mid-animation carries on smoothly instead of
    // jumping back.
    m_from = m_shown;
    m_to = targetFeedback();
    // Reduced motion: go to the target with a single repaint and no animation.
    if (MotionPreference::reduceMotion()) {
        m_shown = m_to;
        update();
        return;
    }
    m_animation->setDuration(durationMs);
    // Hover changes settle like a light spring; presses follow the finger quickly.
    QEasingCurve curve(QEasingCurve::OutQuad);
    // The curve depends on the duration value: only exactly kHoverAnimationMs gets the OutBack
    // overshoot, and every other duration gets OutQuad.
    if (durationMs == CaptureButtonStyle::kHoverAnimationMs) {
        curve = QEasingCurve(QEasingCurve::OutBack);
        curve.setOvershoot(0.6);
    }
    m_animation->setEasingCurve(curve);
    m_animation->start();
}

void CaptureStyledButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // Set before animateTo so that targetFeedback() sees the pointer as inside.
    m_hovered = true;
    animateTo(CaptureButtonStyle::kHoverAnimationMs);
}

void CaptureStyledButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    animateTo(CaptureButtonStyle::kHoverAnimationMs);
}

void CaptureStyledButton::hideEvent(QHideEvent* event)
{
    QAbstractButton::hideEvent(event);
    // A window closed under the pointer (a capture started from this very button) gets no leave event;
    // the face would come back lit beside the one the pointer is on when the window shows again.
    if (!m_hovered)
        return;
    // No repaint here, since the widget is hidden; the snapped face is what the next show paints.
    m_hovered = false;
    m_animation->stop();
    m_shown = targetFeedback();
}

bool CaptureStyledButton::hitButton(const QPoint& pos) const
{
    // Clicks count only inside the rounded shape of the whole widget rectangle; a press in a
    // cut-off corner is ignored by the button and goes on to its parent.
    return ShellPainting::continuousRoundedRect(QRectF(rect()), m_style.cornerRadius).contains(pos);
}

QRectF CaptureStyledButton::faceRect() const
{
    // The face is 1 point in on three sides for the stroke and 2 points up at the bottom for the
    // shadow. Example: a 100×30 widget gets a 98×27 face at (1, 1).
    return QRectF(rect()).adjusted(1, 1, -1, -2);
}

void CaptureStyledButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = faceRect();
    // Translate, scale, translate back scales about the face's centre: at 0.95 a 98-wide face
    // draws 93.1 wide, still centred.
    painter.translate(bounds.center());
    painter.scale(m_shown.scale, m_shown.scale);
    painter.translate(-bounds.center());

    const QColor blue = CaptureButtonStyle::blue();
    const QPainterPath face = ShellPainting::continuousRoundedRect(bounds, m_style.cornerRadius);
    if (m_shown.shadowOpacity > 0) {
        // A soft shadow: a few widening, fading copies of the face, 2 points down.
        for (int ring = 3; ring >= 1; --ring) {
            const QPainterPath halo = ShellPainting::continuousRoundedRect(
                bounds.translated(0, 2).adjusted(-ring, -ring, ring, ring), m_style.cornerRadius + ring);
            painter.fillPath(halo, ShellPainting::withOpacity(blue, m_shown.shadowOpacity / 3));
        }
    }
    // Drawing order is shadow, fill, stroke, label, then the brightness wash, so the wash lightens
    // the label too.
    painter.fillPath(face, ShellPainting::withOpacity(blue, m_shown.fillOpacity));
    if (m_shown.strokeOpacity > 0)
        painter.strokePath(face, QPen(ShellPainting::withOpacity(blue, m_shown.strokeOpacity), 1));

    paintLabel(painter, bounds);

    if (m_shown.brightness > 0)
        painter.fillPath(face, QColor::fromRgbF(1, 1, 1, float(m_shown.brightness)));
}

} // namespace glimplet
