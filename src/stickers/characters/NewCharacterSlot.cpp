/*
 * Builds one free place in the saved-character row: a plus symbol over "Character n", 88 pixels
 * wide, with an accessible name, a tooltip that depends on whether a generation is pending, and a
 * faded, disabled state while the model is busy.
 */
#include "stickers/characters/NewCharacterSlot.h"

#include "platform/icons/Icons.h"
#include "stickers/characters/CharacterViewKit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace glimplet {

NewCharacterSlot::NewCharacterSlot(int number, bool busy, bool pendingOperation, QWidget* parent)
    : CharacterCardButton(0.055, 0, 11, parent)
{
    const QString title = QStringLiteral("Create character %1").arg(number);
    setObjectName(QStringLiteral("newCharacterSlot%1").arg(number));
    setAccessibleName(title);
    // With a pending generation, the tooltip explains that the window lets the user retry or
    // cancel it.
    setToolTip(pendingOperation
            ? QStringLiteral("Open the current character generation to retry or cancel it.")
            : title);
    setFixedWidth(88);
    column()->setSpacing(6);
    auto* plus = new QLabel;
    plus->setPixmap(Icons::pixmap(QStringLiteral("plus"), 27, {}, devicePixelRatioF()));
    plus->setAlignment(Qt::AlignCenter);
    plus->setFixedHeight(64);
    addToFace(plus);
    auto* name = new QLabel(QStringLiteral("Character %1").arg(number));
    name->setFont(CharacterViewKit::font(9, QFont::DemiBold));
    addToFace(name);
    setDisabledOpacity(0.45);
    // Disabling applies the 0.45 opacity set on the line above.
    setEnabled(!busy);
}

} // namespace glimplet
