/*
 * Draws one compact shelf action as a rounded face, with an icon and a title centred together, and
 * runs a stored callback on click. The constructor fixes the height at 30 and keeps keyboard focus
 * away. setContent swaps the title and icon and repaints.
 */
#include "app/shell/ShelfButton.h"

#include "app/shell/ShellPainting.h"
#include "platform/icons/Icons.h"

#include <QPainter>

namespace glimplet {

namespace {
constexpr int kShelfSymbolSize = 11;
} // namespace

ShelfButton::ShelfButton(
    QString title, QString systemImage, bool prominent, Role role, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_systemImage(std::move(systemImage))
    , m_prominent(prominent)
    , m_role(role)
    , m_action(std::move(action))
{
    setText(title);
    setAccessibleName(title);
    setFixedHeight(30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Clicking a shelf button never takes focus from whatever had it.
    setFocusPolicy(Qt::NoFocus);
    if (role == Role::destructive)
        setAccessibleDescription(QStringLiteral("Destructive"));
    // An empty action is allowed; clicks then do nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

void ShelfButton::setContent(const QString& title, const QString& systemImage)
{
    setText(title);
    setAccessibleName(title);
    m_systemImage = systemImage;
    update();
}

void ShelfButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath face = ShellPainting::continuousRoundedRect(QRectF(rect()), 8);
    painter.fillPath(face, m_prominent ? ShellPainting::shelfOrange : ShellPainting::secondary(this, 0.13));
    // While pressed, a 30/255 black overlay darkens either face colour.
    if (isDown())
        painter.fillPath(face, QColor(0, 0, 0, 30));
    const QColor color = m_prominent ? QColor(Qt::white) : ShellPainting::primary(this);

    QFont font = this->font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // Leaves a 4-pixel margin on each side and elides the title to fit beside the 11-pixel symbol
    // and its 4-pixel gap. Width 70 gives available 62 and a 47-pixel title budget. A 30-pixel
    // title then makes total 45 and left (70 - 45) / 2 = 12.5.
    const qreal available = width() - 8;
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, available - kShelfSymbolSize - 4);
    const qreal total = kShelfSymbolSize + 4 + metrics.horizontalAdvance(shown);
    // min caps the group at available, so left never drops below the 4-pixel margin.
    const qreal left = (width() - std::min(total, available)) / 2;
    const QPixmap symbol = Icons::pixmap(m_systemImage, kShelfSymbolSize, color, devicePixelRatioF());
    // On the standard 30-pixel height, the symbol's top is (30 - 11) / 2 = 9.5. The pixmap is
    // rendered for the widget's device pixel ratio.
    painter.drawPixmap(QRectF(left, (height() - kShelfSymbolSize) / 2.0, kShelfSymbolSize, kShelfSymbolSize), symbol, symbol.rect());
    painter.setPen(color);
    painter.drawText(QRectF(left + kShelfSymbolSize + 4, 0, width() - left - kShelfSymbolSize - 4, height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace glimplet
