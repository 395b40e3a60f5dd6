#pragma once

#include "editor/panels/InspectorRoute.h"
#include "editor/panels/InspectorSection.h"

#include <QPointer>
#include <QScrollArea>
#include <optional>

namespace glimplet {

class EditorViewModel;

// The content of the editor's sidebar: the one section the page's state calls for, in a vertical scroll
// area. It follows every change of the document and of the view state; while the section to show stays the
// same (same kind, same layer) it is refreshed in place, so a slider being dragged or an open colour
// dialog carries on; another section replaces it.
class InspectorSidebar final : public QScrollArea {
    Q_OBJECT
public:
    explicit InspectorSidebar(EditorViewModel& model, QWidget* parent = nullptr);

    // The route shown now, and its section (none when the selection names a layer that is gone).
    const std::optional<InspectorRoute>& route() const { return m_route; }
    InspectorSection* section() const { return m_section; }

private:
    void follow();
    InspectorSection* makeSection(const InspectorRoute& route);

    EditorViewModel& m_model;
    QWidget* m_content = nullptr;
    std::optional<InspectorRoute> m_route;
    QPointer<InspectorSection> m_section;
    bool m_following = false;
};

} // namespace glimplet
