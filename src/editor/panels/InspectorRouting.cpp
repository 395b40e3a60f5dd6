/*
 * Decides which inspector section the sidebar shows. `routeInspector` checks in priority order:
 * the redaction flag, then an arrow placement tool with nothing selected, then an empty selection,
 * and finally `routeSelection`. That maps the selection's kind to a section and, for layer kinds,
 * first confirms that the selected id still names a layer in the document. A selection whose layer
 * is missing yields no route.
 */
#include "editor/panels/InspectorRouting.h"

#include "editor/model/EditorDocument.h"

namespace glimplet {

namespace {

// Linear search by id. The returned pointer points into the given list, so it is valid only while
// that list lives.
template <typename Layer> const Layer* findLayer(const QList<Layer>& layers, const QUuid& id)
{
    for (const Layer& layer : layers) {
        if (layer.id == id)
            return &layer;
    }
    return nullptr;
}

InspectorRoute layerRoute(InspectorSectionKind kind, const QString& title, const QUuid& id)
{
    return { kind, title, id };
}

} // namespace

std::optional<InspectorRoute> routeInspector(bool showsRedactionInspector,
    const std::optional<CanvasPlacementTool>& placementTool, const EditorDocument& document)
{
    // The redaction inspector wins over both the placement tool and the selection.
    if (showsRedactionInspector)
        return InspectorRoute { InspectorSectionKind::redaction, QStringLiteral("Redaction"), {} };
    const bool nothingSelected = document.selection().isNone();
    // An arrow tool shows arrow style only while nothing is selected; any selection takes
    // precedence.
    if (placementTool && placementTool->isArrow() && nothingSelected)
        return InspectorRoute { InspectorSectionKind::arrowStyle, QStringLiteral("Arrow style"), {} };
    if (nothingSelected)
        return InspectorRoute { InspectorSectionKind::background, QStringLiteral("Background"), {} };
    return routeSelection(document);
}

std::optional<InspectorRoute> routeSelection(const EditorDocument& document)
{
    const EditorSelection selection = document.selection();
    // A selection without an id searches for the null QUuid.
    const QUuid id = selection.id().value_or(QUuid());
    switch (selection.kind()) {
    case EditorSelection::Kind::arrow:
        if (findLayer(document.arrows(), id))
            return layerRoute(InspectorSectionKind::arrow, QStringLiteral("Arrow"), id);
        break;
    case EditorSelection::Kind::text:
        if (findLayer(document.textLayers(), id))
            return layerRoute(InspectorSectionKind::text, QStringLiteral("Text style"), id);
        break;
    case EditorSelection::Kind::shape: {
        // The list is held in a local because the found shape's kind is read through the returned
        // pointer; the other cases only test that pointer.
        const QList<ShapeLayer> shapes = document.shapes();
        if (const ShapeLayer* shape = findLayer(shapes, id))
            return layerRoute(InspectorSectionKind::shape, toRaw(shape->kind), id);
        break;
    }
    case EditorSelection::Kind::loupe:
        if (findLayer(document.loupes(), id))
            return layerRoute(InspectorSectionKind::loupe, QStringLiteral("Loupe"), id);
        break;
    case EditorSelection::Kind::sticker:
        if (findLayer(document.stickers(), id))
            return layerRoute(InspectorSectionKind::sticker, QStringLiteral("Sticker"), id);
        break;
    case EditorSelection::Kind::image:
        // Image, crop and the main character carry no layer id, so they route without any lookup.
        return InspectorRoute { InspectorSectionKind::imageAdjustments, QStringLiteral("Image adjustments"),
            {} };
    case EditorSelection::Kind::crop:
        return InspectorRoute { InspectorSectionKind::crop, QStringLiteral("Crop"), {} };
    case EditorSelection::Kind::additionalPuppet:
        if (findLayer(document.additionalPuppets(), id))
            return layerRoute(InspectorSectionKind::additionalCharacter, QStringLiteral("Character"), id);
        break;
    case EditorSelection::Kind::puppet:
        return InspectorRoute { InspectorSectionKind::character, QStringLiteral("Character"), {} };
    case EditorSelection::Kind::none:
        break;
    }
    // Reached for `none` and for a layer kind whose id was not found. `routeInspector` reaches
    // this only with something selected, but a direct call with no selection also ends here.
    return std::nullopt;
}

} // namespace glimplet
