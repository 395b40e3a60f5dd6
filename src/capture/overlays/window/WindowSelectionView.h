#pragma once

#include "platform/x11/ShareableContent.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace glimplet {

// The content of one window-picker overlay: the screen dimmed, the window under the pointer cut out of the
// dimming, outlined and badged "Screenshot this"; a hint in the middle while no window is under the
// pointer. A click on a window picks it; Escape cancels.
class WindowSelectionView final : public QWidget {
    Q_OBJECT
public:
    // A window that can be picked on this overlay, with its frame in the view's own points (origin at the
    // top left of the overlay's display). The frame is not clipped to the view.
    struct Candidate {
        ShareableWindow window;
        QRectF frame;
        friend bool operator==(const Candidate&, const Candidate&) = default;
    };

    // The badge's size, and the margin it keeps inside a highlighted window.
    static constexpr QSizeF kBadgeSize { 315, 84 };
    static constexpr qreal kBadgeMargin = 10;

    explicit WindowSelectionView(QWidget* parent = nullptr);

    // The candidates of a display with global bounds `displayBounds`: every window of `windows` (front-most
    // first) that overlaps it, in that order, with its frame moved into the display's own space.
    static std::vector<Candidate> candidatesFor(
        const std::vector<ShareableWindow>& windows, const QRectF& displayBounds);

    // The badge's place centred in a highlighted rectangle, nothing when it does not fit with its margins.
    static std::optional<QRectF> badgeRect(const QRectF& highlighted);

    void setCandidates(std::vector<Candidate> candidates);
    const std::vector<Candidate>& candidates() const { return m_candidates; }
    void setOnSelection(std::function<void(const ShareableWindow&)> onSelection)
    {
        m_onSelection = std::move(onSelection);
    }
    void setOnCancel(std::function<void()> onCancel) { m_onCancel = std::move(onCancel); }

    // The front-most candidate whose frame holds `point`.
    const Candidate* candidateAt(QPointF point) const;
    std::optional<quint32> hoveredWindowID() const { return m_hoveredWindowID; }
    // The visible part of the hovered window, empty when nothing is highlighted.
    QRectF highlightedRect() const;
    // Times the view asked to be redrawn because what is highlighted changed.
    int highlightChanges() const { return m_highlightChanges; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void hover(QPointF point);
    void paintBadge(QPainter& painter, const QRectF& badge) const;
    void paintHint(QPainter& painter) const;

    std::vector<Candidate> m_candidates;
    std::function<void(const ShareableWindow&)> m_onSelection;
    std::function<void()> m_onCancel;
    std::optional<quint32> m_hoveredWindowID;
    int m_highlightChanges = 0;
};

} // namespace glimplet
