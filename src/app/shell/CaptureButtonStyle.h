#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QRectF>

class QVariantAnimation;

namespace glimplet {

// The look of the popover's capture buttons and option toggles: a navy-tinted rounded face that brightens
// on hover, deepens on press and fills completely when its option is on.
struct CaptureButtonStyle {
    bool isOn = false;
    qreal cornerRadius = 9;

    // The colour of these controls, a dark navy (display-P3 0.06453, 0.09773, 0.27533).
    static QColor blue();

    // What the face looks like in one state. Press wins over hover for the fill and the scale; the on
    // state wins over both for the fill.
    struct Feedback {
        qreal fillOpacity = 0.055; // of blue()
        qreal strokeOpacity = 0; // of blue(), 1 point wide
        qreal brightness = 0; // added lightness
        qreal scale = 1; // about the centre
        qreal shadowOpacity = 0; // of blue(), radius 3, 2 points down
        friend bool operator==(const Feedback&, const Feedback&) = default;
    };

    Feedback feedback(bool hovered, bool pressed, bool reduceMotion) const;
    // The way from `from` to `to` at `progress` (0 to 1), each value in a straight line.
    static Feedback blend(const Feedback& from, const Feedback& to, qreal progress);
    static constexpr int kHoverAnimationMs = 240;
    static constexpr int kPressAnimationMs = 100;
};

// A button drawn in CaptureButtonStyle. Subclasses draw the label into the face's rectangle; the whole
// rounded face takes clicks.
class CaptureStyledButton : public QAbstractButton {
    Q_OBJECT
public:
    CaptureStyledButton(CaptureButtonStyle style, QWidget* parent = nullptr);
    ~CaptureStyledButton() override;

    const CaptureButtonStyle& style() const { return m_style; }
    void setOn(bool on);
    bool isHovered() const { return m_hovered; }
    // The face as it is drawn now (mid-animation values included).
    CaptureButtonStyle::Feedback shownFeedback() const { return m_shown; }
    CaptureButtonStyle::Feedback targetFeedback() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    // Draws the label into `rect` (already scaled with the face).
    virtual void paintLabel(QPainter& painter, const QRectF& rect) = 0;
    // The face's rectangle before scaling: the widget less room for the stroke and the shadow.
    QRectF faceRect() const;

private:
    void animateTo(int durationMs);

    CaptureButtonStyle m_style;
    bool m_hovered = false;
    CaptureButtonStyle::Feedback m_shown;
    CaptureButtonStyle::Feedback m_from;
    CaptureButtonStyle::Feedback m_to;
    QVariantAnimation* m_animation;
};

} // namespace glimplet
