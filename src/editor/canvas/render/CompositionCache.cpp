/*
 * Keeps one computed raster per slot and remakes it when the key differs. It also measures a
 * painter's device scale.
 */
#include "editor/canvas/render/CompositionCache.h"

#include <QPainter>
#include <cmath>

namespace glimplet {

const QImage& CompositionCache::lookup(Slot& slot, const QByteArray& key, const std::function<QImage()>& make)
{
    // A null image also triggers a remake, so an untouched slot or a failed make is tried again.
    if (slot.key != key || slot.image.isNull()) {
        slot.image = make();
        slot.key = key;
        ++m_computations;
    }
    return slot.image;
}

double deviceScale(const QPainter& painter)
{
    // The device transform already holds the device's pixel ratio.
    const QTransform transform = painter.deviceTransform();
    // The x unit vector's length is unaffected by rotation; a 2× scale gives 2.
    return std::hypot(transform.m11(), transform.m12());
}

} // namespace glimplet
