/*
 * Draws and animates the redaction switch as an eye. `setRedacted` animates the lid value
 * `m_closed` between 0 and 1 and recentres the pupil. Hover events animate `m_pupilOffset` towards
 * `pupilOffsetFor`. Both animations only store their value and request a repaint. `paintLabel`
 * reads these two values on each paint, drawing the `lidPath` outline and a pupil that shrinks and
 * fades as the lid closes. The context menu runs the `openControls` callback.
 */
#include "editor/window/controls/EditorRedactionEyeButton.h"

#include <QContextMenuEvent>
#include <QHoverEvent>
#include <QMenu>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace glimplet {

EditorRedactionEyeButton::EditorRedactionEyeButton(std::function<void()> openControls, QWidget* parent)
    : ToolbarButton(QString(), buttonWidth, parent)
    , m_openControls(std::move(openControls))
{
    setAttribute(Qt::WA_Hover);
    m_lidAnimation = new QVariantAnimation(this);
    m_lidAnimation->setDuration(int(lidDuration.count()));
    m_lidAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_lidAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_closed = value.toDouble();
        update();
    });
    m_pupilAnimation = new QVariantAnimation(this);
    m_pupilAnimation->setDuration(int(pupilDuration.count()));
    m_pupilAnimation->setEasingCurve(QEasingCurve::OutQuad);
    connect(m_pupilAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_pupilOffset = value.toPointF();
        update();
    });
}

void EditorRedactionEyeButton::setRedacted(bool redacted)
{
    // An unchanged state returns early, so a repeated call does not restart the lid.
    if (redacted == m_redacted)
        return;
    m_redacted = redacted;
    setActive(redacted);
    const double target = redacted ? 1.0 : 0.0;
    // The running animation is stopped and the next one starts from the current `m_closed`.
    // Reversing at 0.4 therefore animates from 0.4 to 0 rather than jumping.
    m_lidAnimation->stop();
    // When motion is reduced or the button is hidden, the lid jumps straight to its target.
    if (reducesMotion() || !isVisible()) {
        m_closed = target;
    } else {
        m_lidAnimation->setStartValue(m_closed);
        m_lidAnimation->setEndValue(target);
        m_lidAnimation->start();
    }
    // Redacting centres the pupil at once. Unredacting leaves it centred until the next hover.
    if (redacted) {
        m_pupilAnimation->stop();
        m_pupilOffset = {};
    }
    update();
}

QPainterPath EditorRedactionEyeButton::lidPath(const QRectF& frame, double c)
{
    const double w = frame.width(), h = frame.height();
    // The corners rise from 0.5h to 0.35h. The lower control point moves from 1.02h to 0.89h, and
    // the upper one from −0.02h to 0.89h, so at c = 1 both curves bow downwards. For h = 13: at c
    // = 0, y0 = 6.5, y1 = 13.26 and y2 = −0.26; at c = 1, y0 = 4.55 and y1 = y2 = 11.57.
    const double y0 = (0.5 - 0.15 * c) * h;
    const double y1 = (1.02 - 0.13 * c) * h;
    const double y2 = (-0.02 * (1 - c) + 0.89 * c) * h;
    const auto at = [&frame](double x, double y) { return frame.topLeft() + QPointF(x, y); };
    QPainterPath path(at(0.06 * w, y0));
    path.cubicTo(at(0.29 * w, y2), at(0.71 * w, y2), at(0.94 * w, y0));
    path.cubicTo(at(0.71 * w, y1), at(0.29 * w, y1), at(0.06 * w, y0));
    if (c > 0.45) {
        // Lashes grow from 0 at c = 0.45 to 0.23h at c = 1, which is 2.99 for h = 13. The outer
        // two slant outwards by 0.069·c·w.
        const double length = (c - 0.45) / 0.55 * h * 0.23;
        path.moveTo(at(0.27 * w, 0.65 * h));
        path.lineTo(at((0.27 - 0.069 * c) * w, 0.65 * h + length));
        path.moveTo(at(0.5 * w, 0.76 * h));
        path.lineTo(at(0.5 * w, 0.76 * h + length));
        path.moveTo(at(0.73 * w, 0.65 * h));
        path.lineTo(at((0.73 + 0.069 * c) * w, 0.65 * h + length));
    }
    return path;
}

QPointF EditorRedactionEyeButton::pupilOffsetFor(QPointF pointer, bool redacted, bool reduceMotion)
{
    if (redacted || reduceMotion)
        return {};
    // (19, 17) is the centre of the 38 × 34 face.
    const QPointF v = pointer - QPointF(19, 17);
    const double d = std::hypot(v.x(), v.y());
    // Below d = 1 the division is skipped. Up to d ≈ 14.7 the gain is 0.17; beyond that, 2.5 / d
    // caps the length at 2.5. A pointer at (29, 17) gives (1.7, 0); one at (39, 17) gives (2.5,
    // 0).
    const double gain = d < 1 ? 0.17 : std::min(2.5 / d, 0.17);
    return v * gain;
}

bool EditorRedactionEyeButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverLeave:
        // Leaving recentres the pupil. The event still goes on to the base class.
        movePupil({});
        break;
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // While redacted the pupil is hidden and stays where it was.
        if (!m_redacted && !reducesMotion())
            movePupil(pupilOffsetFor(static_cast<QHoverEvent*>(event)->position(), false, false));
        break;
    default:
        break;
    }
    return ToolbarButton::event(event);
}

void EditorRedactionEyeButton::movePupil(QPointF target)
{
    m_pupilAnimation->stop();
    // A target equal to the current offset, or reduced motion, is set directly with no animation.
    if (reducesMotion() || target == m_pupilOffset) {
        m_pupilOffset = target;
        update();
        return;
    }
    m_pupilAnimation->setStartValue(m_pupilOffset);
    m_pupilAnimation->setEndValue(target);
    m_pupilAnimation->start();
}

void EditorRedactionEyeButton::contextMenuEvent(QContextMenuEvent* event)
{
    // `exec` blocks until the menu closes, so a menu on the stack is enough.
    QMenu menu(this);
    menu.addAction(QStringLiteral("Redaction controls"), this, [this] {
        if (m_openControls)
            m_openControls();
    });
    menu.exec(event->globalPos());
}

void EditorRedactionEyeButton::paintLabel(QPainter& painter, const QRectF& area, const QColor& foreground)
{
    const QColor ink = m_redacted ? palette().color(QPalette::Highlight) : foreground;
    const QPointF centre = area.center();
    painter.save();
    QPen pen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The 17 × 13 frame is centred in the label area, matching `labelWidth`.
    painter.drawPath(lidPath(QRectF(centre.x() - 8.5, centre.y() - 6.5, 17, 13), m_closed));

    // The pupil shrinks and fades as the lid closes.
    const double scale = 1 - 0.65 * m_closed;
    // The pupil's radius goes from 2.5 when open to 0.875 when closed. Its opacity reaches 0 when
    // closed, so the closed eye shows no pupil.
    const double radius = 2.5 * scale;
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.setOpacity(painter.opacity() * (1 - m_closed));
    painter.drawEllipse(centre + m_pupilOffset, radius, radius);
    painter.restore();
}

} // namespace glimplet
