/*
 * The live source asks the platform for the modifiers held now.
 */
#include "editor/canvas/core/ModifierSource.h"

#include <QGuiApplication>

namespace glimplet {

Qt::KeyboardModifiers SystemModifierSource::modifiers() const
{
    return QGuiApplication::queryKeyboardModifiers();
}

} // namespace glimplet
