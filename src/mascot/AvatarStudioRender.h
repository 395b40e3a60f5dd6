#pragma once

#include "mascot/TuvoMascotStyle.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

namespace glimplet {

// The 3D look of a figure whose style asks for it: a 640 × 960 studio image, cached by the few style fields
// that change it, or a short notice when no image can be made.
struct AvatarStudioRender {
    TuvoMascotStyle style;
    QString reaction;

    // Makes the 640 × 960 image of a style and reaction; a null image when it cannot.
    using Renderer = std::function<QImage(const TuvoMascotStyle&, const QString& reaction)>;

    // Renders with `renderer` from now on; an empty one puts back the built-in ray caster.
    static void setRenderer(Renderer renderer);
    // Makes every render fail, as on a machine that cannot render.
    static void setUnavailable();

    // skin tone-build-chest-width-outfit look-pose-reaction, e.g.
    // "warm-balanced-balanced-1.0-overshirt-freeArms-Happy".
    static QString renderKey(const TuvoMascotStyle& style, const QString& reaction);
    // The cached image, else a new render (cached when it succeeds); nothing when it cannot be made.
    static std::optional<QImage> renderStudioImage(const TuvoMascotStyle& style, const QString& reaction);
    static void clearCache();

    // The image fitted into `frame`, or "3D preview unavailable" with a warning symbol.
    void paint(QPainter& painter, const QRectF& frame) const;
};

} // namespace glimplet
