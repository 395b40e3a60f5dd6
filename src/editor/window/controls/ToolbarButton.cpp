/*
 * Draws the rounded toolbar face with its symbol or text label, and animates it between rest,
 * hover and press. toolbarFaceLook maps one state to colours and opacities. paintEvent computes
 * the rest, hover and press looks and blends them by two progress values, hover first and then
 * press, so a transition that is only partly done paints in between. The pressed and released
 * signals and the enter and leave overrides feed animateTo, which moves a progress value over 80
 * or 120 ms, or jumps straight to it. Subclasses change only the label, through paintLabel and
 * labelWidth.
 */
#include "editor/window/controls/ToolbarButton.h"

#include "platform/icons/Icons.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace glimplet {

ToolbarFaceLook toolbarFaceLook(const ToolbarFaceState& state, const QColor& accent, const QColor& primary)
{
    ToolbarFaceLook look;
    // A disabled face is drawn at 48% opacity overall. A press shrinks the face to 96%, except for
    // joined segments and with reduced motion.
    look.opacity = state.enabled ? 1.0 : 0.48;
    look.scale = (state.pressed && !state.joined && !state.reduceMotion) ? 0.96 : 1.0;
    // Joined segments ignore the active state: a white label over a black tint of 0, 17 or 28% by
    // hover and press, and no border, since border stays empty.
    if (state.joined) {
        look.foreground = Qt::white;
        look.fill = Qt::black;
        look.fillOpacity = state.pressed ? 0.28 : state.hovered ? 0.17 : 0.0;
        return look;
    }
    look.foreground = primary;
    // An active button is tinted in the accent, at 23% at rest and 34% under hover or press, with
    // a 76% accent border.
    if (state.active) {
        look.fill = accent;
        look.fillOpacity = (state.pressed || state.hovered) ? 0.34 : 0.23;
        look.border = accent;
        look.borderOpacity = 0.76;
        return look;
    }
    // A disabled plain button shows no hover highlight; the press tint does not look at the state.
    const bool highlighted = state.hovered && state.enabled;
    look.fill = primary;
    look.border = primary;
    if (state.pressed) {
        look.fillOpacity = 0.23;
        // While pressed, the border is 27% only if the button is also hovered and enabled, and 8%
        // otherwise, for example after the pointer slides off during a press.
        look.borderOpacity = highlighted ? 0.27 : 0.08;
    } else if (highlighted) {
        look.fillOpacity = 0.17;
        look.borderOpacity = 0.27;
    } else {
        // At rest a plain button keeps a 4.5% fill and an 8% border.
        look.fillOpacity = 0.045;
        look.borderOpacity = 0.08;
    }
    return look;
}

namespace {

QColor withOpacity(QColor colour, double opacity)
{
    // The opacity multiplies the colour's own alpha, so a half-transparent palette colour at
    // opacity 0.5 ends at 0.25. The result is clamped to 0..1.
    colour.setAlphaF(std::clamp(colour.alphaF() * opacity, 0.0, 1.0));
    return colour;
}

double mix(double from, double to, double t)
{
    return from + (to - from) * t;
}

// Only the numeric fields are interpolated. Colours, border presence and overall opacity are taken
// from `to` as they are, so even t = 0 uses the colours of `to`.
ToolbarFaceLook blend(const ToolbarFaceLook& from, const ToolbarFaceLook& to, double t)
{
    ToolbarFaceLook look = to;
    look.fillOpacity = mix(from.fillOpacity, to.fillOpacity, t);
    look.borderOpacity = mix(from.borderOpacity, to.borderOpacity, t);
    look.scale = mix(from.scale, to.scale, t);
    return look;
}

QPainterPath facePath(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, ToolbarButton::cornerRadius, ToolbarButton::cornerRadius);
    return path;
}

} // namespace

ToolbarButton::ToolbarButton(QString symbolName, std::optional<int> width, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(std::move(symbolName))
    , m_width(width)
{
    // Hover updates are requested, and the button never takes keyboard focus.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont face = font();
    face.setPointSizeF(13);
    face.setWeight(QFont::Medium);
    setFont(face);
    // The press fades in over 80 ms and back out on release, through m_pressProgress.
    connect(this, &QAbstractButton::pressed, this,
        [this] { animateTo(m_pressAnimation, m_pressProgress, 1, 80); });
    connect(this, &QAbstractButton::released, this,
        [this] { animateTo(m_pressAnimation, m_pressProgress, 0, 80); });
}

void ToolbarButton::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    update();
}

void ToolbarButton::setJoined(bool joined)
{
    if (m_joined == joined)
        return;
    m_joined = joined;
    update();
}

void ToolbarButton::setSymbol(const QString& symbolName)
{
    if (m_symbol == symbolName)
        return;
    m_symbol = symbolName;
    // A symbol label and a text label can differ in width, so the size hint is recomputed.
    updateGeometry();
    update();
}

void ToolbarButton::setLabelMargin(int margin)
{
    m_labelMargin = margin;
    updateGeometry();
}

