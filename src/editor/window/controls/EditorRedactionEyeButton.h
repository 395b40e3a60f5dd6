#pragma once

#include "editor/window/controls/ToolbarButton.h"

#include <QPainterPath>
#include <QPointF>
#include <chrono>
#include <functional>

class QVariantAnimation;

namespace glimplet {

// The tool strip's switch between the screenshot and its redacted preview, drawn as an eye: open, with a
// pupil that follows the pointer, while the screenshot is shown; closed with lashes and in the accent
// colour while the redacted preview is. Its context menu opens the redaction controls. A click is the
// button's `clicked`; the host keeps `redacted` in step with the document.
class EditorRedactionEyeButton final : public ToolbarButton {
    Q_OBJECT
public:
    static constexpr int buttonWidth = 38;
    static constexpr std::chrono::milliseconds lidDuration { 190 };
    static constexpr std::chrono::milliseconds pupilDuration { 90 };

    explicit EditorRedactionEyeButton(std::function<void()> openControls, QWidget* parent = nullptr);

    void setRedacted(bool redacted);
    bool isRedacted() const { return m_redacted; }
    QPointF pupilOffset() const { return m_pupilOffset; }
    // 0 open … 1 closed; animates towards the redacted state unless motion is reduced.
    double lidClosed() const { return m_closed; }

    // The eye's outline in `frame` for a lid `closed` from 0 (an almond) to 1 (both curves bowing down),
    // with three lashes once it is more than 45 % closed.
    static QPainterPath lidPath(const QRectF& frame, double closed);
    // How far the pupil moves for the pointer at `pointer` on the 38 × 34 face: 0.17 of the pointer's
    // distance from the centre, at most 2.5 points, towards the pointer; none while redacted or with
    // reduced motion.
    static QPointF pupilOffsetFor(QPointF pointer, bool redacted, bool reduceMotion);

protected:
    void paintLabel(QPainter& painter, const QRectF& area, const QColor& foreground) override;
    int labelWidth() const override { return 17; }
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void movePupil(QPointF target);

    std::function<void()> m_openControls;
    bool m_redacted = false;
    double m_closed = 0;
    QPointF m_pupilOffset;
    QVariantAnimation* m_lidAnimation = nullptr;
    QVariantAnimation* m_pupilAnimation = nullptr;
};

} // namespace glimplet
