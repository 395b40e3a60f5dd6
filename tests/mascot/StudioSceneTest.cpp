/*
 * Tests the studio scene builder, its renderer and the render cache. makeStudioScene turns a
 * TuvoMascotStyle and a reaction name into a flat list of named nodes, and the tests check node
 * counts, colours, eyebrow angles and arm positions. renderStudioScene rasterises a scene into a
 * transparent image, which is sampled at scene points. AvatarStudioRender wraps rendering in a
 * cache, so the cache test resets its static renderer hook and cache before and after, keeping
 * that shared state from leaking into other tests.
 */
#include "mascot/StudioScene.h"

#include "mascot/AvatarStudioRender.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Node names repeat (three buttons, eight fingers, 28 curls), so the count of one name is the
// quantity the tests compare.
int countNamed(const StudioScene& scene, const char* name)
{
    return int(std::count_if(scene.nodes.begin(), scene.nodes.end(),
        [name](const StudioNode& node) { return node.name == QLatin1String(name); }));
}

// Dereferences the search result directly, so callers pass only names that exist in the scene.
const StudioNode& firstNamed(const StudioScene& scene, const char* name)
{
    return *std::find_if(scene.nodes.begin(), scene.nodes.end(),
        [name](const StudioNode& node) { return node.name == QLatin1String(name); });
}

} // namespace

TEST(StudioScene, NodesByOutfitLookAndReaction)
{
    TuvoMascotStyle style;
    // The default style gives the overshirt outfit: 64 nodes with the torso first, including the
    // button and undershirt nodes that the tee drops.
    const StudioScene overshirt = makeStudioScene(style, "Happy");
    EXPECT_EQ(overshirt.nodes.size(), 64u);
    EXPECT_EQ(overshirt.nodes.front().name, QStringLiteral("torso"));
    EXPECT_EQ(countNamed(overshirt, "button"), 3);
    EXPECT_EQ(countNamed(overshirt, "undershirt"), 1);
    EXPECT_EQ(countNamed(overshirt, "curl"), 28);
    EXPECT_EQ(countNamed(overshirt, "finger"), 8);

    style.studioOutfit = QStringLiteral("tee");
    const StudioScene tee = makeStudioScene(style, "Confused");
    // The tee scene has four fewer nodes than the overshirt, which matches its three buttons and
    // one undershirt. The torso and upper arm share the same cream material.
    EXPECT_EQ(tee.nodes.size(), 60u);
    EXPECT_EQ(countNamed(tee, "button") + countNamed(tee, "undershirt") + countNamed(tee, "hood"), 0);
    const QColor cream = QColor::fromRgbF(0.94, 0.91, 0.84);
    EXPECT_EQ(firstNamed(tee, "torso").material.color, cream);
    EXPECT_EQ(firstNamed(tee, "upper-arm").material.color, cream);

    style.studioOutfit = QStringLiteral("hoodie");
    EXPECT_EQ(countNamed(makeStudioScene(style, "Happy"), "hood"), 1);

    // Eyebrows: left side first.
    const auto brows = [](const StudioScene& scene) {
        // Collects eyebrow angles in scene order, so each expected vector lists the left brow
        // first.
        std::vector<double> angles;
        for (const StudioNode& node : scene.nodes) {
            if (node.name == QLatin1String("eyebrow"))
                angles.push_back(node.rotationZ);
        }
        return angles;
    };
    // The tee scene was built with Confused and the overshirt with Happy, so the brows tilt by
    // ±0.3 against ±0.08.
    EXPECT_EQ(brows(tee), (std::vector<double> { -0.3, 0.3 }));
    EXPECT_EQ(brows(overshirt), (std::vector<double> { -0.08, 0.08 }));

    // The shoulders follow the width, the hands do not.
    TuvoMascotStyle broad;
    broad.bodyBuild = TuvoBodyBuild::broad;
    const StudioScene wide = makeStudioScene(broad, "Happy");
    // Broad build scales the shoulder x by 1.28: -0.59 × 1.28 = -0.7552, while the first palm
    // stays at -1.17.
    EXPECT_NEAR(firstNamed(wide, "upper-arm").start.x(), -0.59 * 1.28, 1e-6);
    EXPECT_NEAR(firstNamed(wide, "palm").position.x(), -1.17, 1e-6);
    broad.pose = TuvoMascotPose::crossedArms;
    // Crossed arms moves the first palm across the centre line to x = 0.35.
    EXPECT_NEAR(firstNamed(makeStudioScene(broad, "Happy"), "palm").position.x(), 0.35, 1e-6);
}

TEST(StudioScene, RendersAShadedFigureOnATransparentBackground)
{
    TuvoMascotStyle style;
    QElapsedTimer timer;
    timer.start();
    // Rendering is timed at the full 640×960 size against a 20 second budget.
    const QImage image = renderStudioScene(makeStudioScene(style, "Happy"), QSize(640, 960));
    const qint64 elapsed = timer.elapsed();
    ASSERT_EQ(image.size(), QSize(640, 960));
    EXPECT_LT(elapsed, 20000);
    for (QPoint corner : { QPoint(0, 0), QPoint(639, 0), QPoint(0, 959), QPoint(639, 959) })
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0);

    // Scene point → pixel: the view is 2 × 2.55 units high, centred on (0, 0.25).
    const double unitsPerPixel = 5.1 / 960;
    // Maps scene units to pixels with unitsPerPixel = 5.1 / 960 ≈ 0.0053. x = 0 lands on column
    // 320, and row = (2.8 − y) / unitsPerPixel, so the cheek at y = 1.1 falls on row 1.7 /
    // 0.0053125 = 320.
    const auto pixel = [&](double x, double y) {
        return image.pixelColor(int(320 + x / unitsPerPixel), int((2.8 - y) / unitsPerPixel));
    };
    // An opaque cheek with red > green > blue is the check for a skin-coloured, shaded face.
    const QColor cheek = pixel(0.3, 1.1);
    EXPECT_EQ(cheek.alpha(), 255);
    EXPECT_GT(cheek.red(), cheek.green());
    EXPECT_GT(cheek.green(), cheek.blue());
    // Cream undershirt in front of the teal shirt, dark beard.
    const QColor undershirt = pixel(0, -0.4);
    EXPECT_GT(undershirt.blue(), 120);
    const QColor shirt = pixel(-0.35, -0.6);
    EXPECT_LT(shirt.red(), shirt.green());
    const QColor beard = pixel(0, 0.7);
    EXPECT_LT(beard.value(), 40);
    // Lit from the upper left: the left cheek is brighter than the right one.
    EXPECT_GT(pixel(-0.3, 1.1).lightness(), pixel(0.3, 1.1).lightness());
}

TEST(StudioScene, TheStudioRenderIsBuiltInAndCached)
{
    // An empty renderer selects the built-in one, and the cleared cache forces the first call to
    // actually render.
    AvatarStudioRender::setRenderer({});
    AvatarStudioRender::clearCache();
    TuvoMascotStyle style;
    style.uses3D = true;
    const auto first = AvatarStudioRender::renderStudioImage(style, "Happy");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), QSize(640, 960));
    QElapsedTimer timer;
    timer.start();
    // The outfit is not part of the render key, so this second call must come from the cache: it
    // returns in under 50 ms with an identical image.
    style.outfit = QStringLiteral("knit");
    const auto again = AvatarStudioRender::renderStudioImage(style, "Happy");
    EXPECT_LT(timer.elapsed(), 50);
    EXPECT_EQ(*again, *first);
    AvatarStudioRender::clearCache();
}

} // namespace glimplet
