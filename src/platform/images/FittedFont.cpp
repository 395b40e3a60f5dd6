#include "platform/images/FittedFont.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace glimplet {

QFont FittedFont::condensedToFit(const QFont& font, const QString& text, qreal width)
{
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural <= width || width <= 0)
        return font;
    const int normal = font.stretch() == QFont::AnyStretch ? int(QFont::Unstretched) : font.stretch();
    if (normal <= kMinimumStretch)
        return font;
    // Widths shrink about in proportion to the stretch, but hinting rounds them: start a little above the
    // estimate and step down to the widest setting that fits.
    int stretch = std::clamp(int(std::ceil(normal * width / natural)) + 1, kMinimumStretch, normal - 1);
    QFont fitted = font;
    for (;; --stretch) {
        fitted.setStretch(stretch);
        if (stretch <= kMinimumStretch || QFontMetricsF(fitted).horizontalAdvance(text) <= width)
            return fitted;
    }
}

} // namespace glimplet
