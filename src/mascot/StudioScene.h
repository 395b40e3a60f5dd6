#pragma once

#include "mascot/TuvoMascotStyle.h"

#include <QColor>
#include <QString>
#include <QVector3D>
#include <vector>

namespace glimplet {

// One material of the studio figure: a diffuse colour with a roughness.
struct StudioMaterial {
    QColor color;
    double roughness = 0.7;
};

StudioMaterial makeStudioMaterial(const QColor& color, double roughness);

// One solid of the studio figure. An ellipsoid is a unit sphere scaled by `scale`, turned by `rotationZ`
// radians about z and moved to `position`; a capsule is every point within `radius` of the segment from
// `start` to `end`. Scene units: x to the viewer's right, y up, z toward the camera.
struct StudioNode {
    enum class Shape { ellipsoid, capsule };
    QString name;
    Shape shape = Shape::ellipsoid;
    QVector3D position;
    QVector3D scale { 1, 1, 1 };
    double rotationZ = 0;
    QVector3D start;
    QVector3D end;
    double radius = 0;
    StudioMaterial material;
};

// The figure with its orthographic camera and two lights.
struct StudioScene {
    std::vector<StudioNode> nodes;
    QVector3D cameraPosition { 0, 0.25, 7 };
    double orthographicScale = 2.55; // half the view's height in scene units
    QVector3D omniLightPosition { -3, 5, 5 };
    double omniIntensity = 1.05;
    double ambientIntensity = 0.45;
};

StudioScene makeStudioScene(const TuvoMascotStyle& style, const QString& reaction);

// Casts one ray per sample (2 × 2 per pixel) through the scene into a transparent image of `size`.
QImage renderStudioScene(const StudioScene& scene, QSize size);

} // namespace glimplet
