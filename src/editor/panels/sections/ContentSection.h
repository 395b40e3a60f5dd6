#pragma once

#include "editor/panels/InspectorSection.h"

namespace glimplet {

// A section whose rows are one widget made elsewhere (the figure inspectors come from the stickers), which
// follows the document on its own.
class ContentSection final : public InspectorSection {
    Q_OBJECT
public:
    // Takes `content` over; a null content leaves the title alone.
    ContentSection(const QString& title, QWidget* content, QWidget* parent = nullptr);
};

} // namespace glimplet
