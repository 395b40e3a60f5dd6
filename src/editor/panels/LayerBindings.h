#pragma once

#include "core/Binding.h"
#include "editor/model/AdditionalPuppetLayer.h"
#include "editor/model/ArrowLayer.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorSelection.h"
#include "editor/model/LoupeLayer.h"
#include "editor/model/ShapeLayer.h"
#include "editor/model/StickerLayer.h"
#include "editor/model/TextLayer.h"

#include <QList>
#include <optional>

namespace glimplet {

// How the inspectors reach the selected layer: when the selection names a layer of this kind that exists,
// a binding to the first layer of its list with that id. Every read looks the layer up again; every write
// replaces that one element and assigns the whole list through the document's setter, so the document's
// change handling (style memory, autosave) sees it. A layer deleted meanwhile reads as a blank layer and
// takes no writes.
template <typename Layer> struct LayerList {
    EditorSelection::Kind kind;
    QList<Layer> (EditorDocument::*read)() const;
    void (EditorDocument::*write)(const QList<Layer>&);
};

template <typename Layer>
std::optional<Binding<Layer>> bindLayer(EditorDocument& document, const LayerList<Layer>& list)
{
    const EditorSelection selection = document.selection();
    if (selection.kind() != list.kind || !selection.id())
        return std::nullopt;
    const QUuid id = *selection.id();
    auto indexIn = [id](const QList<Layer>& layers) {
        for (qsizetype i = 0; i < layers.size(); ++i) {
            if (layers[i].id == id)
                return i;
        }
        return qsizetype(-1);
    };
    if (indexIn((document.*list.read)()) < 0)
        return std::nullopt;
    return Binding<Layer> { [&document, list, indexIn] {
                               const QList<Layer> layers = (document.*list.read)();
                               const qsizetype index = indexIn(layers);
                               return index < 0 ? Layer {} : layers[index];
                           },
        [&document, list, indexIn](const Layer& layer) {
            QList<Layer> layers = (document.*list.read)();
            const qsizetype index = indexIn(layers);
            if (index < 0)
                return;
            layers[index] = layer;
            (document.*list.write)(layers);
        } };
}

inline std::optional<Binding<ArrowLayer>> bindArrowLayer(EditorDocument& document)
{
    return bindLayer<ArrowLayer>(
        document, { EditorSelection::Kind::arrow, &EditorDocument::arrows, &EditorDocument::setArrows });
}
inline std::optional<Binding<TextLayer>> bindTextLayer(EditorDocument& document)
{
    return bindLayer<TextLayer>(document,
        { EditorSelection::Kind::text, &EditorDocument::textLayers, &EditorDocument::setTextLayers });
}
inline std::optional<Binding<ShapeLayer>> bindShapeLayer(EditorDocument& document)
{
    return bindLayer<ShapeLayer>(
        document, { EditorSelection::Kind::shape, &EditorDocument::shapes, &EditorDocument::setShapes });
}
inline std::optional<Binding<LoupeLayer>> bindLoupeLayer(EditorDocument& document)
{
    return bindLayer<LoupeLayer>(
        document, { EditorSelection::Kind::loupe, &EditorDocument::loupes, &EditorDocument::setLoupes });
}
inline std::optional<Binding<StickerLayer>> bindStickerLayer(EditorDocument& document)
{
    return bindLayer<StickerLayer>(document,
        { EditorSelection::Kind::sticker, &EditorDocument::stickers, &EditorDocument::setStickers });
}
inline std::optional<Binding<AdditionalPuppetLayer>> bindAdditionalPuppetLayer(EditorDocument& document)
{
    return bindLayer<AdditionalPuppetLayer>(document,
        { EditorSelection::Kind::additionalPuppet, &EditorDocument::additionalPuppets,
            &EditorDocument::setAdditionalPuppets });
}

} // namespace glimplet
