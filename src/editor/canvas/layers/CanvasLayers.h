#pragma once

#include "editor/canvas/layers/LayerScene.h"
#include "editor/model/EditorDocument.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QRegion>
#include <QUuid>
#include <map>
#include <memory>
#include <optional>

namespace glimplet {

class CanvasElement;

// The annotation layers of one drawing as views, in the canvas's stacking order: loupes, arrows, shapes,
// the main figure, additional figures, texts, stickers (later ones of a list on top). Views are kept by
// layer id across syncs, so a view keeps its drag state while its layer moves within its list.
class CanvasLayers {
public:
    explicit CanvasLayers(LayerScene& scene);
    ~CanvasLayers();
    CanvasLayers(const CanvasLayers&) = delete;
    CanvasLayers& operator=(const CanvasLayers&) = delete;

    // Builds views for new layers and drops those of removed ones; the order follows the document.
    void sync();
    // Bottom to top.
    const QList<CanvasElement*>& elements() const { return m_order; }
    // The loupes that appeared since the last call (they move a stored position that lies too near an
    // edge to where they are drawn).
    QList<CanvasElement*> takeNewLoupes();

    // Syncs with the document and returns what must be repainted for the change since the last call:
    // the old and new areas of the layers whose record, selection or painted area changed. Nothing when
    // that is not known (a layer paints nowhere known): then the whole canvas is repainted.
    std::optional<QRegion> syncChanges(const CompositionLayout& layout);

private:
    template <typename View, typename Layer>
    void syncList(const QList<Layer>& layers, std::map<QUuid, std::unique_ptr<CanvasElement>>& views,
        QList<CanvasElement*>& order, QList<CanvasElement*>* appeared = nullptr);

    struct Records {
        QList<LoupeLayer> loupes;
        QList<ArrowLayer> arrows;
        QList<ShapeLayer> shapes;
        QList<AdditionalPuppetLayer> figures;
        QList<TextLayer> texts;
        QList<StickerLayer> stickers;
        EditorSelection selection;
    };
    Records records() const;
    QHash<QUuid, QRectF> areas(const CompositionLayout& layout) const;

    LayerScene& m_scene;
    QHash<const CanvasElement*, QUuid> m_ids; // the main figure has the null id
    Records m_lastRecords;
    QHash<QUuid, QRectF> m_lastAreas;
    std::map<QUuid, std::unique_ptr<CanvasElement>> m_loupes, m_arrows, m_shapes, m_figures, m_texts,
        m_stickers;
    std::unique_ptr<CanvasElement> m_mainFigure;
    std::unique_ptr<CanvasElement> m_mainRig;
    QList<CanvasElement*> m_order;
    QList<CanvasElement*> m_newLoupes;
};

} // namespace glimplet
