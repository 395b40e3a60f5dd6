/*
 * Keeps the sidebar showing the one section that routeInspector picks. follow runs at construction
 * and after every document change or view-state change. It compares the new route with the route
 * shown: an equal route refreshes the current section in place, and a different one discards that
 * section and builds its replacement through makeSection. New sections are inserted at index 0,
 * above the stretch that ends the content layout, so they sit at the top of the scroll area.
 * m_following stops a nested follow while a refresh writes to the document.
 */
#include "editor/panels/InspectorSidebar.h"

#include "editor/model/EditorDocument.h"
#include "editor/panels/InspectorRouting.h"
#include "editor/panels/LayerBindings.h"
#include "editor/panels/backdrop/SystemWallpapers.h"
#include "editor/panels/sections/AdjustmentsSection.h"
#include "editor/panels/sections/ArrowSections.h"
#include "editor/panels/sections/BackgroundSection.h"
#include "editor/panels/sections/ContentSection.h"
#include "editor/panels/sections/CropSection.h"
#include "editor/panels/sections/LoupeSection.h"
#include "editor/panels/sections/PlaceholderSection.h"
#include "editor/panels/sections/RedactionSection.h"
#include "editor/panels/sections/ShapeSection.h"
#include "editor/panels/sections/StickerSection.h"
#include "editor/panels/sections/TextSection.h"
#include "editor/window/EditorViewModel.h"

#include <QVBoxLayout>

namespace glimplet {

InspectorSidebar::InspectorSidebar(EditorViewModel& model, QWidget* parent)
    : QScrollArea(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("inspectorSidebar"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A resizable widget takes the viewport's width, and with the horizontal bar off, the sections
    // are laid out to the sidebar's width and scroll only vertically.
    setWidgetResizable(true);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(m_content);
    stack->setContentsMargins(6, 0, 6, 12);
    stack->setSpacing(14);
    // The stretch stays the layout's last item, so whatever is inserted at index 0 is pushed to
    // the top.
    stack->addStretch(1);
    setWidget(m_content);
    // Neither the viewport nor the content fills its background, so the background behind the
    // scroll area shows through.
    viewport()->setAutoFillBackground(false);
    connect(&model.document(), &EditorDocument::changed, this, &InspectorSidebar::follow);
    connect(&model, &EditorViewModel::stateChanged, this, &InspectorSidebar::follow);
    follow();
}

void InspectorSidebar::follow()
{
    // A write from a section's control announces a change while the section refreshes; that refresh
    // shows it already.
    if (m_following)
        return;
    m_following = true;
    const EditorViewState& state = m_model.state();
    std::optional<InspectorRoute> route
        = routeInspector(state.showsRedactionInspector, state.placementTool, m_model.document());
    // When the previous route produced no section, m_section is null, so an equal route falls
    // through and tries to build the section again. m_section is a QPointer, so it also reads as
    // null once the section has been destroyed elsewhere.
    if (route == m_route && m_section) {
        m_section->refresh();
        // The flag is cleared on each way out; leaving it set would make every later follow return
        // at once.
        m_following = false;
        return;
    }
    if (m_section) {
        // The section may be the sender of this change (its "Remove" button): it goes once that is done.
        m_section->hide();
        // hide takes the section off screen at once, and clearing m_section keeps this sidebar
        // from refreshing a widget that is about to go.
        m_section->deleteLater();
        m_section = nullptr;
    }
    // An empty route leaves the sidebar with no section, showing only the stretch.
    m_route = std::move(route);
    if (m_route) {
        m_section = makeSection(*m_route);
        // makeSection gives null when the layer binding fails. m_route still records the route, so
        // the next follow with the same route retries.
        if (m_section)
            static_cast<QVBoxLayout*>(m_content->layout())->insertWidget(0, m_section);
    }
    m_following = false;
}

InspectorSection* InspectorSidebar::makeSection(const InspectorRoute& route)
{
    EditorDocument& document = m_model.document();
    switch (route.kind) {
    case InspectorSectionKind::redaction:
        return new RedactionSection(m_model);
    case InspectorSectionKind::arrowStyle:
        return new ArrowStyleSection(m_model);
    case InspectorSectionKind::background: {
        // A wallpaper source supplied through the model's services wins; otherwise the system one
        // is used.
        SystemWallpapers& wallpapers
            = m_model.services().wallpapers ? *m_model.services().wallpapers : SystemWallpapers::system();
        return new BackgroundSection(m_model, wallpapers.files());
    }
    case InspectorSectionKind::arrow:
        // Each bind function gives nothing unless the selection is of that layer kind and its id
        // is still in the document's list for that kind.
        if (auto arrow = bindArrowLayer(document))
            return new ArrowSection(m_model, *arrow);
        break;
    case InspectorSectionKind::text:
        if (auto text = bindTextLayer(document))
            return new TextSection(*text);
        break;
    case InspectorSectionKind::shape:
        if (auto shape = bindShapeLayer(document))
            return new ShapeSection(*shape);
        break;
    case InspectorSectionKind::loupe:
        if (auto loupe = bindLoupeLayer(document))
            return new LoupeSection(document, *loupe);
        break;
    case InspectorSectionKind::sticker:
        if (auto sticker = bindStickerLayer(document))
            return new StickerSection(m_model, *sticker);
        break;
    case InspectorSectionKind::imageAdjustments:
        return new AdjustmentsSection(document);
    case InspectorSectionKind::crop:
        return new CropSection(m_model);
    case InspectorSectionKind::additionalCharacter:
    case InspectorSectionKind::character:
        // Both figure kinds share one factory, which is told by a flag whether the figure is the
        // additional one. Without a factory, a placeholder carries the route's title.
        if (const auto& makeFigureInspector = m_model.services().extensions.makeFigureInspector) {
            return new ContentSection(route.title,
                makeFigureInspector(m_model, route.kind == InspectorSectionKind::additionalCharacter));
        }
        return new PlaceholderSection(route.title, QStringLiteral("characterSection"));
    }
    // Reached only after a failed binding breaks out of the switch, or for a kind the switch does
    // not list.
    return nullptr;
}

} // namespace glimplet
