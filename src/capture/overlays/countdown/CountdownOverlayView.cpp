/*
 * Draws the countdown as filled text outlines. layoutTexts stacks the number, the caption and the
 * hint as painter paths around the widget's centre, and paintEvent fills each one over a dark
 * offset shadow. When translucency is not available, updateShape reuses the same layout to mask a
 * top-level window. A QVariantAnimation runs progress from 0 to 1 over 300 ms, setPulseProgress
 * turns that progress into m_scale and m_opacity, and pulse restarts the animation on each new
 * count and on every show. Painting and masking both read m_count and m_scale, so the mask and the
 * picture stay in step.
 */
#include "capture/overlays/countdown/CountdownOverlayView.h"

#include "capture/overlays/CaptureSelectionPanel.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QVariantAnimation>

namespace glimplet {

namespace {

const QString kCaption = QStringLiteral("Screenshot in…");
const QString kCancelHint = QStringLiteral("Esc to cancel");
// This is the vertical gap between the number and the caption and between the caption and the
// hint, so layoutTexts counts it twice in the column's height.
constexpr qreal kSpacing = 12;

// The font is built the same way for measuring and for outlining, so the heights used in
// layoutTexts match the paths they position.
QFont countFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(200);
    font.setWeight(QFont::Black);
    return font;
}

QFont captionFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(22);
    font.setWeight(QFont::Medium);
    return font;
}

QFont hintFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

// The three texts as outlines, centred on `center`, the number scaled by `scale` about its own centre.
struct Layout {
    QPainterPath number;
    QPainterPath caption;
    QPainterPath hint;
};

// addText puts the baseline at y 0, so the path is measured and shifted to place the centre of its
// ink box, not the line box, on `center`.
QPainterPath centredText(const QString& text, const QFont& font, QPointF center)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    return path.translated(center - box.center());
}

// Stacks the three lines by their font line heights plus two gaps and centres the column on
// `center`. For example, with heights 230, 26 and 15 the total is 295, so the number's slot begins
// 147.5 above the centre. Only the number is scaled, so the captions stay still while it shrinks.
Layout layoutTexts(const QFont& base, const QString& number, QPointF center, qreal scale)
{
    const QFontMetricsF numberMetrics(countFont(base));
    const QFontMetricsF captionMetrics(captionFont(base));
    const QFontMetricsF hintMetrics(hintFont(base));
    const qreal numberHeight = numberMetrics.height();
    const qreal captionHeight = captionMetrics.height();
    const qreal hintHeight = hintMetrics.height();
    const qreal total = numberHeight + captionHeight + hintHeight + 2 * kSpacing;
    qreal top = center.y() - total / 2;

    Layout layout;
    const QPointF numberCenter(center.x(), top + numberHeight / 2);
    // Translating, scaling and translating back scales about the number's slot centre rather than
    // the widget's origin, so at 1.5 the number grows evenly on all sides.
    QTransform zoom;
    zoom.translate(numberCenter.x(), numberCenter.y());
    zoom.scale(scale, scale);
    zoom.translate(-numberCenter.x(), -numberCenter.y());
    layout.number = zoom.map(centredText(number, countFont(base), numberCenter));
    top += numberHeight + kSpacing;
    layout.caption = centredText(kCaption, captionFont(base), QPointF(center.x(), top + captionHeight / 2));
    top += captionHeight + kSpacing;
    layout.hint = centredText(kCancelHint, hintFont(base), QPointF(center.x(), top + hintHeight / 2));
    return layout;
}

} // namespace

CountdownOverlayView::CountdownOverlayView(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(300);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setPulseProgress(value.toDouble()); });
}

// An unchanged count neither repaints nor pulses, so setting the same number again does not
// restart the spring.
void CountdownOverlayView::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    pulse();
}

// Pulsing on show makes the first number spring in even when setCount found nothing to change.
void CountdownOverlayView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    pulse();
}

void CountdownOverlayView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateShape();
}

// The pulse jumps to progress 0 (scale 1.5, opacity 0.25) before restarting, so each number starts
// from full size even if the previous pulse was mid-way.
void CountdownOverlayView::pulse()
{
    m_animation->stop();
    setPulseProgress(0);
    m_animation->start();
}

void CountdownOverlayView::setPulseProgress(qreal progress)
{
    // Both values are linear in the eased progress. Progress 0 gives scale 1.5 and opacity 0.25,
    // 0.5 gives 1.25 and 0.625, and 1 gives 1 and 1.
    m_scale = 1.5 + (1.0 - 1.5) * progress;
    m_opacity = 0.25 + (1.0 - 0.25) * progress;
    // The mask depends on the scale, so it is rebuilt on every animation frame, not only on
    // resize.
    updateShape();
    update();
}

QPainterPath CountdownOverlayView::textPath(qreal scale) const
{
    const Layout layout = layoutTexts(font(), QLocale().toString(m_count), QRectF(rect()).center(), scale);
    QPainterPath all = layout.number;
    all.addPath(layout.caption);
    all.addPath(layout.hint);
    return all;
}

void CountdownOverlayView::updateShape()
{
    // Only a top-level window can take a mask, and a translucent one needs none.
    if (!isWindow() || CaptureSelectionPanel::canBeTranslucent())
        return;
    // Nothing shows through a window without a compositor: cut it to its texts, a little grown so the
    // edges of the letters are not lost.
    QPainterPath shape = textPath(m_scale);
    // A stroke 4 wide reaches 2 points outside every outline, so the united shape keeps the
    // antialiased edges.
    QPainterPathStroker stroker;
    stroker.setWidth(4);
    shape = shape.united(stroker.createStroke(shape));
    QRegion region;
    // Each fill polygon is rounded to integer points, and their union forms the mask.
    for (const QPolygonF& polygon : shape.toFillPolygons())
        region += QRegion(polygon.toPolygon(), Qt::WindingFill);
    // Setting an empty region would remove the mask and show the whole black window, so a single
    // pixel is kept instead.
    setMask(region.isEmpty() ? QRegion(0, 0, 1, 1) : region);
}

void CountdownOverlayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!CaptureSelectionPanel::canBeTranslucent())
        painter.fillRect(rect(), Qt::black); // only the shadowed rim of the letters shows
    const Layout layout = layoutTexts(font(), QLocale().toString(m_count), QRectF(rect()).center(), m_scale);

    painter.setPen(Qt::NoPen);
    // Each path is filled twice: first as a black copy moved by `offset` at shadowAlpha, then in
    // its own colour. The painter opacity scales both.
    const auto shadowed = [&](const QPainterPath& path, QColor color, qreal shadowAlpha, QPointF offset) {
        painter.setOpacity(m_opacity);
        painter.fillPath(path.translated(offset), QColor(0, 0, 0, int(255 * shadowAlpha)));
        painter.fillPath(path, color);
    };
    // The number's opacity is the pulse's; so are the captions'.
    shadowed(layout.number, Qt::white, 0.7, QPointF(0, 4));
    // The colour's own alpha multiplies with the painter opacity, so at the start of a pulse the
    // hint shows at 0.25 × 0.6 = 0.15.
    shadowed(layout.caption, QColor::fromRgbF(1, 1, 1, 0.82f), 0.6, QPointF(0, 1));
    shadowed(layout.hint, QColor::fromRgbF(1, 1, 1, 0.6f), 0.6, QPointF(0, 1));
}

} // namespace glimplet
