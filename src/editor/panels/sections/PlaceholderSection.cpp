/*
 * Shows a section holding only a placeholder widget that carries the given object name and title.
 */
#include "editor/panels/sections/PlaceholderSection.h"

#include "editor/window/EditorRegionPlaceholder.h"

namespace glimplet {

PlaceholderSection::PlaceholderSection(const QString& title, const QString& objectName, QWidget* parent)
    : InspectorSection(title, parent)
{
    add(new EditorRegionPlaceholder(objectName, title));
}

} // namespace glimplet
