#include "app/shell/CaptureOptionToggle.h"

#include "app/shell/ShellPainting.h"
#include "platform/icons/Icons.h"

#include <QPainter>

namespace glimplet {

namespace {
constexpr int kToggleSymbolSize = 10;
constexpr int kSpacing = 3;
constexpr int kPadding = 4;

QFont toggleFont(const QFont& base)
{
    QFont font = base;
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
    return { kPadding * 2 + kToggleSymbolSize + kSpacing + metrics.horizontalAdvance(text()), kHeight };
}

QSize CaptureOptionToggle::minimumSizeHint() const
{
    return { kPadding * 2 + kToggleSymbolSize, kHeight };
}

void CaptureOptionToggle::paintLabel(QPainter& painter, const QRectF& rect)
{
    const QColor color = isOn() ? QColor(Qt::white) : ShellPainting::primary(this);
    const QRectF content = rect.adjusted(kPadding, 0, -kPadding, 0);
    const QPixmap symbolImage
        = Icons::pixmap(m_symbol, kToggleSymbolSize, color, devicePixelRatioF());
    const QRectF symbolRect(content.left(), content.center().y() - kToggleSymbolSize / 2.0, kToggleSymbolSize, kToggleSymbolSize);
    painter.drawPixmap(symbolRect.toRect(), symbolImage);
    painter.setFont(toggleFont(font()));
    painter.setPen(color);
    const QRectF textRect = content.adjusted(kToggleSymbolSize + kSpacing, 0, 0, 0);
    // One line, cut at the column's end rather than wrapped.
    const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(textRect.width()));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace glimplet
