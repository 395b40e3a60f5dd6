#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace glimplet {

// Symbol images by their system symbol names ("photo.on.rectangle.angled", "record.circle", …), drawn for
// this program as SVG files in resources/icons/<name>.svg. Symbols are one-colour line art: they are drawn
// in the palette's text colour for the icon's mode (or a given colour), so they follow light and dark
// themes.
//
// Name symbols with a string literal in one of these forms, so that the check over the sources finds every
// name that needs a file:
//     Icons::icon(QStringLiteral("record.circle"))
//     Icons::pixmap(QStringLiteral("record.circle"), …)
//     Icons::symbol("record.circle")        (for names kept in tables and chosen at run time)
class Icons {
public:
    // Marks a symbol name held in data; returns it unchanged.
    static QString symbol(const char* name) { return QString::fromLatin1(name); }

    static QString resourcePath(const QString& symbolName);
    static bool hasSymbol(const QString& symbolName);

    // A scalable icon of the symbol; a null icon when there is no such symbol. An invalid `tint` draws in
    // the palette's colours (text, disabled text, highlighted text by mode).
    static QIcon icon(const QString& symbolName, const QColor& tint = {});

    // The symbol drawn into a square of `size` logical pixels at `devicePixelRatio`, in `tint` (the
    // palette's text colour when invalid); a null pixmap when there is no such symbol.
    static QPixmap pixmap(
        const QString& symbolName, int size, const QColor& tint = {}, qreal devicePixelRatio = 1);
};

} // namespace glimplet
