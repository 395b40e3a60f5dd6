#include "editor/panels/kit/InspectorFonts.h"

#include <QFontDatabase>

namespace glimplet {

QFont InspectorFonts::title()
{
    QFont font;
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont InspectorFonts::caption()
{
    QFont font;
    font.setPixelSize(11);
    return font;
}

QFont InspectorFonts::digits()
{
    // Qt 6.4 cannot ask a proportional font for tabular figures; a fixed-width font gives the same
    // steadiness.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    return font;
}

} // namespace glimplet
