#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <optional>

class QVariantAnimation;

namespace glimplet {

// What a toolbar button's face looks like in one state: the rounded face's fill and border (each a colour
// at an opacity), the label colour, the whole face's opacity and its press shrink.
struct ToolbarFaceLook {
    QColor fill;
    double fillOpacity = 0;
    std::optional<QColor> border; // absent: no border at all
    double borderOpacity = 0;
    QColor foreground;
    double opacity = 1;
    double scale = 1;

    friend bool operator==(const ToolbarFaceLook&, const ToolbarFaceLook&) = default;
};

struct ToolbarFaceState {
    bool active = false; // the button stands for the current tool or an engaged mode
    bool joined = false; // a segment of a split button whose backing the host draws
    bool pressed = false;
    bool hovered = false;
    bool enabled = true;
    bool reduceMotion = false;
};

// The face every button of the editor's tool strip and top bar (and the panels that borrow the look) is
// drawn with: a 34-point rounded face whose fill and border follow hover, press, the active state and the
// joined variant. `accent` and `primary` are the palette's highlight and text colours.
ToolbarFaceLook toolbarFaceLook(const ToolbarFaceState& state, const QColor& accent, const QColor& primary);

class ToolbarButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int faceHeight = 34;
    static constexpr double cornerRadius = 7;
    static constexpr int symbolSize = 16;

    // A button showing the named symbol (or, with an empty name, its text), `width` wide when given,
    // otherwise as wide as its label.
    explicit ToolbarButton(
        QString symbolName, std::optional<int> width = std::nullopt, QWidget* parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    void setJoined(bool joined);
    bool isJoined() const { return m_joined; }
    void setReduceMotion(bool reduce) { m_reduceMotion = reduce; }
    bool reducesMotion() const { return m_reduceMotion; }
    void setSymbol(const QString& symbolName);
    const QString& symbol() const { return m_symbol; }
    // Space on either side of a text label (a symbol label is 16 points plus this on each side).
    void setLabelMargin(int margin);

    bool isHovering() const { return m_hovering; }
    // The look this button has right now, animations aside.
    ToolbarFaceLook currentLook() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Draws the label inside `area` in `foreground`; buttons with a drawn label (the redaction eye, the
    // scanning text icon) override it.
    virtual void paintLabel(QPainter& painter, const QRectF& area, const QColor& foreground);
    // The label's own width, before margins.
    virtual int labelWidth() const;

private:
    void setHovering(bool hovering);
    void animateTo(QVariantAnimation*& animation, double& value, double target, int milliseconds);
    ToolbarFaceState faceState(bool hovered, bool pressed) const;

    QString m_symbol;
    std::optional<int> m_width;
    int m_labelMargin = 10;
    bool m_active = false;
    bool m_joined = false;
    bool m_reduceMotion = false;
    bool m_hovering = false;
    // 0..1 progress of the hover and press transitions, eased out.
    double m_hoverProgress = 0;
    double m_pressProgress = 0;
    QVariantAnimation* m_hoverAnimation = nullptr;
    QVariantAnimation* m_pressAnimation = nullptr;
};

} // namespace glimplet
