/*
 * Builds the small widgets and values the character views share: a font sized in pixels, a flat
 * link-blue back button, a column layout headed by that button, column-wide action buttons,
 * wrapped secondary captions and the window-text colour at a chosen alpha. Each maker returns a
 * new widget without a parent, or a layout already set on its owner, and the caller places it. A
 * click reaches the `std::function` that was moved into the button's own connection, so the action
 * lives exactly as long as the button.
 */
#include "stickers/characters/CharacterViewKit.h"

#include "platform/icons/Icons.h"
#include "stickers/characters/CharacterSidebarActions.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace glimplet::CharacterViewKit {

// Sets a pixel size rather than a point size, so the text is the same number of logical pixels on
// every screen.
QFont font(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QPushButton* makeAllCharactersButton(std::function<void()> action)
{
    // The same colour tints the chevron and, through `name()` as "#rrggbb", the text in the style
    // sheet.
    const QColor blue = QColor::fromRgbF(0.06f, 0.43f, 0.92f);
    auto* button = new QPushButton(
        Icons::icon(QStringLiteral("chevron.left"), blue), QStringLiteral("All characters"));
    button->setObjectName(QStringLiteral("allCharacters"));
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; padding: 2px 0; text-align: left; }")
            .arg(blue.name()));
    // The button is also the connection's context, so the connection and the moved action are
    // dropped with the button; the clicked flag is ignored.
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

QVBoxLayout* makeRowsUnderAllCharacters(QWidget& owner, const CharacterSidebarContext& context)
{
    // Installs the layout on `owner`, so `owner` must not have a layout yet.
    auto* rows = new QVBoxLayout(&owner);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);
    // The context is copied into the lambda, so the view that owns the button need not outlive it;
    // left alignment keeps the link at its natural width.
    rows->addWidget(
        makeAllCharactersButton([context] { CharacterSidebarActions::showAllCharacters(context); }), 0,
        Qt::AlignLeft);
    return rows;
}

QPushButton* makeWideButton(const QString& title, const QString& symbol, std::function<void()> action)
{
    auto* button = new QPushButton(title);
    // The title doubles as the object name, so two wide buttons with the same title share one
    // name.
    button->setObjectName(title);
    if (!symbol.isEmpty())
        button->setIcon(Icons::icon(symbol));
    button->setAutoDefault(false);
    // Expanding horizontally makes the button fill the column, while its height stays fixed.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

QLabel* makeCaption(const QString& text, int pixelSize)
{
    auto* caption = new QLabel(text);
    caption->setFont(font(pixelSize));
    // The placeholder-text role supplies the secondary colour from the palette, so it follows
    // light and dark palettes.
    caption->setForegroundRole(QPalette::PlaceholderText);
    caption->setWordWrap(true);
    return caption;
}

QColor primaryAt(const QWidget& widget, double opacity)
{
    QColor color = widget.palette().color(QPalette::WindowText);
    // `opacity` is an alpha from 0 to 1, for example 0.07 for a faint fill.
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace glimplet::CharacterViewKit
