/*
 * Builds a 3D figure from a mascot style as a flat list of ellipsoid and capsule nodes, and
 * renders such a scene by casting parallel rays along −z from an orthographic camera.
 * makeStudioScene sizes the torso and arms from build, width and chest depth. It places the face
 * and hair at fixed spots and sets each arm's palm, fingers and thumb from the pose.
 * renderStudioScene first records each node's on-screen bounds and linear colour. It then shades
 * rows in parallel, taking four samples per pixel and keeping the nearest hit. Each hit is lit by
 * ambient plus one point light's diffuse term and averaged in linear light, then written as
 * premultiplied colour with coverage as alpha.
 */
#include "mascot/StudioScene.h"
#include "mascot/MascotColours.h"

#include <QImage>
#include <QRectF>
#include <QtConcurrent>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace glimplet {

namespace {

using mascotcolours::rgb;

// The factor multiplies the body width used for the torso, shoulders and upper arms; an unset
// build is treated as balanced.
double studioBuildFactor(std::optional<TuvoBodyBuild> build)
{
    if (!build)
        return 1.0;
    switch (*build) {
    case TuvoBodyBuild::slim:
        return 0.82;
    case TuvoBodyBuild::balanced:
        return 1.0;
    case TuvoBodyBuild::curvy:
        return 1.17;
    case TuvoBodyBuild::broad:
        return 1.28;
    case TuvoBodyBuild::athletic:
        return 1.1;
    }
    return 1.0;
}

// The torso's z semi-axis, which also sets how far forward the undershirt and buttons sit; unset
// means balanced.
double chestDepth(std::optional<TuvoChestProfile> chest)
{
    if (!chest)
        return 0.37;
    switch (*chest) {
    case TuvoChestProfile::subtle:
        return 0.3;
    case TuvoChestProfile::balanced:
        return 0.37;
    case TuvoChestProfile::full:
        return 0.47;
    }
    return 0.37;
}

// The palm's place for one side (s = −1 or +1) in a pose.
QVector3D handPoint(std::optional<TuvoMascotPose> pose, int side)
{
    // Poses with no case of their own, and an unset pose, fall through to a resting hand at x =
    // ±1.17, just below the shoulder. Pointing right raises the right palm out to x = 1.32 and
    // tucks the left in front; pointing left mirrors this.
    const bool left = side < 0;
    switch (pose.value_or(TuvoMascotPose::freeArms)) {
    case TuvoMascotPose::pointRight:
        return left ? QVector3D(-0.55f, -0.8f, 0.4f) : QVector3D(1.32f, 0.35f, 0.2f);
    case TuvoMascotPose::pointLeft:
        return left ? QVector3D(-1.32f, 0.35f, 0.2f) : QVector3D(0.55f, -0.8f, 0.4f);
    case TuvoMascotPose::shrug:
        return QVector3D(1.17f * side, 0.4f, 0.28f);
    case TuvoMascotPose::thinking:
        return left ? QVector3D(-0.5f, -0.65f, 0.4f) : QVector3D(0.17f, 0.76f, 0.55f);
    case TuvoMascotPose::celebrate:
        return QVector3D(1.1f * side, 0.95f, 0.15f);
    case TuvoMascotPose::crossedArms:
        return left ? QVector3D(0.35f, -0.3f, 0.62f) : QVector3D(-0.35f, -0.3f, 0.62f);
    case TuvoMascotPose::freeArms:
    case TuvoMascotPose::thumbsUp:
    case TuvoMascotPose::presenting:
        break;
    }
    return QVector3D(1.17f * side, -0.1f, 0.28f);
}

// The scale holds the semi-axes, because intersect treats the node as a unit sphere stretched by
// scale and turned by rotationZ about z.
StudioNode ellipsoid(const QString& name, QVector3D position, QVector3D scale, const StudioMaterial& material)
{
    StudioNode node;
    node.name = name;
    node.position = position;
    node.scale = scale;
    node.material = material;
    return node;
}

// The midpoint goes into position, while footprint and intersect read only start, end and radius
// for capsules.
StudioNode capsule(
    const QString& name, QVector3D start, QVector3D end, double radius, const StudioMaterial& material)
{
    StudioNode node;
    node.name = name;
    node.shape = StudioNode::Shape::capsule;
    node.start = start;
    node.end = end;
    node.position = (start + end) / 2;
    node.radius = radius;
    node.material = material;
    return node;
}

// --- Ray casting -------------------------------------------------------------------------------------

struct Hit {
    double t = 0;
    QVector3D normal;
};

// A ray from `origin` along −z.
std::optional<Hit> intersect(const StudioNode& node, const QVector3D& origin)
{
    // For the ellipsoid, the ray is mapped into the space where the shape is a unit sphere. The
    // mapping is linear, so the t solved there is also the distance along the world ray.
    const QVector3D direction(0, 0, -1);
    if (node.shape == StudioNode::Shape::ellipsoid) {
        const double c = std::cos(node.rotationZ);
        const double s = std::sin(node.rotationZ);
        const auto toLocal = [&](QVector3D v) {
            // Undo the turn, then the scale.
            const QVector3D turned(float(c * v.x() + s * v.y()), float(-s * v.x() + c * v.y()), v.z());
            return QVector3D(
                turned.x() / node.scale.x(), turned.y() / node.scale.y(), turned.z() / node.scale.z());
        };
        const QVector3D o = toLocal(origin - node.position);
        const QVector3D d = toLocal(direction);
        const double a = QVector3D::dotProduct(d, d);
        const double b = QVector3D::dotProduct(o, d);
        const double k = QVector3D::dotProduct(o, o) - 1;
        // This is the reduced quadratic a·t² + 2b·t + k = 0, and a negative discriminant is a
        // miss. The nearer root is taken, so a ray starting inside or past the shape, with that
        // root below zero, also misses.
        const double h = b * b - a * k;
        if (h < 0)
            return std::nullopt;
        const double t = (-b - std::sqrt(h)) / a;
        if (t < 0)
            return std::nullopt;
        const QVector3D local = o + float(t) * d;
        // The normal of a scaled sphere: divide by the scale again, then turn back.
        const QVector3D n(local.x() / node.scale.x(), local.y() / node.scale.y(), local.z() / node.scale.z());
        const QVector3D world(float(c * n.x() - s * n.y()), float(s * n.x() + c * n.y()), n.z());
        return Hit { t, world.normalized() };
    }

    // For the capsule, the infinite cylinder around the segment is solved first. A near-zero a
    // means the axis points along the ray, and then only the end caps can be hit.
    const QVector3D ba = node.end - node.start;
    const QVector3D oa = origin - node.start;
    const double r = node.radius;
    const double baba = QVector3D::dotProduct(ba, ba);
    const double bard = QVector3D::dotProduct(ba, direction);
    const double baoa = QVector3D::dotProduct(ba, oa);
    const double rdoa = QVector3D::dotProduct(direction, oa);
    const double oaoa = QVector3D::dotProduct(oa, oa);
    std::optional<double> hitT;
    const double a = baba - bard * bard;
    if (a > 1e-12) {
        const double b = baba * rdoa - baoa * bard;
        const double c = baba * oaoa - baoa * baoa - r * r * baba;
        const double h = b * b - a * c;
        if (h >= 0) {
            const double t = (-b - std::sqrt(h)) / a;
            const double y = baoa + t * bard;
            // A body hit counts only when its projection onto the axis falls strictly between
            // start and end; otherwise the caps decide.
            if (y > 0 && y < baba)
                hitT = t;
        }
    }
    if (!hitT) {
        // The caps: the nearer of the two end spheres.
        for (const QVector3D& centre : { node.start, node.end }) {
            const QVector3D oc = origin - centre;
            const double b = QVector3D::dotProduct(direction, oc);
            const double c = QVector3D::dotProduct(oc, oc) - r * r;
            const double h = b * b - c;
            if (h > 0) {
                const double t = -b - std::sqrt(h);
                if (t >= 0 && (!hitT || t < *hitT))
                    hitT = t;
            }
        }
    }
    // A zero-length capsule is reported as no hit even when one of its end spheres was struck.
    if (!hitT || baba <= 0)
        return std::nullopt;
    const QVector3D point = origin + float(*hitT) * direction;
    const QVector3D pa = point - node.start;
    // The normal points from the nearest point on the axis to the hit, divided by the radius and
    // then normalised.
    const double along = std::clamp(double(QVector3D::dotProduct(pa, ba)) / baba, 0.0, 1.0);
    return Hit { *hitT, ((pa - float(along) * ba) / float(r)).normalized() };
}

// The node's extent seen from the camera (x, y), generously.
QRectF footprint(const StudioNode& node)
{
    // The largest semi-axis bounds the shape's x–y extent under any turn about z, so one square
    // covers it. For scale (0.48, 0.62, 0.4) the square is 1.24 wide.
    if (node.shape == StudioNode::Shape::ellipsoid) {
        const double reach = std::max({ node.scale.x(), node.scale.y(), node.scale.z() });
        return QRectF(node.position.x() - reach, node.position.y() - reach, 2 * reach, 2 * reach);
    }
    const double left = std::min(node.start.x(), node.end.x()) - node.radius;
    const double top = std::min(node.start.y(), node.end.y()) - node.radius;
    const double right = std::max(node.start.x(), node.end.x()) + node.radius;
    const double bottom = std::max(node.start.y(), node.end.y()) + node.radius;
    return QRectF(left, top, right - left, bottom - top);
}

double toLinear(double value)
{
    // This decodes an sRGB component to linear light so that lighting and averaging work on linear
    // values.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double toEncoded(double value)
{
    // Lit values can exceed 1, so they are clamped before sRGB encoding.
    value = std::clamp(value, 0.0, 1.0);
    return value <= 0.0031308 ? value * 12.92 : 1.055 * std::pow(value, 1 / 2.4) - 0.055;
}

} // namespace

StudioMaterial makeStudioMaterial(const QColor& color, double roughness)
{
    return { color, roughness };
}

StudioScene makeStudioScene(const TuvoMascotStyle& style, const QString& reaction)
{
    StudioScene scene;
    auto& nodes = scene.nodes;
    const StudioMaterial skin
        = makeStudioMaterial(skinToneColor(style.skinTone.value_or(TuvoSkinTone::warm)), 0.7);
    const StudioMaterial dark = makeStudioMaterial(rgb(0.045, 0.035, 0.03), 0.7);
    const StudioMaterial cream = makeStudioMaterial(rgb(0.94, 0.91, 0.84), 0.7);
    // Any outfit other than "tee" or "hoodie", including an unset one, gets the dark-teal
    // overshirt material.
    const QString look = style.studioOutfit.value_or(QStringLiteral("overshirt"));
    const StudioMaterial outfit = look == QLatin1String("tee") ? cream
        : look == QLatin1String("hoodie")                      ? makeStudioMaterial(rgb(0.0, 0.48, 1.0), 0.7)
                                          : makeStudioMaterial(rgb(0.045, 0.28, 0.32), 0.7);
    const StudioMaterial white = makeStudioMaterial(Qt::white, 0.7);
    // With a broad build (1.28) and a clamped width of 1, the torso's x semi-axis is 0.69 × 1.28 ≈
    // 0.88.
    const float width = float(studioBuildFactor(style.bodyBuild) * style.clampedBodyWidth());
    const float depth = float(chestDepth(style.chestProfile));

    nodes.push_back(ellipsoid("torso", { 0, -0.45f, 0 }, { 0.69f * width, 0.91f, depth }, outfit));
    if (look == QLatin1String("overshirt")) {
        // The undershirt centres at 0.8 of the chest depth and the buttons at the full depth, so
        // both stand out from the torso's front.
        nodes.push_back(ellipsoid("undershirt", { 0, -0.4f, 0.8f * depth }, { 0.23f, 0.72f, 0.12f }, cream));
        for (float y : { -0.05f, -0.38f, -0.71f })
            nodes.push_back(ellipsoid("button", { 0.28f, y, depth }, { 0.035f, 0.035f, 0.02f }, dark));
    } else if (look == QLatin1String("hoodie")) {
        nodes.push_back(ellipsoid("hood", { 0, 0.31f, -0.06f }, { 0.47f, 0.28f, 0.37f }, outfit));
    }
    nodes.push_back(ellipsoid("neck", { 0, 0.47f, 0 }, { 0.22f, 0.46f, 0.22f }, skin));
    nodes.push_back(ellipsoid("head", { 0, 1.17f, 0.04f }, { 0.48f, 0.62f, 0.4f }, skin));

    // The reaction is matched case-insensitively on the substring "confus". Confused brows tilt
    // 0.3 radians instead of 0.08, with the sign of the side mirroring the tilt.
    const bool confused = reaction.toLower().contains(QLatin1String("confus"));
    for (int side : { -1, 1 }) {
        const float s = float(side);
        nodes.push_back(ellipsoid("ear", { 0.46f * s, 1.13f, 0.02f }, { 0.105f, 0.16f, 0.095f }, skin));
        nodes.push_back(ellipsoid("eye-white", { 0.19f * s, 1.24f, 0.39f }, { 0.12f, 0.14f, 0.045f }, white));
        nodes.push_back(ellipsoid("iris", { 0.19f * s, 1.24f, 0.433f }, { 0.064f, 0.085f, 0.02f }, dark));
        nodes.push_back(
            ellipsoid("eye-light", { 0.19f * s - 0.02f, 1.27f, 0.452f }, { 0.018f, 0.02f, 0.009f }, white));
        StudioNode brow = ellipsoid("eyebrow", { 0.19f * s, 1.43f, 0.35f }, { 0.14f, 0.035f, 0.045f }, dark);
        brow.rotationZ = s * (confused ? 0.3 : 0.08);
        nodes.push_back(brow);
    }
    nodes.push_back(ellipsoid("nose", { 0, 1.08f, 0.42f }, { 0.105f, 0.115f, 0.12f }, skin));
    nodes.push_back(ellipsoid("beard", { 0, 0.84f, 0.24f }, { 0.33f, 0.23f, 0.2f }, dark));
    nodes.push_back(ellipsoid("mouth", { 0, 0.94f, 0.437f }, { 0.16f, 0.045f, 0.025f }, cream));
    // The hair is 4 rows of 7 curls, 28 in all, stepping up 0.08 per row; odd rows sit 0.08
    // further forward in z.
    for (int k = 0; k <= 3; ++k) {
        for (int j = -3; j <= 3; ++j)
            nodes.push_back(ellipsoid(
                "curl", { 0.13f * j, 1.61f + 0.08f * k, 0.08f * (k % 2) }, { 0.115f, 0.11f, 0.22f }, dark));
    }

    for (int side : { -1, 1 }) {
        const float s = float(side);
        const QVector3D shoulder(0.59f * s * width, 0.08f, 0);
        const QVector3D elbow(0.9f * s * width, -0.37f, 0.05f);
        const QVector3D palm = handPoint(style.pose, side);
        nodes.push_back(capsule("upper-arm", shoulder, elbow, 0.16 * width, outfit));
        // The forearm runs from the fixed elbow to the pose's palm, so the pose moves only the
        // lower arm and hand.
        nodes.push_back(capsule("forearm", elbow, palm, 0.105, skin));
        nodes.push_back(ellipsoid("palm", palm, { 0.14f, 0.075f, 0.17f }, skin));
        // The bend count per finger shortens it by 0.025 each, giving tip depths of 0.265, 0.29,
        // 0.265 and 0.24 from i = −2 to 1.
        const int bends[] = { 1, 0, 1, 2 };
        for (int i = -2; i <= 1; ++i) {
            const QVector3D base(palm.x() + 0.062f * i, palm.y(), palm.z() + 0.1f);
            const QVector3D tip(
                palm.x() + 0.062f * i, palm.y() + 0.03f, palm.z() + 0.29f - 0.025f * bends[i + 2]);
            nodes.push_back(capsule("finger", base, tip, 0.027, skin));
        }
        // The thumb sits on the palm's inner side, toward the body's centre line (−s), and angles
        // forward.
        const QVector3D thumbBase(palm.x() - 0.1f * s, palm.y(), palm.z());
        const QVector3D thumbTip(palm.x() - 0.21f * s, palm.y() + 0.02f, palm.z() + 0.12f);
        nodes.push_back(capsule("thumb", thumbBase, thumbTip, 0.04, skin));
    }
    return scene;
}

QImage renderStudioScene(const StudioScene& scene, QSize size)
{
    // An empty size still returns a cleared, transparent image.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size.isEmpty())
        return image;

    // orthographicScale is half the visible height. A scale of 2 on a 400-pixel-high image gives
    // 0.01 units per pixel, and the width uses the same step so pixels stay square.
    const double halfHeight = scene.orthographicScale;
    const double unitsPerPixel = 2 * halfHeight / size.height();
    const double left = scene.cameraPosition.x() - unitsPerPixel * size.width() / 2;
    const double top = scene.cameraPosition.y() + halfHeight;

    struct Prepared {
        const StudioNode* node;
        QRectF bounds;
        double linear[3];
    };
    std::vector<Prepared> prepared;
    for (const StudioNode& node : scene.nodes) {
        const QColor color = node.material.color.toRgb();
        // The stored node pointers point into scene.nodes, which must stay unchanged while rows
        // are shaded.
        prepared.push_back({ &node, footprint(node),
            { toLinear(color.redF()), toLinear(color.greenF()), toLinear(color.blueF()) } });
    }

    const auto shadeRow = [&](int row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < size.width(); ++column) {
            double sum[3] = { 0, 0, 0 };
            int covered = 0;
            for (int sample = 0; sample < 4; ++sample) {
                // Four samples sit on a 2 × 2 grid at quarter offsets (0.25 and 0.75) within the
                // pixel; world y grows upward while rows grow downward.
                const double x = left + (column + 0.25 + 0.5 * (sample % 2)) * unitsPerPixel;
                const double y = top - (row + 0.25 + 0.5 * (sample / 2)) * unitsPerPixel;
                const QVector3D origin(float(x), float(y), scene.cameraPosition.z());
                std::optional<Hit> nearest;
                const Prepared* nearestNode = nullptr;
                for (const Prepared& candidate : prepared) {
                    // The bounds test skips the ray cast for nodes whose footprint misses the
                    // sample.
                    if (!candidate.bounds.contains(x, y))
                        continue;
                    const auto hit = intersect(*candidate.node, origin);
                    if (hit && (!nearest || hit->t < nearest->t)) {
                        nearest = hit;
                        nearestNode = &candidate;
                    }
                }
                // A sample that misses every node adds nothing, which lowers the pixel's coverage.
                if (!nearest)
                    continue;
                const QVector3D point = origin + float(nearest->t) * QVector3D(0, 0, -1);
                const QVector3D toLight = (scene.omniLightPosition - point).normalized();
                const double diffuse = std::max(0.0, double(QVector3D::dotProduct(nearest->normal, toLight)));
                // Light is ambient plus the point light scaled by the cosine between the normal
                // and the direction to the light. It is applied to the linear colour and is not
                // clamped until encoding.
                const double light = scene.ambientIntensity + scene.omniIntensity * diffuse;
                for (int channel = 0; channel < 3; ++channel)
                    sum[channel] += nearestNode->linear[channel] * light;
                ++covered;
            }
            if (covered == 0)
                continue;
            // Three of four samples covered gives alpha 0.75. The colour is averaged over covered
            // samples only, encoded, then multiplied by alpha for the premultiplied format.
            const double alpha = covered / 4.0;
            const auto channel
                = [&](int index) { return int(std::lround(toEncoded(sum[index] / covered) * alpha * 255)); };
            line[column] = qRgba(channel(0), channel(1), channel(2), int(std::lround(alpha * 255)));
        }
    };
    // blockingMap shades the rows on the global thread pool and returns only when all rows are
    // done. Each call writes its own scanline and only reads the shared data.
    QList<int> rows(size.height());
    std::iota(rows.begin(), rows.end(), 0);
    QtConcurrent::blockingMap(rows, shadeRow);
    return image;
}

} // namespace glimplet
