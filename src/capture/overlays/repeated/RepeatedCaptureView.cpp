/*
 * Builds the repeated-capture panel around a RepeatedCaptureModel: a header with the shot count, a
 * ScreenshotStackPreview of the model's urls, a capture button, a Done button and a status line.
 * The constructor lays the widgets out once and connects four model signals to refresh. Refresh
 * rewrites every label, the preview's list and the buttons' enabled state from the model, so the
 * view keeps no copy of the counts. The button callbacks are moved into the click handlers and run
 * only if set. The panel paints its own rounded, edged background and moves its whole window when
 * dragged with the left button.
 */
#include "capture/overlays/repeated/RepeatedCaptureView.h"

#include "capture/overlays/CaptureSelectionPanel.h"
#include "capture/overlays/repeated/RepeatedCapturePlacement.h"
#include "capture/overlays/repeated/ScreenshotStackPreview.h"
#include "platform/icons/Icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace glimplet {

namespace {

// Painting and the window mask both use this radius, so the drawn edge and the cut-off corners
// match.
constexpr qreal kPanelCornerRadius = 12;

// Takes the font by value, so the widget's own font is left unchanged.
QFont captionTwo(QFont font)
{
    font.setPixelSize(11);
    return font;
}

QPainterPath panelShape(const QRectF& bounds)
{
    QPainterPath path;
    path.addRoundedRect(bounds, kPanelCornerRadius, kPanelCornerRadius);
    return path;
}

} // namespace

RepeatedCaptureView::RepeatedCaptureView(RepeatedCaptureModel& model, std::function<void()> onCapture,
    std::function<void()> onDone, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
{
    // The size is fixed to the placement's constants, so RepeatedCapturePlacement::origin computes
    // positions for exactly this rectangle.
    setFixedSize(int(RepeatedCapturePlacement::kWidth), int(RepeatedCapturePlacement::kHeight));
    // The placeholder colour serves as the secondary colour for the grip icon, the header and the
    // status line.
    const QColor secondary = palette().color(QPalette::PlaceholderText);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(5);

    auto* headerRow = new QHBoxLayout;
    auto* grip = new QLabel(this);
    grip->setPixmap(Icons::pixmap(QStringLiteral("line.3.horizontal"), 11, secondary, devicePixelRatioF()));
    m_header = new QLabel(this);
    QFont headerFont = captionTwo(font());
    headerFont.setWeight(QFont::Medium);
    m_header->setFont(headerFont);
    QPalette secondaryText = palette();
    secondaryText.setColor(QPalette::WindowText, secondary);
    m_header->setPalette(secondaryText);
    headerRow->addWidget(grip);
    headerRow->addWidget(m_header);
    headerRow->addStretch();
    stack->addLayout(headerRow);

    // 272 is the panel's width less the 10-point margins on both sides: 292 − 20 = 272.
    m_preview = new ScreenshotStackPreview(model.urls(), this);
    m_preview->setFixedSize(272, 82);
    stack->addWidget(m_preview);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_capture = new QPushButton(this);
    m_capture->setIcon(Icons::icon(QStringLiteral("camera")));
    m_capture->setDefault(true);
    // Expanding lets the capture button take whatever width of the row Done leaves over.
    m_capture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_done = new QPushButton(QStringLiteral("Done"), this);
    // The panel never takes the keyboard from the program being captured.
    m_capture->setFocusPolicy(Qt::NoFocus);
    m_done->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(m_capture);
    buttons->addWidget(m_done);
    stack->addLayout(buttons);

    m_status = new QLabel(this);
    m_status->setFont(captionTwo(font()));
    // Plain text, so an error message containing markup characters is shown exactly as written.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(false);
    stack->addWidget(m_status);

    // Testing the copied std::function first means an empty callback is skipped rather than
    // throwing std::bad_function_call.
    connect(m_capture, &QPushButton::clicked, this, [onCapture = std::move(onCapture)] {
        if (auto action = onCapture)
            action();
    });
    connect(m_done, &QPushButton::clicked, this, [onDone = std::move(onDone)] {
        if (auto action = onDone)
            action();
    });
    // Any of the four changes reruns the full refresh, which reads every field, so the order in
    // which the signals arrive does not matter.
    for (auto signal : { &RepeatedCaptureModel::urlsChanged, &RepeatedCaptureModel::countChanged,
             &RepeatedCaptureModel::busyChanged, &RepeatedCaptureModel::errorChanged })
        connect(&model, signal, this, &RepeatedCaptureView::refresh);
    // Fills the labels before the first show, since no model signal has fired yet.
    refresh();
}

void RepeatedCaptureView::refresh()
{
    // m_model is a QPointer and reads null once the model is destroyed; the labels then keep their
    // last text.
    if (!m_model)
        return;
    // The header uses the locale's digit grouping, e.g. 1234 becomes "1,234" in an English locale.
    const QString count = QLocale().toString(m_model->count());
    m_header->setText(count + QStringLiteral(" screenshots"));
    m_preview->setUrls(m_model->urls());
    // While busy, both buttons are disabled and the capture button reads "Capturing…", so neither
    // a second capture nor Done can start during one.
    const bool busy = m_model->busy();
    m_capture->setText(busy ? QStringLiteral("Capturing…") : QStringLiteral("Take screenshot"));
    m_capture->setEnabled(!busy);
    m_done->setEnabled(!busy);

    QPalette statusPalette = palette();
    // An error, when there is one, takes over the status line in red; otherwise the line shows the
    // count and the hint in the secondary colour.
    if (const auto error = m_model->error()) {
        m_status->setText(*error);
        statusPalette.setColor(QPalette::WindowText, Qt::red);
    } else {
        m_status->setText(
            QString::number(m_model->count()) + QStringLiteral(" captured · Move this control if needed"));
        statusPalette.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    }
    m_status->setPalette(statusPalette);
}

void RepeatedCaptureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor material = palette().color(QPalette::Window);
    // Only a top-level window on a setup that supports translucency lets the desktop show through,
    // at 92% opacity; otherwise the fill is opaque.
    if (isWindow() && CaptureSelectionPanel::canBeTranslucent())
        material.setAlphaF(0.92f);
    // The half-pixel inset centres the 1-pixel edge on whole pixels, so the widget's border does
    // not clip it.
    painter.fillPath(panelShape(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)), material);
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.12f);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(panelShape(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
}

void RepeatedCaptureView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Without a compositor the corners would show black; cut them off.
    if (isWindow() && !CaptureSelectionPanel::canBeTranslucent())
        setMask(QRegion(panelShape(QRectF(rect())).toFillPolygon().toPolygon()));
}

void RepeatedCaptureView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    // Keeps the pointer's offset from the window's frame corner, so the window follows the pointer
    // without jumping to it.
    m_dragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void RepeatedCaptureView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves only while a left press on this widget is still held; presses on the buttons go to the
    // buttons and never set m_dragging.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        window()->move(event->globalPosition().toPoint() - m_dragOffset);
}

void RepeatedCaptureView::mouseReleaseEvent(QMouseEvent* event)
{
    // Any release ends the drag, whichever button it was.
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace glimplet
