/*
 * Builds the floating scrolling-capture panel from a header (icon, title, one-line status), a
 * PreviewArea that takes the spare height, and a bottom row of status, spinner and buttons. Each
 * of the model's six change signals calls refresh(), which rereads the model and sets the texts
 * and which bottom-row widgets show for the current phase. The preview repaints from the model in
 * its own paintEvent. The model is held by QPointer, so refresh and PreviewArea do nothing once it
 * is gone. As a top-level window, the panel is masked to its rounded card, and a left press starts
 * a system move.
 */
#include "capture/overlays/scrolling/ScrollingCaptureControlView.h"

#include "capture/overlays/scrolling/ScrollPreviewIcon.h"
#include "platform/icons/Icons.h"
#include "platform/images/FittedFont.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>

namespace glimplet {

namespace {

constexpr int kWidth = 270;
constexpr int kMinimumHeight = 420;
constexpr int kMaximumHeight = 590;
constexpr qreal kControlCornerRadius = 18;

// Captions are sized in pixels: a copy of base with the given pixel size, 11 unless another is
// asked for.
QFont panelCaptionFont(const QFont& base, int pixels = 11)
{
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

// The dark well that shows the stitched image, or a placeholder until there is one, with the height so far.
class PreviewArea final : public QWidget {
public:
    explicit PreviewArea(ScrollingCaptureModel* model, QWidget* parent)
        : QWidget(parent)
        , m_model(model)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_model)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF bounds = rect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.82f));
        painter.drawRoundedRect(bounds, 12, 12);

        const QImage image = m_model->previewImage();
        if (!image.isNull()) {
            // The image is scaled to fit an 8-pixel inset with its aspect kept, then centred; a
            // 200×2000 preview in a 220×300 room is drawn 30×300.
            const QRectF room = bounds.adjusted(8, 8, -8, -8);
            QSizeF fitted = QSizeF(image.size()).scaled(room.size(), Qt::KeepAspectRatio);
            QRectF target(QPointF(0, 0), fitted);
            target.moveCenter(room.center());
            painter.drawImage(target, image);
        } else {
            const QColor faint = QColor::fromRgbF(1, 1, 1, 0.64f);
            const QFont caption = panelCaptionFont(font());
            const QFontMetrics metrics(caption);
            // Height of the placeholder stack: a 28-pixel arrow, a 9-pixel gap and one caption
            // line, centred vertically as a whole.
            const qreal total = 28 + 9 + metrics.height();
            const qreal top = bounds.center().y() - total / 2;
            const QPixmap arrow = Icons::pixmap(QStringLiteral("arrow.down"), 28, faint, devicePixelRatioF());
            painter.drawPixmap(QRectF(bounds.center().x() - 14, top, 28, 28), arrow, arrow.rect());
            painter.setFont(caption);
            painter.setPen(faint);
            painter.drawText(QRectF(bounds.left(), top + 28 + 9, bounds.width(), metrics.height()),
                Qt::AlignHCenter | Qt::AlignTop, m_model->placeholder());
        }

        const QString badge = m_model->heightBadgeText();
        if (!badge.isEmpty()) {
            QFont font = panelCaptionFont(this->font(), 10);
            const QFontMetricsF metrics(font);
            // The capsule is the text plus 7 pixels on each side and 4 above and below, set 8
            // pixels in from the bottom-right corner; a radius of half its height makes the ends
            // round.
            const QSizeF size(metrics.horizontalAdvance(badge) + 14, metrics.height() + 8);
            const QRectF capsule(bounds.right() - 8 - size.width(), bounds.bottom() - 8 - size.height(),
                size.width(), size.height());
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.56f));
            painter.drawRoundedRect(capsule, size.height() / 2, size.height() / 2);
            painter.setFont(font);
            painter.setPen(QColor::fromRgbF(1, 1, 1, 0.78f));
            painter.drawText(capsule, Qt::AlignCenter, badge);
        }
    }

private:
    // Becomes null if the model is destroyed first, which paintEvent checks before drawing
    // anything.
    QPointer<ScrollingCaptureModel> m_model;
};

} // namespace

