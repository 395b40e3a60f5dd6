#pragma once

#include "stickers/characters/CharacterSidebarContext.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace glimplet {

// The small pieces the character views share: fonts in pixel sizes, the blue "All characters" link and
// the column-wide buttons.
namespace CharacterViewKit {

QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);
// The link back to the Characters panel: a flat button with a chevron, in the link blue.
QPushButton* makeAllCharactersButton(std::function<void()> action);
// The column of a character view that opens with "All characters": rows 12 points apart, no margins.
QVBoxLayout* makeRowsUnderAllCharacters(QWidget& owner, const CharacterSidebarContext& context);
// A button as wide as the column, its title centred, with an optional symbol.
QPushButton* makeWideButton(const QString& title, const QString& symbol, std::function<void()> action);
// A caption in the secondary colour.
QLabel* makeCaption(const QString& text, int pixelSize = 11);
// The primary colour of `widget` at an opacity, for the cards' soft fills.
QColor primaryAt(const QWidget& widget, double opacity);

} // namespace CharacterViewKit

} // namespace glimplet
