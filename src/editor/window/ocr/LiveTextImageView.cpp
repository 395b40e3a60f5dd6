/*
 * Shows a screenshot scaled to fit inside rounded corners, and lets the user drag across its
 * recognised words. Mouse points are mapped into image pixels and handed to a LiveTextSelection,
 * which picks the words. After each change the selected text is emitted as selectionChanged, but
 * only when it differs from the last text sent. Words appear only after configure has supplied an
 * image and an analysis.
 */
#include "editor/window/ocr/LiveTextImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace glimplet {

namespace {

constexpr qreal kCornerRadius = 14;

} // namespace

LiveTextImageView::LiveTextImageView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("liveTextImageView"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void LiveTextImageView::configure(const QImage& image, std::shared_ptr<const TextAnalysis> analysis)
{
    // Comparing cache keys keeps the existing copy when the same image is passed again.
    if (m_image.isNull() || m_image.cacheKey() != image.cacheKey())
        m_image = image;
    // A different analysis pointer resets the selection, because setAnalysis clears it, and the
    // now empty text is reported. The same pointer leaves the user's selection alone.
    if (m_selection.analysis() != analysis) {
        m_selection.setAnalysis(std::move(analysis));
        m_dragging = false;
        reportSelection();
    }
    update();
}

QRectF LiveTextImageView::imageRect() const
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return {};
    // Scaled up or down to fit, centred.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

QPointF LiveTextImageView::mapFromImage(QPointF imagePoint) const
{
    const QRectF target = imageRect();
    if (target.isEmpty())
        return {};
    // The aspect ratio is kept, so one scale taken from the width serves both axes. With an empty
    // target, every point maps to the origin.
    const double scale = target.width() / m_image.width();
    return target.topLeft() + imagePoint * scale;
}

QPointF LiveTextImageView::mapToImage(QPointF widgetPoint) const
{
    const QRectF target = imageRect();
    if (target.isEmpty())
        return {};
    const double scale = target.width() / m_image.width();
    return (widgetPoint - target.topLeft()) / scale;
}

void LiveTextImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.setClipPath(clip);
    // An 8% black backdrop shows around the fitted image, clipped to the 14-pixel rounded corners.
    painter.fillRect(rect(), QColor(0, 0, 0, int(0.08 * 255)));
    const QRectF target = imageRect();
    if (target.isEmpty())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);

    // Recognised words carry a faint tint, so the user sees what can be selected; the selection a strong one.
    const double scale = target.width() / m_image.width();
    const QColor highlight = palette().color(QPalette::Highlight);
    QColor faint = highlight;
    faint.setAlphaF(0.12);
    QColor selected = highlight;
    selected.setAlphaF(0.38);
    painter.setPen(Qt::NoPen);
    const QList<LiveTextSelection::Word>& words = m_selection.words();
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Word boxes are in image pixels and are scaled the same way as the image; each is then
        // padded by 2 pixels on every side.
        const QRectF box(target.topLeft() + words[i].box.topLeft() * scale, words[i].box.size() * scale);
        painter.setBrush(m_selection.isSelected(i) ? selected : faint);
        painter.drawRoundedRect(box.adjusted(-2, -2, 2, 2), 3, 3);
    }
}

void LiveTextImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    // A press starts a fresh selection with only an anchor. Nothing is selected, and the reported
    // text stays empty, until the first move while the button is held.
    m_selection.begin(mapToImage(event->position()));
    reportSelection();
    update();
}

void LiveTextImageView::mouseMoveEvent(QMouseEvent* event)
{
    // The I-beam cursor shows over words, using the same 2-unit pad measured here in image pixels,
    // and throughout a drag.
    const bool overWord = [&] {
        const QPointF point = mapToImage(event->position());
        for (const LiveTextSelection::Word& word : m_selection.words()) {
            if (word.box.adjusted(-2, -2, 2, 2).contains(point))
                return true;
        }
        return false;
    }();
    setCursor(overWord || m_dragging ? Qt::IBeamCursor : Qt::ArrowCursor);
    // Plain hovering only sets the cursor; extending the selection needs an ongoing drag with the
    // left button still held.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    m_selection.extend(mapToImage(event->position()));
    reportSelection();
    update();
}

void LiveTextImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void LiveTextImageView::reportSelection()
{
    const QString text = m_selection.selectedText();
    // Moves that land on the same words emit nothing.
    if (text == m_reported)
        return;
    m_reported = text;
    Q_EMIT selectionChanged(text);
}

} // namespace glimplet
