/*
 * Draws one window-picker overlay and turns pointer and key events into a hover, a pick or a
 * cancel. The owner builds candidates with candidatesFor, passes them to setCandidates and sets
 * the two callbacks. Every pointer move or entry goes through hover, which finds the front-most
 * candidate with candidateAt and keeps only its window id. paintEvent looks that id up again
 * through highlightedRect, so a replaced candidate list is followed without stale pointers.
 */
#include "capture/overlays/window/WindowSelectionView.h"

#include "capture/overlays/CaptureSelectionPanel.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace glimplet {

namespace {

const QString kHint = QStringLiteral("Hover over a window, then click to screenshot");
const QString kBadgeText = QStringLiteral("Screenshot this");

QColor rgb(qreal r, qreal g, qreal b, qreal a = 1)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// The desktop's indigo accent.
const QColor kIndigo = QColor(88, 86, 214);

} // namespace

WindowSelectionView::WindowSelectionView(QWidget* parent)
    : QWidget(parent)
{
    // Without mouse tracking, move events would come only while a button is held, and the
    // highlight would not follow the bare pointer. Strong focus lets the view receive Escape.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

std::vector<WindowSelectionView::Candidate> WindowSelectionView::candidatesFor(
    const std::vector<ShareableWindow>& windows, const QRectF& displayBounds)
{
    std::vector<Candidate> candidates;
    for (const ShareableWindow& window : windows) {
        if (!window.frame.intersects(displayBounds))
            continue;
        // Frames keep the windows' order and are only shifted, not clipped. A display at (1920, 0)
        // turns a window at (2000, 100, 800, 600) into (80, 100, 800, 600), and a window lying
        // wholly on another display is skipped.
        candidates.push_back({ window, window.frame.translated(-displayBounds.topLeft()) });
    }
    return candidates;
}

std::optional<QRectF> WindowSelectionView::badgeRect(const QRectF& highlighted)
{
    const QRectF badge(
        highlighted.center() - QPointF(kBadgeSize.width() / 2, kBadgeSize.height() / 2), kBadgeSize);
    // The room is the highlight shrunk by the margin on every side. A 300×200 highlight leaves
    // 280×180, which is too narrow for the 315-wide badge, so nothing is returned. A highlight
    // under twice the margin gives an invalid room and likewise no badge.
    const QRectF room = highlighted.adjusted(kBadgeMargin, kBadgeMargin, -kBadgeMargin, -kBadgeMargin);
    if (!room.isValid() || !room.contains(badge))
        return std::nullopt;
    return badge;
}

void WindowSelectionView::setCandidates(std::vector<Candidate> candidates)
{
    m_candidates = std::move(candidates);
    update();
}

const WindowSelectionView::Candidate* WindowSelectionView::candidateAt(QPointF point) const
{
    // The first match wins, so with candidates front-most first, a window behind another is never
    // found where the two overlap.
    for (const Candidate& candidate : m_candidates) {
        // Right and lower edges belong to the next pixel, as for any window.
        const QRectF& f = candidate.frame;
        if (point.x() >= f.left() && point.x() < f.right() && point.y() >= f.top() && point.y() < f.bottom())
            return &candidate;
    }
    return nullptr;
}

QRectF WindowSelectionView::highlightedRect() const
{
    if (!m_hoveredWindowID)
        return {};
    for (const Candidate& candidate : m_candidates) {
        // The window is found by id and clipped to the view: a frame at (-100, 50, 400, 300)
        // becomes (0, 50, 300, 300).
        if (candidate.window.windowID == *m_hoveredWindowID)
            return candidate.frame.intersected(QRectF(rect()));
    }
    return {};
}

void WindowSelectionView::hover(QPointF point)
{
    const Candidate* found = candidateAt(point);
    const std::optional<quint32> id = found ? std::optional(found->window.windowID) : std::nullopt;
    // Moving within the same window, or across empty space, changes nothing: no redraw and no
    // count.
    if (id == m_hoveredWindowID)
        return;
    m_hoveredWindowID = id;
    ++m_highlightChanges;
    update();
    setCursor(id ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void WindowSelectionView::mouseMoveEvent(QMouseEvent* event)
{
    hover(event->position());
}

void WindowSelectionView::enterEvent(QEnterEvent* event)
{
    hover(event->position());
}

void WindowSelectionView::leaveEvent(QEvent*)
{
    m_hoveredWindowID.reset();
    ++m_highlightChanges;
    update();
}

void WindowSelectionView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Candidate* found = candidateAt(event->position());
    if (!found || !m_onSelection)
        return;
    // Copies: picking ends the picker, which may take this view down with its candidates.
    const ShareableWindow window = found->window;
    auto onSelection = m_onSelection;
    onSelection(window);
}

void WindowSelectionView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // The callback is copied for the same reason as a pick: cancelling may destroy this view.
        // Other keys go on to QWidget.
        if (auto onCancel = m_onCancel)
            onCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WindowSelectionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    CaptureSelectionPanel::paintBelow(painter, this, bounds);
    painter.fillRect(bounds, QColor(0, 0, 0, 61)); // black at 0.24

    if (m_hoveredWindowID) {
        const QRectF highlighted = highlightedRect();
        // A hovered window with no part on this view leaves only the dimmed screen, without the
        // hint.
        if (highlighted.isEmpty())
            return;
        // Painting what lies below a second time over the highlighted area, after the dimming,
        // cuts the window out of the dim layer.
        CaptureSelectionPanel::paintBelow(painter, this, highlighted);
        QColor tint = kIndigo;
        tint.setAlphaF(0.25f);
        painter.fillRect(highlighted, tint);
        painter.setPen(QPen(rgb(1, 1, 1, 0.86), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(highlighted.adjusted(1, 1, -1, -1), 10, 10);
        if (const auto badge = badgeRect(highlighted))
            paintBadge(painter, *badge);
        return;
    }
    paintHint(painter);
}

void WindowSelectionView::paintBadge(QPainter& painter, const QRectF& badge) const
{
    QPainterPath path;
    path.addRoundedRect(badge, 18, 18);

    // A soft blue glow around the badge, standing in for a blurred shadow.
    painter.save();
    painter.setPen(Qt::NoPen);
    // Rings are drawn from the largest (grown 30 points) to the smallest (grown 3). Alpha is
    // 0.0744 × (1 − ring/11), about 0.0068 for ring 10 and 0.068 for ring 1, and the overlaps
    // build up towards the badge.
    for (int ring = 10; ring >= 1; --ring) {
        const qreal grow = ring * 3.0;
        QPainterPath glow;
        glow.addRoundedRect(badge.adjusted(-grow, -grow, grow, grow), 18 + grow, 18 + grow);
        painter.setBrush(rgb(0.1, 0.62, 1.0, 0.62 * 0.12 * (1.0 - ring / 11.0)));
        painter.drawPath(glow);
    }
    painter.fillPath(path, rgb(0.02, 0.08, 0.24, 0.98));
    painter.restore();

    // The gradient runs at 18 degrees, measured upwards from the horizontal.
    const qreal angle = qDegreesToRadians(18.0);
    const QPointF direction(std::cos(angle), -std::sin(angle));
    // Reach is the badge's half-extent along the gradient direction, so the ends line up with the
    // corners. For the 315×84 badge that is about 0.951 × 157.5 + 0.309 × 42 ≈ 163 points on
    // either side of the centre.
    const qreal reach
        = std::abs(direction.x()) * badge.width() / 2 + std::abs(direction.y()) * badge.height() / 2;
    QLinearGradient gradient(badge.center() - direction * reach, badge.center() + direction * reach);
    gradient.setColorAt(0, rgb(0.03, 0.1, 0.31));
    gradient.setColorAt(0.5, rgb(0.08, 0.29, 0.62));
    gradient.setColorAt(1, rgb(0.02, 0.09, 0.27));
    painter.fillPath(path, gradient);
    painter.setPen(QPen(rgb(0.22, 0.78, 1.0, 0.72), 1));
    painter.drawPath(path);

    QFont font = this->font();
    font.setPixelSize(18);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.setPen(rgb(0.35, 0.98, 0.67));
    painter.drawText(badge, Qt::AlignCenter, kBadgeText);
}

void WindowSelectionView::paintHint(QPainter& painter) const
{
    QFont font = this->font();
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const QSizeF text = metrics.size(Qt::TextSingleLine, kHint);
    // The text is padded by 18 points on each side and 10 above and below, and the pill is centred
    // in the view.
    const QSizeF pill(text.width() + 36, text.height() + 20);
    const QRectF pillRect(QRectF(rect()).center() - QPointF(pill.width() / 2, pill.height() / 2), pill);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 173)); // black at 0.68
    painter.drawRoundedRect(pillRect, 13, 13);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pillRect, Qt::AlignCenter, kHint);
}

} // namespace glimplet