ScrollingCaptureControlView::ScrollingCaptureControlView(ScrollingCaptureModel* model,
    std::function<void()> onFinish, std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_onFinish(std::move(onFinish))
    , m_onCancel(std::move(onCancel))
{
    // Width is fixed so refresh() can compute the status line's room from kWidth; height may vary
    // between the two bounds.
    setFixedWidth(kWidth);
    setMinimumHeight(kMinimumHeight);
    setMaximumHeight(kMaximumHeight);
    setToolTip(QStringLiteral("Drag this preview panel anywhere while you scroll"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    m_icon = new ScrollPreviewIcon(this);
    header->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(this);
    QFont titleFont = font();
    titleFont.setPixelSize(14);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    m_status = new QLabel(this);
    m_status->setFont(panelCaptionFont(font()));
    m_status->setForegroundRole(QPalette::PlaceholderText);
    m_status->setWordWrap(false);
    texts->addWidget(m_title);
    texts->addWidget(m_status);
    header->addLayout(texts, 1);
    column->addLayout(header);

    m_preview = new PreviewArea(model, this);
    column->addWidget(m_preview, 1);

    auto* bottom = new QHBoxLayout;
    // Kept so refresh() can change the stretch of item 0 in this row, the leading stretch added
    // below.
    m_bottomRow = bottom;
    m_bottomStatus = new QLabel(this);
    m_bottomStatus->setFont(panelCaptionFont(font()));
    m_bottomStatus->setForegroundRole(QPalette::PlaceholderText);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_finish = new QPushButton(QStringLiteral("Finish"), this);
    m_finish->setStyleSheet(QStringLiteral(
        "QPushButton { background: #ff9500; color: white; border-radius: 6px; padding: 4px 14px; }"));
    m_progress = new QProgressBar(this);
    // A 0..0 range makes the bar indeterminate, a busy indicator rather than a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(16, 16);
    m_stitching = new QLabel(QStringLiteral("Stitching…"), this);
    m_stitching->setFont(panelCaptionFont(font()));
    for (QPushButton* button : { m_cancel, m_finish })
        button->setFocusPolicy(Qt::NoFocus);
    // Row order is stretch 0, status, spinner, label, stretch 1, Cancel, Finish; index 0 is the
    // stretch refresh() adjusts.
    bottom->addStretch(0);
    bottom->addWidget(m_bottomStatus);
    bottom->addWidget(m_progress);
    bottom->addWidget(m_stitching);
    bottom->addStretch(1);
    bottom->addWidget(m_cancel);
    bottom->addWidget(m_finish);
    column->addLayout(bottom);

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_onCancel)
            m_onCancel();
    });
    connect(m_finish, &QPushButton::clicked, this, [this] {
        if (m_onFinish)
            m_onFinish();
    });
    // Without a model nothing is connected, and refresh() below returns at once, leaving the
    // labels empty.
    if (model) {
        for (auto signal : { &ScrollingCaptureModel::phaseChanged, &ScrollingCaptureModel::frameCountChanged,
                 &ScrollingCaptureModel::elapsedChanged, &ScrollingCaptureModel::detailChanged,
                 &ScrollingCaptureModel::previewImageChanged, &ScrollingCaptureModel::capturedHeightChanged })
            connect(model, signal, this, &ScrollingCaptureControlView::refresh);
    }
    // Fills the widgets for the model's current phase before any signal arrives.
    refresh();
}

QString ScrollingCaptureControlView::titleText() const
{
    return m_title->text();
}

QString ScrollingCaptureControlView::statusText() const
{
    return m_status->text();
}

QString ScrollingCaptureControlView::bottomText() const
{
    // A hidden label reports empty text, so callers see what the panel shows, not what the label
    // holds.
    return m_bottomStatus->isHidden() ? QString() : m_bottomStatus->text();
}

bool ScrollingCaptureControlView::isShowingProgress() const
{
    // True only while both the spinner and the Stitching label are shown, which refresh() switches
    // together in the stitching phase.
    return !m_progress->isHidden() && !m_stitching->isHidden();
}

void ScrollingCaptureControlView::refresh()
{
    if (!m_model)
        return;
    using Phase = ScrollingCaptureModel::Phase;
    const Phase phase = m_model->phase();
    m_icon->setActive(phase == Phase::capturing);
    m_title->setText(m_model->title());
    // The room beside the icon; a line a little too long is set narrower so the counts and the hint stay
    // whole.
    const int statusRoom = kWidth - 28 - 40;
    // 28 is the two 14-pixel margins and 40 the 30-pixel icon plus 10 of header spacing, so
    // statusRoom is 202.
    const QFont statusFont
        = FittedFont::condensedToFit(panelCaptionFont(font()), m_model->statusLine(), statusRoom);
    m_status->setFont(statusFont);
    // Whatever still overflows after fitting is cut off with a trailing ellipsis.
    m_status->setText(
        QFontMetricsF(statusFont).elidedText(m_model->statusLine(), Qt::ElideRight, statusRoom));
    m_bottomStatus->setText(m_model->bottomStatus());
    // Per phase, the bottom row shows the status and Cancel when ready, the status and Finish
    // while capturing, and only the spinner and its label while stitching.
    m_bottomStatus->setVisible(phase != Phase::stitching);
    m_cancel->setVisible(phase == Phase::ready);
    m_finish->setVisible(phase == Phase::capturing);
    m_progress->setVisible(phase == Phase::stitching);
    m_stitching->setVisible(phase == Phase::stitching);
    // While stitching the progress sits centred between two equal spaces.
    m_bottomRow->setStretch(0, phase == Phase::stitching ? 1 : 0);
    // PreviewArea reads the model itself when it paints; update() schedules that repaint for a
    // changed image, phase or height.
    m_preview->update();
}

void ScrollingCaptureControlView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1-pixel border falls on whole pixels and is not clipped at the
    // edge.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(palette().color(QPalette::Window));
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(0.1f);
    painter.setPen(QPen(border, 1));
    painter.drawRoundedRect(card, kControlCornerRadius, kControlCornerRadius);
}

void ScrollingCaptureControlView::mousePressEvent(QMouseEvent* event)
{
    // Presses the child widgets leave unhandled reach here, so dragging the background hands the
    // window to the window system's own move.
    if (event->button() == Qt::LeftButton && isWindow() && windowHandle())
        windowHandle()->startSystemMove();
}

void ScrollingCaptureControlView::resizeEvent(QResizeEvent*)
{
    // The rounded card is the window: no compositor is needed for its corners.
    if (isWindow()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kControlCornerRadius, kControlCornerRadius);
        // The rounded path is flattened to a polygon with integer points, because a widget mask is
        // a pixel region.
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
}

} // namespace glimplet
