#pragma once

#include "editor/canvas/core/CanvasElement.h"
#include "editor/canvas/core/DragTracker.h"
#include "editor/canvas/layers/LayerScene.h"
#include "editor/model/LayerAccess.h"

#include <QUuid>
#include <optional>

namespace glimplet {

// The part every annotation layer view shares: the layer it shows (by id, read from the document on every
// use, never copied), its selection, writes through LayerAccess and the Alt-drag duplicate: the dragged
// layer returns to where it was when the duplicate began and a copy with a fresh id is appended where the
// drag ended, then selected.
template <typename Layer> class LayerView : public CanvasElement {
public:
    LayerView(LayerScene& scene, const QUuid& id)
        : m_scene(scene)
        , m_id(id)
    { }

    const QUuid& id() const { return m_id; }
    std::optional<Layer> layer() const { return findLayer<Layer>(m_scene.document(), m_id); }
    bool isSelected() const { return m_scene.showsSelection(LayerAccess<Layer>::select(m_id)); }

protected:
    // Writes `layer` back when the drawing is interactive.
    void write(const Layer& layer) const
    {
        if (EditorDocument* document = m_scene.editable())
            updateLayer(*document, layer);
    }
    void select() const
    {
        if (EditorDocument* document = m_scene.editable())
            document->setSelection(LayerAccess<Layer>::select(m_id));
    }
    // Remembers the layer as it is now, as the original an Alt-drag leaves behind.
    void rememberDuplicateOrigin()
    {
        if (!m_duplicateOrigin)
            m_duplicateOrigin = layer();
    }
    // Ends a press: one on the body that never became a drag was a click, which selects the layer; an
    // Alt-drag leaves its copy.
    void endPress(bool onBody, bool dragged)
    {
        if (onBody && !dragged)
            select();
        finishDuplicate();
    }
    // Ends an Alt-drag: restores the original and appends the moved copy under a fresh id.
    void finishDuplicate()
    {
        const std::optional<Layer> origin = std::exchange(m_duplicateOrigin, std::nullopt);
        EditorDocument* document = m_scene.editable();
        const std::optional<Layer> moved = layer();
        if (!origin || !document || !moved)
            return;
        Layer copy = *moved;
        copy.id = QUuid::createUuid();
        updateLayer(*document, *origin);
        appendLayer(*document, copy);
    }

    LayerScene& m_scene;
    QUuid m_id;
    std::optional<Layer> m_duplicateOrigin;
};

} // namespace glimplet
