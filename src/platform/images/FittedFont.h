#pragma once

#include <QFont>
#include <QString>

namespace glimplet {

// Short texts in fixed room (a button's title, a status line): the desktop's font is often wider than the
// one the layout was drawn for, and a word cut to "Multis…" says less than the same word set a little
// narrower.
namespace FittedFont {

// The narrowest a font is set, in percent of its normal width; narrower than that reads badly.
inline constexpr int kMinimumStretch = 80;

// `font` condensed just enough for `text` to fit `width` pixels on one line, but no narrower than
// kMinimumStretch; `font` itself when the text fits already. A text still too wide is the caller's to cut.
QFont condensedToFit(const QFont& font, const QString& text, qreal width);

} // namespace FittedFont

} // namespace glimplet
