#pragma once

#include "editor/panels/InspectorSection.h"

namespace glimplet {

// A section whose controls belong to another part of the editor that is not built yet (the backdrop, the
// figures): its title over a named placeholder.
class PlaceholderSection final : public InspectorSection {
    Q_OBJECT
public:
    PlaceholderSection(const QString& title, const QString& objectName, QWidget* parent = nullptr);
};

} // namespace glimplet
