/*
 * Turns Qt's mouse and key events on one display's overlay into calls on its AreaSelectionModel,
 * and paints the model's state back. Points go from widget coordinates into the model's y-up view
 * space before each call, and rectangles come back the other way for drawing. Every event handler
 * first resyncs the model's bounds to the widget's size and then schedules a repaint. Focus is
 * taken by activating and focusing the window and, on X only, grabbing the keyboard with timed
 * retries. Alerts the model raises go through a wrapper that hides the overlay and lets the
 * keyboard go while they run.
 */
#include "capture/overlays/area/AreaSelectionView.h"

#include "platform/dialogs/AlertPresenter.h"
#include "platform/geometry/Flip.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace glimplet {

namespace {

// Fixed RGB colours: blue marks active buttons and fixed-size selections, cyan the snap suggestion
// and magnifier marker, orange the chosen aspect preset, and grey inactive buttons.
const QColor systemBlue(0, 122, 255);
const QColor systemCyan(50, 173, 230);
const QColor systemOrange(255, 149, 0);
const QColor darkGray(85, 85, 85);

// Black at an opacity from 0 to 1; the dimming, panels and badges are filled with it.
QColor black(qreal alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

QColor white(qreal alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

// The application's default font at a fixed pixel size and weight, so every label here is sized
// the same way.
QFont uiFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// Dash lengths in points, for a pen whose pattern Qt counts in line widths.
QPen dashedPen(const QColor& color, qreal width, qreal on, qreal off)
{
    // Qt multiplies the dash pattern by the pen width, so the lengths are divided by it first. For
    // example, on 5 and off 4 at width 2 give the pattern {2.5, 2}, which is drawn as 5 and 4
    // points.
    QPen pen(color, width);
    pen.setDashPattern({ on / width, off / width });
    pen.setDashOffset(0);
    return pen;
}

// Maps Qt key codes onto the model's own key set; every other key, Backtab included, becomes
// Key::other.
AreaSelectionModel::Key keyOf(const QKeyEvent& event)
{
    using Key = AreaSelectionModel::Key;
    switch (event.key()) {
    case Qt::Key_Escape:
        return Key::escape;
    case Qt::Key_Return:
        return Key::returnKey;
    case Qt::Key_Enter:
        return Key::enter;
    case Qt::Key_Tab:
        return Key::tab;
    case Qt::Key_Left:
        return Key::left;
    case Qt::Key_Right:
        return Key::right;
    case Qt::Key_Down:
        return Key::down;
    case Qt::Key_Up:
        return Key::up;
    case Qt::Key_P:
        return Key::p;
    case Qt::Key_S:
        return Key::s;
    default:
        return Key::other;
    }
}

} // namespace

// Runs alerts with the keyboard let go, so that the alert's fields receive the typing, and takes it back
// afterwards.
class AreaSelectionView::KeyboardFreeAlerts final : public AlertPresenter {
public:
    KeyboardFreeAlerts(AreaSelectionView& view, AlertPresenter& inner)
        : m_view(view)
        , m_inner(inner)
    { }

    // The caller's parent widget is ignored: the inner presenter always gets the overlay as its
    // parent.
    AlertResponse run(const Alert& alert, QWidget*) override
    {
        // A window the window manager stacks can never come above the overlay, so the overlay steps
        // aside while the alert is up.
        m_view.resignKey();
        // Visibility is remembered so that an overlay that was already hidden is not shown again
        // afterwards.
        const bool shown = m_view.isVisible();
        m_view.hide();
        // The response is returned directly, so the overlay stays hidden until the alert has been
        // answered.
        const AlertResponse response = m_inner.run(alert, &m_view);
        if (shown) {
            m_view.show();
            // becomeKey also resets the grab attempts, so the keyboard is taken back with a full
            // set of retries.
            m_view.becomeKey();
        }
        return response;
    }

private:
    AreaSelectionView& m_view;
    AlertPresenter& m_inner;
};

// A top-level frameless window kept above the others. The bypass hint keeps the X window manager
// from managing it, which is why becomeKey has to take focus by hand.
AreaSelectionView::AreaSelectionView(AlertPresenter& alerts, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint)
    , m_alerts(std::make_unique<KeyboardFreeAlerts>(*this, alerts))
{
    setFocusPolicy(Qt::StrongFocus);
    // Closing must not delete the view, because the controller deletes it itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCursor(Qt::CrossCursor);
    // The model raises alerts, takes focus and asks for the pointer's position through these
    // hooks. The alert wrapper they point at lives as long as the view, through m_alerts.
    m_model.hooks.alerts = m_alerts.get();
    m_model.hooks.becomeKey = [this] { becomeKey(); };
    // Gives no position while the view is hidden. Otherwise it maps the global cursor position
    // into this widget and flips it into view space.
    m_model.hooks.pointerLocation = [this]() -> std::optional<QPointF> {
        if (!isVisible())
            return std::nullopt;
        return toViewSpace(QPointF(mapFromGlobal(QCursor::pos())));
    };
    // This is set again by resizeEvent and syncBounds once the controller has given the view its
    // screen's geometry.
    m_model.bounds = QRectF(0, 0, width(), height());
    // Single-shot, so each failed grab schedules at most one more try.
    m_grabRetry.setSingleShot(true);
    connect(&m_grabRetry, &QTimer::timeout, this, &AreaSelectionView::tryGrabKeyboard);
}

AreaSelectionView::~AreaSelectionView()
{
    resignKey();
}

void AreaSelectionView::setBackdrop(QImage backdrop)
{
    m_backdrop = std::move(backdrop);
    update();
}

void AreaSelectionView::setPreviewImage(std::optional<QImage> image)
{
    // Bounds are synced first, so the model handles the new image against the widget's current
    // size.
    syncBounds();
    m_model.setPreviewImage(std::move(image));
    update();
}

void AreaSelectionView::becomeKey()
{
    // On X the window is raised explicitly, because no window manager stacks it. The attempt
    // counter is then reset so that each call gets the full set of retries.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    m_grabAttempts = 0;
    tryGrabKeyboard();
}

void AreaSelectionView::tryGrabKeyboard()
{
    // Only X hands out keyboard grabs, and only for a window that is already on screen: right after
    // show() the server may not have mapped it yet, so try again for a moment.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !isVisible())
        return;
    // The grab is tried at most 50 times, 20 ms apart, which is about a second. After that the
    // view gives up without reporting anything.
    grabKeyboard();
    if (keyboardGrabber() == this)
        return;
    if (++m_grabAttempts < 50)
        m_grabRetry.start(20);
}

bool AreaSelectionView::holdsKeyboard() const
{
    return keyboardGrabber() == this;
}

void AreaSelectionView::resignKey()
{
    // The timer is stopped first so that a pending retry cannot grab the keyboard again after it
    // has been released.
    m_grabRetry.stop();
    if (keyboardGrabber() == this)
        releaseKeyboard();
}

QPointF AreaSelectionView::toViewSpace(QPointF widgetPoint) const
{
    // Flips y against the widget's height, so widget y = 0 (the top) becomes the top edge in the
    // y-up view space.
    return Flip::point(widgetPoint, height());
}

QRectF AreaSelectionView::toWidget(const QRectF& viewRect) const
{
    return Flip::rect(viewRect, height());
}

// ---- Events ----

bool AreaSelectionView::event(QEvent* event)
{
    // Tab accepts a snap suggestion here; it must not move the focus.
    if (event->type() == QEvent::KeyPress) {
        // Handled before QWidget::event, which would otherwise use Tab and Backtab to move focus
        // between widgets.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void AreaSelectionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    syncBounds();
}

// A hidden widget hears of its new size only when shown; the model must not work with an old one.
void AreaSelectionView::syncBounds()
{
    m_model.bounds = QRectF(0, 0, width(), height());
}

void AreaSelectionView::mousePressEvent(QMouseEvent* event)
{
    // The bounds are synced even for buttons that are ignored. Only the left button starts a
    // selection.
    syncBounds();
    if (event->button() != Qt::LeftButton)
        return;
    m_model.mouseDown(toViewSpace(event->position()));
    update();
}

void AreaSelectionView::mouseMoveEvent(QMouseEvent* event)
{
    syncBounds();
    const QPointF p = toViewSpace(event->position());
    // While the button is held, the move continues the drag. A plain move reaches the model only
    // when precision is allowed, which is also the only case in which the controller turns mouse
    // tracking on.
    if (event->buttons() & Qt::LeftButton)
        m_model.mouseDragged(p);
    else if (m_model.allowPrecision)
        m_model.mouseMoved(p);
    update();
}

void AreaSelectionView::mouseReleaseEvent(QMouseEvent* event)
{
    syncBounds();
    if (event->button() != Qt::LeftButton)
        return;
    m_model.mouseUp(toViewSpace(event->position()));
    update();
}

void AreaSelectionView::keyPressEvent(QKeyEvent* event)
{
    syncBounds();
    // Keys the model does not consume go on to QWidget, so they propagate as usual.
    if (m_model.keyDown(keyOf(*event))) {
        event->accept();
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- Drawing ----

void AreaSelectionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The order matters. The dimming covers the whole window first, the selection then cuts
    // through it, and the bar and buttons sit on top. With no selection the centred instruction
    // shows, except in precision mode.
    drawDimming(painter);
    if (m_model.selectionRect.isEmpty()) {
        if (!m_model.precision)
            drawInstruction(painter);
    } else {
        drawSelection(painter);
        drawSizeBadge(painter);
    }
    drawAspectBar(painter);
    if (m_model.showsLockedCaptureButton())
        drawHUDButton(
            painter, QStringLiteral("Capture this area"), systemBlue, m_model.lockedCaptureButtonRect());
    if (m_model.allowPrecision)
        drawPrecisionOverlay(painter);
}

void AreaSelectionView::drawDimming(QPainter& painter)
{
    const QRectF all(rect());
    // With a backdrop, the frozen picture is drawn and then dimmed by blending over it.
    if (hasBackdrop()) {
        painter.drawImage(all, m_backdrop);
        painter.fillRect(all, black(0.34));
        return;
    }
    painter.save();
    // Without a backdrop, Source composition replaces the translucent window's pixels with 34%
    // black instead of blending onto what was there before.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(all, black(0.34));
    painter.restore();
}

void AreaSelectionView::drawSelection(QPainter& painter)
{
    const QRectF& selection = m_model.selectionRect;
    const QRectF hole = toWidget(selection);
    painter.save();
    if (hasBackdrop()) {
        // Backdrop pixels per widget point, with max(1, …) guarding a zero-sized widget. For
        // example, a 2560-pixel-wide backdrop on a 1280-point-wide widget gives sx = 2, so a hole
        // at x = 100 is read from backdrop x = 200.
        const qreal sx = qreal(m_backdrop.width()) / std::max(1, width());
        const qreal sy = qreal(m_backdrop.height()) / std::max(1, height());
        // Clipping to the widget keeps the source rectangle inside the backdrop.
        const QRectF visible = hole.intersected(QRectF(rect()));
        painter.drawImage(visible, m_backdrop,
            QRectF(visible.x() * sx, visible.y() * sy, visible.width() * sx, visible.height() * sy));
    } else {
        // Without a backdrop, painting transparent with Source clears the dimming, so the live
        // desktop shows through at full brightness.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(hole, Qt::transparent);
    }
    painter.restore();

    // The 2-point border is inset by half its width so that it stays inside the selection. The
    // inset is capped at a quarter of each side, so a selection 1 point wide gets 0.25 and is
    // never turned inside out.
    const qreal inset = std::min({ 0.5, selection.width() / 4, selection.height() / 4 });
    // The outline is blue while an exact pixel size is fixed, white otherwise.
    painter.setPen(QPen(m_model.fixedPixelSize ? systemBlue : Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(hole.adjusted(inset, inset, -inset, -inset));
}

void AreaSelectionView::drawInstruction(QPainter& painter)
{
    painter.setFont(uiFont(15, QFont::DemiBold));
    const QSizeF text = painter.fontMetrics().size(Qt::TextSingleLine, m_model.instruction);
    const QSizeF size(text.width() + 36, text.height() + 20);
    // Centred on the widget, with 18 points of padding left and right and 10 points top and
    // bottom.
    const QRectF box(QPointF(width() / 2.0 - size.width() / 2, height() / 2.0 - size.height() / 2), size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(black(0.72));
    painter.drawRoundedRect(box, 12, 12);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, m_model.instruction);
}

void AreaSelectionView::drawSizeBadge(QPainter& painter)
{
    const QString text = m_model.sizeBadgeText();
    QFont font = uiFont(13, QFont::DemiBold);
    font.setStyleHint(QFont::SansSerif);
    painter.setFont(font);
    const QSizeF textSize = painter.fontMetrics().size(Qt::TextSingleLine, text);
    const QRectF badge
        = toWidget(m_model.sizeBadgeRect(QSizeF(textSize.width() + 20, textSize.height() + 10)));
    // A radius of half the height makes the badge a pill.
    const qreal radius = badge.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(black(0.82));
    painter.drawRoundedRect(badge, radius, radius);
    painter.setPen(QPen(white(0.25), 1));
    painter.setBrush(Qt::NoBrush);
    // The hairline border is set half a point in, so the 1-point pen stays inside the fill.
    const QRectF edge = badge.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(edge, edge.height() / 2, edge.height() / 2);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, text);
}

void AreaSelectionView::drawAspectBar(QPainter& painter)
{
    // The model gives the bar's rectangle in view space. The label is placed relative to it in
    // view space and then flipped, so +12 on y sits 12 points above the bar's lower edge.
    const QRectF bar = m_model.aspectBarRect();
    const QRectF barOnScreen = toWidget(bar);
    painter.setPen(Qt::NoPen);
    painter.setBrush(black(0.82));
    painter.drawRoundedRect(barOnScreen, 12, 12);
    painter.setPen(QPen(white(0.18), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(barOnScreen.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    painter.setFont(uiFont(11, QFont::Medium));
    const QString label = QStringLiteral("Aspect");
    const QSizeF labelSize = painter.fontMetrics().size(Qt::TextSingleLine, label);
    painter.setPen(white(0.62));
    painter.drawText(toWidget(QRectF(QPointF(bar.x() + 12, bar.y() + 12), labelSize)),
        Qt::AlignLeft | Qt::AlignVCenter, label);

    // One button per preset, in the order allCases gives. Index i matches the model's
    // aspectButtonRect(i), and each title is the preset's raw value.
    const auto presets = allCases<CaptureAspectRatioPreset>();
    for (int i = 0; i < int(presets.size()); ++i) {
        const CaptureAspectRatioPreset preset = presets[std::size_t(i)];
        const bool current = preset == m_model.aspectRatioPreset;
        const QRectF button = toWidget(m_model.aspectButtonRect(i));
        if (current) {
            QColor fill = systemOrange;
            fill.setAlphaF(0.95f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(button, 7, 7);
        }
        painter.setFont(uiFont(11, current ? QFont::DemiBold : QFont::Medium));
        painter.setPen(Qt::white);
        painter.drawText(button, Qt::AlignCenter, toRaw(preset));
    }
    if (m_model.allowExactSize)
        drawHUDButton(painter, QStringLiteral("Exact size…"), m_model.fixedPixelSize ? systemBlue : darkGray,
            m_model.exactSizeButtonRect());
}

void AreaSelectionView::drawPrecisionOverlay(QPainter& painter)
{
    const AreaSelectionModel& m = m_model;
    // The precision toggle is drawn whenever precision is allowed. The suggestion, crosshair,
    // magnifier and status buttons need precision to be on.
    if (m.precision) {
        if (m.suggestion) {
            painter.setPen(dashedPen(systemCyan, 2, 5, 4));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(toWidget(*m.suggestion));
        }
        if (const auto point = m.magnifierPoint()) {
            // Points more than one point outside the bounds get no crosshair and no magnifier.
            // Otherwise the cross spans the whole widget through the point.
            if (m.bounds.adjusted(-1, -1, 1, 1).contains(*point)) {
                const QPointF p = Flip::point(*point, height());
                QPainterPath cross;
                cross.moveTo(0, p.y());
                cross.lineTo(width(), p.y());
                cross.moveTo(p.x(), 0);
                cross.lineTo(p.x(), height());
                painter.setBrush(Qt::NoBrush);
                // A dark 2-pixel line lies under a dashed white 1-pixel one. Dividing by the scale
                // makes both widths device pixels, and the pair keeps the cross visible on light
                // and dark content alike.
                painter.setPen(QPen(black(0.75), 2 / m.pixelScale));
                painter.drawPath(cross);
                painter.setPen(dashedPen(Qt::white, 1 / m.pixelScale, 4, 4));
                painter.drawPath(cross);
                drawMagnifier(painter, *point);
            }
        }
        drawHUDButton(painter, m.statusLineText(), black(0.84), m.statusLineRect());
        drawHUDButton(painter, m.snapButtonTitle(), m.smartSnap && m.snapAvailable() ? systemBlue : darkGray,
            m.snapButtonRect());
        if (m.showsUseSnapButton())
            drawHUDButton(painter, QStringLiteral("Use Snap · Tab"), systemBlue, m.useSnapButtonRect());
        if (m.confirmPrecisionSelection)
            drawHUDButton(painter, m.confirmButtonTitle(), m.selectionRect.isEmpty() ? darkGray : systemBlue,
                m.confirmButtonRect());
    }
    drawHUDButton(
        painter, m.precisionButtonTitle(), m.precision ? systemBlue : black(0.84), m.precisionButtonRect());
}

void AreaSelectionView::drawMagnifier(QPainter& painter, QPointF point)
{
    // Nothing is drawn when the model gives no layout or the crop comes out empty. The layout's
    // source is a rectangle of the preview image, which is drawn scaled into the target.
    const auto layout = m_model.magnifierLayout(point);
    if (!layout)
        return;
    const QImage crop = m_model.previewImage->copy(layout->source);
    if (crop.isNull())
        return;
    painter.save();
    // Smoothing and antialiasing are off, so each magnified pixel stays a sharp square block.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF target = toWidget(layout->target);
    painter.drawImage(target, crop);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    const QRectF marker = toWidget(layout->centreMarker);
    // A 3-point black stroke under a 1.5-point cyan one outlines the centre pixel on any
    // background.
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRect(marker);
    painter.setPen(QPen(systemCyan, 1.5));
    painter.drawRect(marker);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawRect(target);
    painter.restore();
}

void AreaSelectionView::drawHUDButton(
    QPainter& painter, const QString& title, const QColor& fill, const QRectF& viewRect)
{
    // viewRect is in view space. The button is a rounded rectangle with 8-point corners, filled
    // with `fill`, with its title centred in white.
    const QRectF button = toWidget(viewRect);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(button, 8, 8);
    painter.setFont(uiFont(11, QFont::DemiBold));
    painter.setPen(Qt::white);
    painter.drawText(button, Qt::AlignCenter, title);
}

} // namespace glimplet
