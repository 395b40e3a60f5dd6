#pragma once

#include <QString>

namespace glimplet {

// The first `count` user-perceived characters of `text` (an emoji or a letter with its accents counts as
// one); the text itself when it is not longer.
QString leadingCharacters(const QString& text, int count);

} // namespace glimplet
