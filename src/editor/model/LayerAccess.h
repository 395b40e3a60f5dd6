#pragma once

#include "editor/model/EditorDocument.h"

#include <QList>
#include <QUuid>
#include <optional>

namespace glimplet {

// Reading and writing one kind of annotation layer of a document through its whole-list setter, so that
// style memory and autosave see every write. One specialisation per layer kind: `get` the list, `set` it,
// and the selection that names one layer of the kind.
template <typename Layer> struct LayerAccess;

template <> struct LayerAccess<ArrowLayer> {
    static QList<ArrowLayer> get(const EditorDocument& document) { return document.arrows(); }
    static void set(EditorDocument& document, const QList<ArrowLayer>& value) { document.setArrows(value); }
    static EditorSelection select(const QUuid& id) { return EditorSelection::arrow(id); }
};

template <> struct LayerAccess<TextLayer> {
    static QList<TextLayer> get(const EditorDocument& document) { return document.textLayers(); }
    static void set(EditorDocument& document, const QList<TextLayer>& value)
    {
        document.setTextLayers(value);
    }
    static EditorSelection select(const QUuid& id) { return EditorSelection::text(id); }
};

template <> struct LayerAccess<ShapeLayer> {
    static QList<ShapeLayer> get(const EditorDocument& document) { return document.shapes(); }
    static void set(EditorDocument& document, const QList<ShapeLayer>& value) { document.setShapes(value); }
    static EditorSelection select(const QUuid& id) { return EditorSelection::shape(id); }
};

template <> struct LayerAccess<LoupeLayer> {
    static QList<LoupeLayer> get(const EditorDocument& document) { return document.loupes(); }
    static void set(EditorDocument& document, const QList<LoupeLayer>& value) { document.setLoupes(value); }
    static EditorSelection select(const QUuid& id) { return EditorSelection::loupe(id); }
};

template <> struct LayerAccess<StickerLayer> {
    static QList<StickerLayer> get(const EditorDocument& document) { return document.stickers(); }
    static void set(EditorDocument& document, const QList<StickerLayer>& value)
    {
        document.setStickers(value);
    }
    static EditorSelection select(const QUuid& id) { return EditorSelection::sticker(id); }
};

template <> struct LayerAccess<AdditionalPuppetLayer> {
    static QList<AdditionalPuppetLayer> get(const EditorDocument& document)
    {
        return document.additionalPuppets();
    }
    static void set(EditorDocument& document, const QList<AdditionalPuppetLayer>& value)
    {
        document.setAdditionalPuppets(value);
    }
    static EditorSelection select(const QUuid& id) { return EditorSelection::additionalPuppet(id); }
};

// The layer of its kind with `id`, if the document holds one.
template <typename Layer> std::optional<Layer> findLayer(const EditorDocument& document, const QUuid& id)
{
    for (const Layer& layer : LayerAccess<Layer>::get(document)) {
        if (layer.id == id)
            return layer;
    }
    return std::nullopt;
}

// Replaces the layer with `layer.id` by `layer` in one write of the list; false (and no write) when the
// document holds no such layer or it is already equal.
template <typename Layer> bool updateLayer(EditorDocument& document, const Layer& layer)
{
    QList<Layer> list = LayerAccess<Layer>::get(document);
    for (Layer& existing : list) {
        if (existing.id != layer.id)
            continue;
        if (existing == layer)
            return false;
        existing = layer;
        LayerAccess<Layer>::set(document, list);
        return true;
    }
    return false;
}

// Appends `layer` after every layer of its kind and selects it.
template <typename Layer> void appendLayer(EditorDocument& document, const Layer& layer)
{
    QList<Layer> list = LayerAccess<Layer>::get(document);
    list.append(layer);
    LayerAccess<Layer>::set(document, list);
    document.setSelection(LayerAccess<Layer>::select(layer.id));
}

} // namespace glimplet
