/*
 * Lays out and draws a clickable card. The constructor gives the button a vertical layout, and
 * that layout's size hint becomes the button's size. addToFace puts children into the layout,
 * paintEvent draws the rounded card behind them, and changeEvent swaps a fading effect in or out
 * as the enabled state flips.
 */
#include "stickers/characters/CharacterCardButton.h"

#include "stickers/characters/CharacterViewKit.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>

namespace glimplet {

CharacterCardButton::CharacterCardButton(
    double fillOpacity, double outlineOpacity, double radius, QWidget* parent)
    : QAbstractButton(parent)
    , m_fillOpacity(fillOpacity)
    , m_outlineOpacity(outlineOpacity)
    , m_radius(radius)
{
    setCursor(Qt::PointingHandCursor);
    // Parented to the button, so the layout manages the face's children and is deleted with it.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 7, 0, 8);
    m_column->setSpacing(5);
}

void CharacterCardButton::addToFace(QWidget* child, Qt::Alignment alignment)
{
    // Clicks fall through the child to the card, so pressing anywhere on the face presses the
    // button.
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_column->addWidget(child, 0, alignment);
}

QSize CharacterCardButton::sizeHint() const
{
    return m_column->sizeHint();
}

void CharacterCardButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a pixel puts the 1-pixel outline on pixel centres, so it stays sharp and
    // inside the widget.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(
        m_outlineOpacity > 0 ? QPen(CharacterViewKit::primaryAt(*this, m_outlineOpacity), 1) : Qt::NoPen);
    // Pressing doubles the fill opacity, for example 0.05 to 0.1.
    painter.setBrush(CharacterViewKit::primaryAt(*this, isDown() ? m_fillOpacity * 2 : m_fillOpacity));
    painter.drawRoundedRect(card, m_radius, m_radius);
}

void CharacterCardButton::changeEvent(QEvent* event)
{
    // Only fades when an opacity below 1 was set. The opacity is read at the moment the state
    // changes.
    if (event->type() == QEvent::EnabledChange && m_disabledOpacity < 1) {
        if (isEnabled()) {
            // Setting no effect makes the widget delete the fade it owned.
            setGraphicsEffect(nullptr);
        } else {
            auto* fade = new QGraphicsOpacityEffect(this);
            fade->setOpacity(m_disabledOpacity);
            setGraphicsEffect(fade);
        }
    }
    // Passed on so the base class still handles the event.
    QAbstractButton::changeEvent(event);
}

} // namespace glimplet
