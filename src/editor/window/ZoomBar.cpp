/*
 * Builds a row of zoom-out, menu and zoom-in buttons that only emit signals. stepRequested carries
 * −1 or +1. zoomRequested carries no value for fit, or 1.0 for actual size. The owner shows the
 * resulting zoom through setPercentText, whose text starts as "Fit", and paintEvent draws the
 * capsule behind the buttons.
 */
#include "editor/window/ZoomBar.h"

#include "platform/icons/Icons.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace glimplet {

namespace {

QToolButton* makeButton(const QString& symbol, const QString& help, const QString& accessible)
{
    auto* button = new QToolButton;
    button->setAutoRaise(true); // borderless
    button->setIcon(Icons::icon(symbol));
    button->setToolTip(help);
    button->setAccessibleName(accessible);
    // The buttons take no focus, so clicking them leaves keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

ZoomBar::ZoomBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("zoomBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    row->setSpacing(spacing);
    // The minus in the help text is the minus sign, not a hyphen.
    m_out = makeButton(
        Icons::symbol("minus"), QStringLiteral("Zoom out (Ctrl+\u2212)"), QStringLiteral("Zoom out"));
    m_in = makeButton(Icons::symbol("plus"), QStringLiteral("Zoom in (Ctrl++)"), QStringLiteral("Zoom in"));
    m_menu = new QToolButton;
    m_menu->setAutoRaise(true);
    m_menu->setFocusPolicy(Qt::NoFocus);
    m_menu->setAccessibleName(QStringLiteral("Canvas zoom"));
    // InstantPopup opens the presets on any press of the button, with no separate arrow.
    m_menu->setPopupMode(QToolButton::InstantPopup);
    m_menu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Digits of one width, so that the label does not jitter while the zoom changes.
    m_menu->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* presets = new QMenu(m_menu);
    connect(presets->addAction(QStringLiteral("Fit to window (Ctrl+0)")), &QAction::triggered, this,
        [this] { Q_EMIT zoomRequested(std::nullopt); });
    connect(presets->addAction(QStringLiteral("Actual size (Ctrl+1)")), &QAction::triggered, this,
        [this] { Q_EMIT zoomRequested(1.0); });
    m_menu->setMenu(presets);
    connect(m_out, &QToolButton::clicked, this, [this] { Q_EMIT stepRequested(-1); });
    connect(m_in, &QToolButton::clicked, this, [this] { Q_EMIT stepRequested(+1); });
    row->addWidget(m_out);
    row->addWidget(m_menu);
    row->addWidget(m_in);
    setPercentText(QStringLiteral("Fit"));
}

void ZoomBar::setPercentText(const QString& text)
{
    // Unchanged text skips both setText and the resize, so this can be called on every zoom
    // update.
    if (m_menu->text() == text)
        return;
    m_menu->setText(text);
    // adjustSize refits the bar to the new label. With the fixed-width font, going from "Fit" to
    // "125%" widens it by one character.
    adjustSize();
}

void ZoomBar::paintEvent(QPaintEvent*)
{
    // The regular material: a flat translucent shade of the window colour in a capsule.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor material = palette().color(QPalette::Window);
    material.setAlphaF(0.92);
    QPainterPath capsule;
    // Inset by half a point so the thin outline, which is centred on the path, lies inside the
    // widget's bounds.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A corner radius of half the height makes both ends full semicircles.
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(capsule, material);
    painter.setPen(QPen(palette().color(QPalette::Mid), 0.5));
    painter.drawPath(capsule);
}

} // namespace glimplet