int ToolbarButton::labelWidth() const
{
    if (!m_symbol.isEmpty())
        return symbolSize;
    // A text label is as wide as its text's advance in the button's 13-point medium font.
    return QFontMetrics(font()).horizontalAdvance(text());
}

QSize ToolbarButton::sizeHint() const
{
    // A fixed width overrides the label; the scanning text icon passes 38. Otherwise a 16-point
    // symbol with the default 10 margins gives 36 by 34.
    if (m_width)
        return { *m_width, faceHeight };
    return { labelWidth() + 2 * m_labelMargin, faceHeight };
}

ToolbarFaceState ToolbarButton::faceState(bool hovered, bool pressed) const
{
    return { .active = m_active,
        .joined = m_joined,
        .pressed = pressed,
        .hovered = hovered,
        .enabled = isEnabled(),
        .reduceMotion = m_reduceMotion };
}

ToolbarFaceLook ToolbarButton::currentLook() const
{
    // This uses the settled flags rather than the progress values, so during an animation it
    // reports the look being animated towards.
    return toolbarFaceLook(faceState(m_hovering, isDown()), palette().color(QPalette::Highlight),
        palette().color(QPalette::WindowText));
}

void ToolbarButton::paintEvent(QPaintEvent*)
{
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor primary = palette().color(QPalette::WindowText);
    const ToolbarFaceLook rest = toolbarFaceLook(faceState(false, false), accent, primary);
    const ToolbarFaceLook hover = toolbarFaceLook(faceState(true, false), accent, primary);
    // The press look keeps the real hover flag, so a press under the pointer gets the hovered
    // press border.
    const ToolbarFaceLook press = toolbarFaceLook(faceState(m_hovering, true), accent, primary);
    // For example, with hover progress 0.5 and no press, a plain enabled button's fill opacity is
    // halfway between the rest value 0.045 and the hover value 0.17, about 0.11.
    const ToolbarFaceLook look = blend(blend(rest, hover, m_hoverProgress), press, m_pressProgress);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(look.opacity);
    const QRectF bounds = rect();
    // Scaling about the centre shrinks the face in place rather than towards the top-left corner.
    if (look.scale != 1.0) {
        painter.translate(bounds.center());
        painter.scale(look.scale, look.scale);
        painter.translate(-bounds.center());
    }
    painter.fillPath(facePath(bounds), withOpacity(look.fill, look.fillOpacity));
    if (look.border) {
        // Stroked inside the edge: the 1-point line is inset by half its width.
        painter.setPen(QPen(withOpacity(*look.border, look.borderOpacity), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(facePath(bounds.adjusted(0.5, 0.5, -0.5, -0.5)));
    }
    // The label is drawn inside the same transform and opacity, so it shrinks and fades with the
    // face.
    paintLabel(painter, bounds, look.foreground);
}

void ToolbarButton::paintLabel(QPainter& painter, const QRectF& area, const QColor& foreground)
{
    if (!m_symbol.isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        // The pixmap is requested at the device pixel ratio and in the face's foreground colour,
        // then drawn into a 16-point square centred in the area.
        const QPixmap symbol = Icons::pixmap(m_symbol, symbolSize, foreground, ratio);
        const QRectF target(area.center().x() - symbolSize / 2.0, area.center().y() - symbolSize / 2.0,
            symbolSize, symbolSize);
        painter.drawPixmap(target, symbol, QRectF(symbol.rect()));
        return;
    }
    painter.setPen(foreground);
    painter.setFont(font());
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text());
}

bool ToolbarButton::hitButton(const QPoint& pos) const
{
    // Only points inside the rounded face count as hits, so clicks in the corners outside the
    // rounding do nothing.
    return facePath(rect()).contains(pos);
}

void ToolbarButton::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void ToolbarButton::leaveEvent(QEvent* event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void ToolbarButton::changeEvent(QEvent* event)
{
    // The enabled state and the palette feed the look's opacity and colours, which are read only
    // in paintEvent, so a repaint is needed.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        update();
    QAbstractButton::changeEvent(event);
}

void ToolbarButton::setHovering(bool hovering)
{
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    // The hover transition eases in or out over 120 ms.
    animateTo(m_hoverAnimation, m_hoverProgress, hovering ? 1 : 0, 120);
}

void ToolbarButton::animateTo(QVariantAnimation*& animation, double& value, double target, int milliseconds)
{
    if (animation)
        animation->stop();
    // With reduced motion, or while hidden, the value jumps to the target and one repaint shows
    // it.
    if (m_reduceMotion || !isVisible()) {
        value = target;
        update();
        return;
    }
    // Each animation is created once and kept. Its lambda writes through the reference to the
    // member it was created for, so hover and press each drive their own value.
    if (!animation) {
        animation = new QVariantAnimation(this);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, &value](const QVariant& v) {
            value = v.toDouble();
            update();
        });
    }
    animation->setDuration(milliseconds);
    // Starting from the current value lets a reversed transition continue from wherever it
    // stopped; for example, a release at press progress 0.4 runs from 0.4 to 0.
    animation->setStartValue(value);
    animation->setEndValue(target);
    animation->start();
}

} // namespace glimplet
