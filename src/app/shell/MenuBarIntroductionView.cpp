#include "app/shell/MenuBarIntroductionView.h"

#include "platform/icons/Icons.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>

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
    const double eased = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(std::clamp(progress, 0.0, 1.0));
    return { kSmallRing + (kLargeRing - kSmallRing) * eased,
        kStrongOpacity + (kFaintOpacity - kStrongOpacity) * eased };
}

// The ring and the arrow pointing up at the tray icon.
class MenuBarIntroductionView::Beacon final : public QWidget {
public:
    explicit Beacon(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(48, 48);
    }
    void setProgress(double progress)
    {
        m_ring = ringAt(progress);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor ring = kBlue;
        ring.setAlphaF(float(m_ring.opacity));
        painter.setPen(QPen(ring, 3));
        const QPointF centre = QRectF(rect()).center();
        painter.drawEllipse(centre, m_ring.diameter / 2, m_ring.diameter / 2);
        const QPixmap arrow = Icons::pixmap(QStringLiteral("arrow.up"), 16, kBlue, devicePixelRatioF());
        painter.drawPixmap(QRectF(centre.x() - 8, centre.y() - 8, 16, 16), arrow, arrow.rect());
    }

private:
    Ring m_ring = ringAt(0);
};

MenuBarIntroductionView::MenuBarIntroductionView(std::function<void()> onStart, QWidget* parent)
    : QWidget(parent)
    , m_onStart(std::move(onStart))
    , m_beacon(new Beacon(this))
    , m_button(new QPushButton(QStringLiteral("Glimplet lives here"), this))
    , m_pulse(new QVariantAnimation(this))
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

    // Each cycle starts again from the small, strong ring: a linear progress eased by ringAt().
    m_pulse->setStartValue(0.0);
    m_pulse->setEndValue(1.0);
    m_pulse->setDuration(kPulseMilliseconds);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { m_beacon->setProgress(value.toDouble()); });
}

MenuBarIntroductionView::~MenuBarIntroductionView() = default;

void MenuBarIntroductionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_pulsing)
        return;
    m_pulsing = true;
    m_pulse->start();
}

} // namespace glimplet
