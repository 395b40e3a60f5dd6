#pragma once

#include "editor/window/controls/ToolbarButton.h"

class QVariantAnimation;

namespace glimplet {

// The text recognition button of the top bar: a toolbar button whose label is text in a viewfinder with an
// accent scan line over it. The line sweeps between 7 points above and 7 below the centre (a full sweep
// each 0.9 s, back and forth) while the pointer is over the button, stands still while the text is being
// read or copied without a hover, and gives way to a check mark once the text has been copied.
class ScanningTextIcon final : public ToolbarButton {
    Q_OBJECT
public:
    static constexpr QSize frameSize { 22, 20 };
    static constexpr double restOffset = -7;
    static constexpr int sweepMilliseconds = 900;
    static constexpr QSizeF lineSize { 17, 1.5 };

    explicit ScanningTextIcon(QWidget* parent = nullptr);

    void setCompleted(bool completed);
    void setLoading(bool loading);
    bool isCompleted() const { return m_completed; }
    bool isLoading() const { return m_loading; }
    // The scan line's vertical offset from the centre, or nothing while it is hidden.
    std::optional<double> scanLineOffset() const;

protected:
    void paintLabel(QPainter& painter, const QRectF& area, const QColor& foreground) override;
    int labelWidth() const override { return frameSize.width(); }
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_completed = false;
    bool m_loading = false;
    bool m_hover = false;
    double m_scanOffset = restOffset;
    QVariantAnimation* m_sweep = nullptr;
};

} // namespace glimplet
