/*
 * Shows the first-run bubble: a Beacon widget that paints a ring and an arrow from precomputed
 * frames, next to a default button that calls `onStart`. A FrameLoop driven by the injected Timer
 * steps frame indexes into Beacon::setFrame. The view starts that loop when shown and stops it
 * when hidden. ringAt maps a position in the cycle to the ring's diameter and opacity, and Beacon
 * renders one pixmap per frame from it at the screen's device pixel ratio.
 */
#include "app/shell/MenuBarIntroductionView.h"

#include "app/shell/FrameLoop.h"
#include "platform/icons/Icons.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace glimplet {

namespace {
const QColor kBlue(0, 122, 255);
constexpr double kSmallRing = 32;
constexpr double kLargeRing = 46;
constexpr double kStrongOpacity = 0.42;
constexpr double kFaintOpacity = 0.08;
} // namespace

MenuBarIntroductionView::Ring MenuBarIntroductionView::ringAt(double progress)
{
    // Progress is clamped, then eased with OutQuad, so the ring grows fast and then slows. At
    // frame 3 of 6, t = 0.5 and eased = 0.75: the diameter is 32 + 14 × 0.75 = 42.5 and the
    // opacity is 0.42 − 0.34 × 0.75 = 0.165.
    const double eased = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(std::clamp(progress, 0.0, 1.0));
    return { kSmallRing + (kLargeRing - kSmallRing) * eased,
        kStrongOpacity + (kFaintOpacity - kStrongOpacity) * eased };
}

// The ring and the arrow pointing up at the tray icon, one picture per frame of the pulse, drawn the
// first time it is painted at the screen's scale.
class MenuBarIntroductionView::Beacon final : public QWidget {
public:
    explicit Beacon(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(48, 48);
    }
    void setFrame(int frame)
    {
        m_frame = frame;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal scale = devicePixelRatioF();
        // Frames are built on the first paint and rebuilt whenever the widget's scale differs from
        // the cached one, so they stay sharp after a move to another screen.
        if (m_frames.isEmpty() || m_frames.first().devicePixelRatio() != scale)
            drawFrames(scale);
        QPainter painter(this);
        // An index without a frame draws the first frame instead.
        painter.drawPixmap(0, 0, m_frames.value(m_frame, m_frames.first()));
    }

private:
    void drawFrames(qreal scale)
    {
        m_frames.clear();
        const QPixmap arrow = Icons::pixmap(QStringLiteral("arrow.up"), 16, kBlue, scale);
        for (int frame = 0; frame < kPulseFrames; ++frame) {
            // Progress runs 0, 1/6 … 5/6, so progress 1 (the largest, faintest ring) is never
            // drawn; after the last frame the loop wraps back to the small ring.
            const Ring ring = ringAt(double(frame) / kPulseFrames);
            // The pixmap is sized in device pixels and tagged with the scale, so drawing it at (0,
            // 0) covers exactly 48 × 48 logical points.
            QPixmap pixmap(size() * scale);
            pixmap.setDevicePixelRatio(scale);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            QColor colour = kBlue;
            colour.setAlphaF(float(ring.opacity));
            painter.setPen(QPen(colour, 3));
            const QPointF centre = QRectF(rect()).center();
            painter.drawEllipse(centre, ring.diameter / 2, ring.diameter / 2);
            // Centres the 16-point arrow by placing its top-left 8 points up and 8 points left of
            // the ring's centre.
            painter.drawPixmap(QRectF(centre.x() - 8, centre.y() - 8, 16, 16), arrow, arrow.rect());
            painter.end();
            m_frames.append(pixmap);
        }
    }

    QList<QPixmap> m_frames;
    int m_frame = 0;
};

MenuBarIntroductionView::MenuBarIntroductionView(std::function<void()> onStart, Timer& timer, QWidget* parent)
    : QWidget(parent)
    , m_onStart(std::move(onStart))
    , m_beacon(new Beacon(this))
    , m_button(new QPushButton(QStringLiteral("Glimplet lives here"), this))
    , m_pulse(new FrameLoop(timer, std::chrono::milliseconds(kPulseMilliseconds), kPulseFrames, this))
{
    setFixedSize(kWidth, kHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(m_beacon);
    layout->addWidget(m_button);
    m_button->setDefault(true);
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_onStart)
            m_onStart();
    });

    // Each cycle starts again from the small, strong ring.
    connect(m_pulse, &FrameLoop::frameChanged, m_beacon, &Beacon::setFrame);
}

MenuBarIntroductionView::~MenuBarIntroductionView() = default;

bool MenuBarIntroductionView::pulsing() const
{
    return m_pulse->isRunning();
}

void MenuBarIntroductionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Started only if not already running, so a repeated show event leaves a running cycle alone.
    if (!m_pulse->isRunning())
        m_pulse->start();
}

void MenuBarIntroductionView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Stopping on hide keeps the timer from driving repaints of a bubble nobody sees.
    m_pulse->stop();
}

} // namespace glimplet
