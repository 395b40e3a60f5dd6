/*
 * Keeps one view per annotation layer of the scene's document and rebuilds the bottom-to-top
 * element list on each sync, reusing existing views by layer id. sync walks the layer lists in
 * stacking order and moves each surviving view into a fresh map, so the views of removed layers
 * are destroyed when the old map is replaced. It also refills m_ids and drops blur fills whose
 * shape is gone. syncChanges runs sync, then compares the layer lists, the selection and every
 * view's painted bounds with the snapshot from its previous call to build a repaint region. Loupe
 * views created by a sync collect in m_newLoupes until takeNewLoupes hands them out.
 */
#include "editor/canvas/layers/CanvasLayers.h"

#include "editor/canvas/layers/ArrowLayerView.h"
#include "editor/canvas/layers/FigureView.h"
#include "editor/canvas/layers/LoupeLayerView.h"
#include "editor/canvas/layers/ShapeLayerView.h"
#include "editor/canvas/layers/StickerLayerView.h"
#include "editor/canvas/layers/TextAnnotationView.h"
#include "editor/model/EditorDocument.h"

#include <QSet>

namespace glimplet {

namespace {

// The main figure's rig view among the areas kept by layer id (the figure itself has the null id).
const QUuid mainRigKey(QStringLiteral("{6f1d0d52-3c1e-4f0e-9a51-8e1f6f3b2a01}"));

} // namespace

CanvasLayers::CanvasLayers(LayerScene& scene)
    : m_scene(scene)
    , m_mainFigure(std::make_unique<FigureView>(scene, std::nullopt, FigureView::Drawn::figure))
    , m_mainRig(std::make_unique<FigureView>(scene, std::nullopt, FigureView::Drawn::rig))
{
    // The first sync creates every view, so the appeared list would hold the loupes anyway; it is
    // rebuilt here from m_order so it holds exactly the loupe views in stacking order.
    sync();
    m_newLoupes.clear(); // loupes of the document as it opens are kept inside at their first layout
    for (CanvasElement* element : m_order) {
        if (dynamic_cast<LoupeLayerView*>(element))
            m_newLoupes.append(element);
    }
}

CanvasLayers::~CanvasLayers() = default;

template <typename View, typename Layer>
void CanvasLayers::syncList(const QList<Layer>& layers,
    std::map<QUuid, std::unique_ptr<CanvasElement>>& views, QList<CanvasElement*>& order,
    QList<CanvasElement*>* appeared)
{
    // Found views are moved out of `views` into `kept`, so whatever is left in `views` when it is
    // replaced at the end belongs to a removed layer and is destroyed there.
    std::map<QUuid, std::unique_ptr<CanvasElement>> kept;
    for (const Layer& layer : layers) {
        std::unique_ptr<CanvasElement> view;
        if (const auto found = views.find(layer.id); found != views.end())
            view = std::move(found->second);
        if (!view) {
            // Only a view built here is new to this sync; it is reported only when the caller
            // passes `appeared`, which only the loupe list does.
            view = std::make_unique<View>(m_scene, layer.id);
            if (appeared)
                appeared->append(view.get());
        }
        // Views are appended in list order, so a later layer of a list sits above an earlier one.
        order.append(view.get());
        m_ids.insert(view.get(), layer.id);
        kept.emplace(layer.id, std::move(view));
    }
    views = std::move(kept);
}

void CanvasLayers::sync()
{
    const EditorDocument& document = m_scene.document();
    QList<CanvasElement*> order;
    // m_ids is rebuilt from scratch so it only maps views that exist after this sync.
    m_ids.clear();
    m_ids.insert(m_mainFigure.get(), QUuid());
    syncList<LoupeLayerView>(document.loupes(), m_loupes, order, &m_newLoupes);
    syncList<ArrowLayerView>(document.arrows(), m_arrows, order);
    syncList<ShapeLayerView>(document.shapes(), m_shapes, order);
    if (document.puppetVisible())
        order.append(m_mainFigure.get());
    // Additional figures use the same reuse-by-id scheme as syncList, but their views are built by
    // hand because FigureView takes its own constructor arguments.
    std::map<QUuid, std::unique_ptr<CanvasElement>> figures;
    for (const AdditionalPuppetLayer& figure : document.additionalPuppets()) {
        std::unique_ptr<CanvasElement> view;
        if (const auto found = m_figures.find(figure.id); found != m_figures.end())
            view = std::move(found->second);
        if (!view)
            view = std::make_unique<FigureView>(m_scene, figure.id);
        order.append(view.get());
        m_ids.insert(view.get(), figure.id);
        figures.emplace(figure.id, std::move(view));
    }
    m_figures = std::move(figures);
    syncList<TextAnnotationView>(document.textLayers(), m_texts, order);
    syncList<StickerLayerView>(document.stickers(), m_stickers, order);
    if (document.puppetVisible()) {
        // The main rig goes after the stickers, so its guides and handles are drawn above every
        // layer; its fixed key keeps its area apart from the figure's null id in areas().
        order.append(m_mainRig.get());
        m_ids.insert(m_mainRig.get(), mainRigKey);
    }
    m_order = order;
    // A removed loupe's view is gone; drop it from the appeared ones too.
    m_newLoupes.removeIf([&](CanvasElement* element) { return !m_order.contains(element); });
    // Blur fills are keyed by shape id; an entry whose shape no longer has a view is erased.
    for (auto it = m_scene.blurFills.begin(); it != m_scene.blurFills.end();) {
        if (m_shapes.count(it.key()))
            ++it;
        else
            it = m_scene.blurFills.erase(it);
    }
}

QList<CanvasElement*> CanvasLayers::takeNewLoupes()
{
    return std::exchange(m_newLoupes, {});
}

// A snapshot of the document's lists and selection, compared with the next call's snapshot in
// syncChanges.
CanvasLayers::Records CanvasLayers::records() const
{
    const EditorDocument& d = m_scene.document();
    return { d.loupes(), d.arrows(), d.shapes(), d.additionalPuppets(), d.textLayers(), d.stickers(),
        d.selection() };
}

QHash<QUuid, QRectF> CanvasLayers::areas(const CompositionLayout& layout) const
{
    QHash<QUuid, QRectF> found;
    // A hidden main figure and rig are not in m_order, so they get no area here.
    for (const CanvasElement* element : m_order)
        found.insert(m_ids.value(element), element->bounds(layout));
    return found;
}

namespace {

// The ids of layers added, removed or changed between two lists.
template <typename Layer>
void addChanged(const QList<Layer>& before, const QList<Layer>& after, QSet<QUuid>& changed)
{
    // Lists that share the same implicitly shared data are equal, so the comparison is skipped.
    if (before.isSharedWith(after))
        return;
    QHash<QUuid, const Layer*> old;
    for (const Layer& layer : before)
        old.insert(layer.id, &layer);
    for (const Layer& layer : after) {
        // take removes each matched id, so the ids left in `old` after this loop are those of
        // removed layers.
        const Layer* was = old.take(layer.id);
        if (!was || !(*was == layer))
            changed.insert(layer.id);
    }
    for (auto it = old.cbegin(); it != old.cend(); ++it)
        changed.insert(it.key());
}

} // namespace

std::optional<QRegion> CanvasLayers::syncChanges(const CompositionLayout& layout)
{
    sync();
    Records now = records();
    QHash<QUuid, QRectF> nowAreas = areas(layout);
    QSet<QUuid> changed;
    addChanged(m_lastRecords.loupes, now.loupes, changed);
    addChanged(m_lastRecords.arrows, now.arrows, changed);
    addChanged(m_lastRecords.shapes, now.shapes, changed);
    addChanged(m_lastRecords.figures, now.figures, changed);
    addChanged(m_lastRecords.texts, now.texts, changed);
    addChanged(m_lastRecords.stickers, now.stickers, changed);
    if (!(m_lastRecords.selection == now.selection)) {
        // A changed selection marks both the item that lost it and the one that gained it; the
        // puppet selection maps to the main figure's null id.
        for (const EditorSelection& selection : { m_lastRecords.selection, now.selection }) {
            if (selection.kind() == EditorSelection::Kind::puppet)
                changed.insert(QUuid());
            else if (selection.id())
                changed.insert(*selection.id());
        }
    }
    for (auto it = nowAreas.cbegin(); it != nowAreas.cend(); ++it) {
        // A new id has no last area, so value() yields a null rect, which differs from any real
        // bounds.
        if (m_lastAreas.value(it.key()) != it.value())
            changed.insert(it.key());
    }
    // An empty region means nothing to repaint; a reset optional means the whole canvas must be
    // repainted.
    std::optional<QRegion> dirty = QRegion();
    for (const QUuid& id : changed) {
        const QRectF before = m_lastAreas.value(id);
        const QRectF after = nowAreas.value(id);
        // An id is known when it has an area in at least one snapshot and none of its present
        // areas is empty. For example, a selected crop is in neither map and is simply skipped,
        // while a layer whose bounds are empty resets the region.
        const bool known = (m_lastAreas.contains(id) || nowAreas.contains(id))
            && (!m_lastAreas.contains(id) || !before.isEmpty())
            && (!nowAreas.contains(id) || !after.isEmpty());
        if (!known) {
            // A selection of something that is no layer view (the screenshot, the crop) needs no repaint
            // of its own; a layer that paints nowhere known does.
            if (m_lastAreas.contains(id) || nowAreas.contains(id))
                dirty.reset();
            continue;
        }
        if (dirty)
            *dirty += before.toAlignedRect().adjusted(-1, -1, 1, 1);
        if (dirty)
            *dirty += after.toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    // These become the baseline for the next call.
    m_lastRecords = std::move(now);
    m_lastAreas = std::move(nowAreas);
    return dirty;
}

} // namespace glimplet
