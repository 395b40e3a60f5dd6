#pragma once

#include <QByteArray>
#include <QImage>
#include <functional>

class QPainter;

namespace glimplet {

// The rasters the composition computes (blurred backdrop image, blurred shadow, adjusted screenshot), each
// kept with a description of its inputs and remade only when those change. One cache per drawing
// surface: the canvas keeps its own; an export uses a fresh one.
class CompositionCache {
public:
    struct Slot {
        QByteArray key;
        QImage image;
    };

    Slot backdrop;
    Slot shadow;
    Slot screenshot;

    // The slot's image for `key`, made by `make` when the slot holds another key.
    const QImage& lookup(Slot& slot, const QByteArray& key, const std::function<QImage()>& make);

    // How many images have been made since the cache was created.
    int computations() const { return m_computations; }

private:
    int m_computations = 0;
};

// Device pixels per logical unit of `painter`, high-density screens included.
double deviceScale(const QPainter& painter);

} // namespace glimplet
