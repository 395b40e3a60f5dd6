/*
 * ShadowPadSurface paints a miniature of the bound shadow and turns left-button presses, drags and
 * double-clicks into ShadowPadModel calls. ShadowPositionPad stacks that surface above a readout
 * and a centre button. The model, the surface and the pad each hold a copy of the Binding: the
 * model writes through its copy, and the others read through theirs. The mouse handlers and the
 * centre button only call the model; the readout and the miniature change when refresh runs.
 */
#include "editor/panels/kit/ShadowPositionPad.h"

#include "editor/panels/kit/ColorStopModel.h"
#include "platform/icons/Icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace glimplet {

ShadowPadSurface::ShadowPadSurface(ShadowPadModel& model, Binding<ScreenshotShadow> shadow)
    : m_model(model)
    , m_shadow(std::move(shadow))
{
    // Fixed at side × side, truncated to whole pixels.
    setFixedSize(sizeHint());
    setToolTip(QStringLiteral("Drag to position the shadow · double-click to center"));
}

QSize ShadowPadSurface::sizeHint() const
{
    const int side = int(m_model.side());
    return { side, side };
}

void ShadowPadSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the one-pixel outline falls on whole pixels.
    const QRectF pad = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor outline = palette().color(QPalette::WindowText);
    outline.setAlphaF(0.1f);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(QColor(0, 0, 0, 41));
    painter.drawRoundedRect(pad, 8, 8);
    QColor guide = palette().color(QPalette::WindowText);
    guide.setAlphaF(0.08f);
    const QPointF centre = rect().center() + QPointF(0.5, 0.5);
    painter.fillRect(QRectF(centre.x() - 0.5, 0, 1, height()), guide);
    painter.fillRect(QRectF(0, centre.y() - 0.5, width(), 1), guide);

    // The miniature: the shadow shape and its dashed outline at the offset, the card fixed in the middle.
    const ScreenshotShadow shadow = m_shadow.get();
    // The card is 30% of the pad, and it grows by 0.18 pad pixels per unit of spread on each side.
    // With a side of 120 and a spread of 10 it is 36 + 3.6 = 39.6 pixels across.
    const double s = m_model.side() * 0.3 + 2 * 0.18 * shadow.spread;
    const QRectF card(centre - QPointF(s / 2, s / 2), QSizeF(s, s));
    // shownOffset multiplies the offset by scale. With a side of 120 and a range of 40 the scale
    // is (60 - 18) / 40 = 1.05, so offsetX 20 moves the shape 21 pixels.
    const QRectF shape = card.translated(m_model.shownOffset(shadow));
    const double blur = 0.18 * shadow.radius;
    painter.save();
    painter.setOpacity(std::clamp(shadow.opacity, 0.0, 1.0));
    painter.setPen(Qt::NoPen);
    QBrush fill(shadow.color.toColor());
    // The gradient style fills the shape corner to corner, with the stops sorted and clamped as in
    // the stop bar.
    if (shadow.style == ShadowStyle::gradient) {
        QLinearGradient gradient(shape.topLeft(), shape.bottomRight());
        for (const ColorStop& stop : ColorStopModel::sortedByLocation(shadow.gradientStops))
            gradient.setColorAt(std::clamp(stop.location, 0.0, 1.0), stop.color.toColor());
        fill = QBrush(gradient);
    }
    // A soft edge: the shape drawn a few times, growing and fading, stands in for a blur this small.
    const int rings = blur > 0.5 ? 4 : 1;
    // Draws from the widest and faintest pass inward. With a radius of 10 the blur is 1.8, so the
    // four passes grow by 1.35, 0.9, 0.45 and 0. Their opacities are a quarter, a half, three
    // quarters and all of the shadow's opacity.
    for (int i = rings - 1; i >= 0; --i) {
        const double grow = blur * i / rings;
        painter.setOpacity(std::clamp(shadow.opacity, 0.0, 1.0) / rings * (rings - i));
        painter.setBrush(fill);
        painter.drawRoundedRect(shape.adjusted(-grow, -grow, grow, grow), 5 + grow, 5 + grow);
    }
    // Restoring drops the shadow's opacity before the outline and the card are drawn.
    painter.restore();
    QPen dashed(QColor(255, 149, 0, 209), 1);
    dashed.setDashPattern({ 3, 3 });
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(shape, 5, 5);
    painter.setPen(QPen(QColor(0, 0, 0, 41), 1));
    painter.setBrush(QColor::fromRgbF(0.94f, 0.94f, 0.94f));
    // The card is drawn last, so it covers the shadow wherever the two overlap.
    painter.drawRoundedRect(card, 5, 5);
}

void ShadowPadSurface::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_model.moveShadow(event->position());
}

void ShadowPadSurface::mouseMoveEvent(QMouseEvent* event)
{
    // Checks the buttons held during the move, because button() names no button on a move event.
    if (event->buttons() & Qt::LeftButton)
        m_model.moveShadow(event->position());
}

void ShadowPadSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of the double-click has already moved the shadow; this then sets both
    // offsets to 0.
    if (event->button() == Qt::LeftButton)
        m_model.centerShadow();
}

ShadowPositionPad::ShadowPositionPad(
    Binding<ScreenshotShadow> shadow, double side, double range, QWidget* parent)
    : BoundControl(parent)
    , m_shadow(shadow)
    , m_model(shadow, side, range)
{
    setObjectName(QStringLiteral("shadowPositionPad"));
    setFixedWidth(int(side));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    m_surface = new ShadowPadSurface(m_model, shadow);
    column->addWidget(m_surface);
    auto* row = new QHBoxLayout;
    row->setSpacing(3);
    m_readout = new QLabel;
    // A 9-pixel monospace variant of the widget's own font, so digits keep one width as the values
    // change.
    QFont digits = font();
    digits.setPixelSize(9);
    digits.setStyleHint(QFont::Monospace);
    m_readout->setFont(digits);
    m_readout->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(m_readout);
    row->addStretch(1);
    m_centre = new QToolButton;
    m_centre->setIcon(Icons::icon(QStringLiteral("arrow.counterclockwise")));
    m_centre->setIconSize(QSize(10, 10));
    m_centre->setObjectName(QStringLiteral("centerShadow"));
    m_centre->setToolTip(QStringLiteral("Center the shadow"));
    m_centre->setAutoRaise(true);
    row->addWidget(m_centre);
    connect(m_centre, &QToolButton::clicked, this, [this] { m_model.centerShadow(); });
    column->addLayout(row);
    refresh();
}

QString ShadowPositionPad::readoutText() const
{
    return m_readout->text();
}

void ShadowPositionPad::refresh()
{
    // Rereads the shadow for the readout and schedules a repaint of the surface, which reads the
    // shadow again when it paints.
    m_readout->setText(ShadowPadModel::readout(m_shadow.get()));
    m_surface->update();
}

} // namespace glimplet
