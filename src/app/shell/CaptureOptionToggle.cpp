/*
 * A checkable capture-option button that paints a small symbol followed by a one-line title. A
 * click toggles the checked state and then calls the action. setIsOn updates the styled button's
 * on flag and the checked state together. Painting and the public shownTitle() reach the visible
 * title by the same steps: titleRect narrows the face, titleFont condenses the font to that width,
 * and shownTitle elides whatever still does not fit.
 */
#include "app/shell/CaptureOptionToggle.h"

#include "app/shell/ShellPainting.h"
#include "platform/icons/Icons.h"
#include "platform/images/FittedFont.h"

#include <QFontMetricsF>
#include <QPainter>

namespace glimplet {

namespace {
constexpr int kToggleSymbolSize = 10;
constexpr int kSpacing = 3;
constexpr int kPadding = 4;

QFont toggleFont(const QFont& base)
{
    QFont font = base;
    // Fixed pixel size and weight, so the title's size does not follow the inherited font.
    font.setPixelSize(9);
    font.setWeight(QFont::DemiBold);
    return font;
}
} // namespace

CaptureOptionToggle::CaptureOptionToggle(
    QString title, QString symbol, bool isOn, std::function<void()> action, QWidget* parent)
    : CaptureStyledButton(CaptureButtonStyle { isOn, 5 }, parent)
    , m_symbol(std::move(symbol))
    , m_action(std::move(action))
{
    setText(title);
    setCheckable(true);
    setChecked(isOn);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // clicked is emitted after the check state flips, so the action sees the new checked state.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

void CaptureOptionToggle::setTitle(const QString& title)
{
    setText(title);
    update();
}

void CaptureOptionToggle::setIsOn(bool on)
{
    setOn(on);
    setChecked(on);
}

QSize CaptureOptionToggle::sizeHint() const
{
    const QFontMetrics metrics(toggleFont(font()));
    // The natural width uses the uncondensed font: a 40 px wide title gives 8 + 10 + 3 + 40 = 61.
    return { kPadding * 2 + kToggleSymbolSize + kSpacing + metrics.horizontalAdvance(text()), kHeight };
}

QSize CaptureOptionToggle::minimumSizeHint() const
{
    // The minimum keeps only the padding and symbol, 18 px; narrower titles are then condensed or
    // elided.
    return { kPadding * 2 + kToggleSymbolSize, kHeight };
}

void CaptureOptionToggle::paintLabel(QPainter& painter, const QRectF& rect)
{
    // Symbol and title share one colour: white while on, the shell's primary colour while off.
    const QColor color = isOn() ? QColor(Qt::white) : ShellPainting::primary(this);
    const QRectF content = rect.adjusted(kPadding, 0, -kPadding, 0);
    const QPixmap symbolImage
        = Icons::pixmap(m_symbol, kToggleSymbolSize, color, devicePixelRatioF());
    // The symbol is centred vertically on the face.
    const QRectF symbolRect(content.left(), content.center().y() - kToggleSymbolSize / 2.0, kToggleSymbolSize, kToggleSymbolSize);
    painter.drawPixmap(symbolRect.toRect(), symbolImage);
    const QRectF textRect = titleRect(rect);
    // The font is condensed first, and only text still too wide after that is elided.
    const QFont fitted = titleFont(textRect.width());
    painter.setFont(fitted);
    painter.setPen(color);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        shownTitle(fitted, textRect.width()));
}

QRectF CaptureOptionToggle::titleRect(const QRectF& face)
{
    // The title starts 17 px in, past padding, symbol and gap, and stops 4 px before the right
    // edge.
    return face.adjusted(kPadding + kToggleSymbolSize + kSpacing, 0, -kPadding, 0);
}

QFont CaptureOptionToggle::titleFont(qreal width) const
{
    // A title a little too long for the column is set narrower rather than cut.
    return FittedFont::condensedToFit(toggleFont(font()), text(), width);
}

QString CaptureOptionToggle::shownTitle(const QFont& font, qreal width) const
{
    // One line, cut at the column's end rather than wrapped.
    return QFontMetricsF(font).elidedText(text(), Qt::ElideRight, width);
}

QString CaptureOptionToggle::shownTitle() const
{
    // Measures against the button's own face, so the result matches painting when paintLabel is
    // given that face.
    const qreal width = titleRect(faceRect()).width();
    return shownTitle(titleFont(width), width);
}

} // namespace glimplet
