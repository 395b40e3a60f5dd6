/*
 * Wraps one widget made elsewhere as the only rows of a titled section, adding none when the
 * widget is null.
 */
#include "editor/panels/sections/ContentSection.h"

namespace glimplet {

ContentSection::ContentSection(const QString& title, QWidget* content, QWidget* parent)
    : InspectorSection(title, parent)
{
    if (content)
        add(content);
}

} // namespace glimplet
