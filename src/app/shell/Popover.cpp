#include "app/shell/Popover.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>
#include <utility>

namespace glimplet {

namespace {
    constexpr int gapToAnchor = 4;
}

Popover::Popover(Behavior behavior, QSize contentSize, QWidget* content)
    : QWidget(nullptr,
        behavior == Behavior::transient
            ? Qt::Popup | Qt::FramelessWindowHint
            : Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_behavior(behavior)
    , m_layout(new QVBoxLayout(this))
{
    if (behavior == Behavior::applicationDefined)
        setAttribute(Qt::WA_ShowWithoutActivating);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setContent(content);
    setFixedSize(contentSize);
}

Popover::Popover(Behavior behavior, QSize contentSize, std::function<QWidget*()> makeContent)
    : Popover(behavior, contentSize, static_cast<QWidget*>(nullptr))
{
    m_makeContent = std::move(makeContent);
}

void Popover::setContent(QWidget* content)
{
    m_content = content;
    if (content)
        m_layout->addWidget(content);
}

QPoint Popover::placement(const QRect& anchor, const QSize& size, const QRect& available)
{
    // The middle of the icon: QRect::center() rounds an even width down.
    int x = anchor.left() + anchor.width() / 2 - size.width() / 2;
    int y = anchor.bottom() + 1 + gapToAnchor;
    if (y + size.height() > available.bottom() + 1)
        y = anchor.top() - gapToAnchor - size.height();
    x = std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - size.width()));
    y = std::clamp(y, available.top(), std::max(available.top(), available.bottom() + 1 - size.height()));
    return { x, y };
}

void Popover::showRelativeTo(const QRect& anchor)
{
    if (auto make = std::exchange(m_makeContent, nullptr))
        setContent(make());
    const QRect target = anchor.isEmpty() ? QRect(QCursor::pos(), QSize(1, 1)) : anchor;
    QScreen* screen = QGuiApplication::screenAt(target.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size());
    move(placement(target, size(), available));
    show();
    if (m_behavior == Behavior::transient) {
        raise();
        activateWindow();
    }
}

void Popover::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A tooltip of one of its controls would otherwise stay on screen, over whatever the closing started,
    // until it times out; a capture started now would even take it into the picture. hideText() lets it
    // fade for a moment, so the tooltip's window goes at once too.
    QToolTip::hideText();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("qtooltip_label") && window->isVisible())
            window->hide();
    }
    Q_EMIT closed();
}

} // namespace glimplet
