/*
 * Draws a small icon button whose look follows two animated progress values, hover and press, each
 * from 0 to 1. Enter and leave events drive the hover animation; the pressed and released signals
 * drive the press animation. Each animation step stores its value and repaints, and paintEvent
 * maps the two values through appearance() to scales and opacities. The action runs on clicked, so
 * it fires only when a press is released over the button.
 */
#include "app/shell/AnimatedCaptureAction.h"

#include "app/shell/ShellPainting.h"
#include "platform/icons/Icons.h"

#include <QPainter>
#include <QVariantAnimation>

namespace glimplet {

namespace {
constexpr int kActionSymbolSize = 11;
constexpr qreal kActionCornerRadius = 7;
} // namespace

AnimatedCaptureAction::Appearance AnimatedCaptureAction::appearance(qreal hover, qreal press)
{
    Appearance result;
    // At full hover the symbol grows by 7%, the accent tint reaches 0.16 and the neutral fill
    // fades to 0. At hover 0.5 this gives scale 1.035, accent 0.08 and primary 0.0275.
    result.symbolScale = 1 + 0.07 * hover;
    result.accentOpacity = 0.16 * hover;
    result.primaryOpacity = 0.055 * (1 - hover);
    // Press acts on the whole label: a full press gives scale 0.91 and opacity 0.78.
    result.labelScale = 1 - 0.09 * press;
    result.labelOpacity = 1 - 0.22 * press;
    return result;
}

AnimatedCaptureAction::AnimatedCaptureAction(
    QString helpText, QString symbol, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(std::move(symbol))
    , m_action(std::move(action))
    , m_hoverAnimation(new QVariantAnimation(this))
    , m_pressAnimation(new QVariantAnimation(this))
{
    setToolTip(helpText);
    setAccessibleName(helpText);
    setFixedSize(kSide, kSide);
    // The button never takes keyboard focus.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_hover = value.toReal();
        update();
    });
    connect(m_pressAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_press = value.toReal();
        update();
    });
    // Press and release animate the same value, so a quick release reverses the shrink from
    // wherever it has reached.
    connect(this, &QAbstractButton::pressed, this,
        [this] { animate(m_pressAnimation, m_press, 1, kPressAnimationMs); });
    connect(this, &QAbstractButton::released, this,
        [this] { animate(m_pressAnimation, m_press, 0, kPressAnimationMs); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

AnimatedCaptureAction::~AnimatedCaptureAction() = default;

void AnimatedCaptureAction::animate(QVariantAnimation* animation, qreal& value, qreal target, int durationMs)
{
    // Stopping first and starting from the current value lets a reversal carry on smoothly instead
    // of jumping to an end. For example, leaving at hover 0.4 animates from 0.4 to 0 over 100 ms.
    animation->stop();
    animation->setStartValue(value);
    animation->setEndValue(target);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::OutQuad);
    animation->start();
}

void AnimatedCaptureAction::setHovering(bool hovering)
{
    // A repeated enter or leave restarts nothing.
    if (m_isHovering == hovering)
        return;
    m_isHovering = hovering;
    animate(m_hoverAnimation, m_hover, hovering ? 1 : 0, kHoverAnimationMs);
}

void AnimatedCaptureAction::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    setHovering(true);
}

void AnimatedCaptureAction::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setHovering(false);
}

void AnimatedCaptureAction::hideEvent(QHideEvent* event)
{
    QAbstractButton::hideEvent(event);
    // Closed under the pointer, the window sends no leave event: start from rest when it shows again.
    m_isHovering = false;
    // The animation is stopped before the value is zeroed; otherwise its next step would write the
    // old progress back.
    m_hoverAnimation->stop();
    m_hover = 0;
}

void AnimatedCaptureAction::paintEvent(QPaintEvent*)
{
    const Appearance shown = shownAppearance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // Translating to the centre, scaling, then translating back makes the pressed label shrink in
    // place rather than toward the top-left corner.
    painter.translate(centre);
    painter.scale(shown.labelScale, shown.labelScale);
    painter.translate(-centre);
    // The opacity applies to both the face and the symbol, so it dims the whole label.
    painter.setOpacity(shown.labelOpacity);

    const QPainterPath face = ShellPainting::continuousRoundedRect(QRectF(rect()), kActionCornerRadius);
    painter.fillPath(face, ShellPainting::primary(this, shown.primaryOpacity));
    // The neutral fill and the accent tint share the face; as hover rises, the first fades out
    // while the second fades in.
    painter.fillPath(face, ShellPainting::accent(this, shown.accentOpacity));

    // The drawn symbol rect grows with hover, while the pixmap is rendered at the base size and at
    // 1.1 times the device pixel ratio. The enlarged symbol therefore draws from extra pixels
    // instead of being stretched.
    const qreal side = kActionSymbolSize * shown.symbolScale;
    const QPixmap symbolImage
        = Icons::pixmap(m_symbol, kActionSymbolSize, ShellPainting::primary(this), devicePixelRatioF() * 1.1);
    painter.drawPixmap(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), symbolImage,
        symbolImage.rect());
}

} // namespace glimplet
