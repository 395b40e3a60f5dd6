#pragma once

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

namespace glimplet {

// The 26-point icon button that acts on one capture (edit, copy, save, delete, …) in the popover's recent
// rows and the library's cards. Hovering enlarges the symbol and tints the face with the accent colour;
// pressing shrinks and dims the whole label.
class AnimatedCaptureAction : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSide = 26;
    static constexpr int kHoverAnimationMs = 100;
    static constexpr int kPressAnimationMs = 80;

    // The drawn values at a hover progress and a press progress (each 0 to 1).
    struct Appearance {
        qreal symbolScale = 1;
        qreal accentOpacity = 0; // of the accent colour on the face
        qreal primaryOpacity = 0.055; // of the text colour on the face
        qreal labelScale = 1;
        qreal labelOpacity = 1;
        friend bool operator==(const Appearance&, const Appearance&) = default;
    };
    static Appearance appearance(qreal hover, qreal press);

    // `helpText` is the tooltip; `symbol` a symbol name (mark literals with Icons::symbol).
    AnimatedCaptureAction(QString helpText, QString symbol, std::function<void()> action, QWidget* parent = nullptr);
    ~AnimatedCaptureAction() override;

    QString helpText() const { return toolTip(); }
    QString symbol() const { return m_symbol; }
    bool isHovering() const { return m_isHovering; }
    Appearance shownAppearance() const { return appearance(m_hover, m_press); }

    QSize sizeHint() const override { return { kSide, kSide }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setHovering(bool hovering);
    void animate(QVariantAnimation* animation, qreal& value, qreal target, int durationMs);

    QString m_symbol;
    std::function<void()> m_action;
    bool m_isHovering = false;
    qreal m_hover = 0;
    qreal m_press = 0;
    QVariantAnimation* m_hoverAnimation;
    QVariantAnimation* m_pressAnimation;
};

} // namespace glimplet
