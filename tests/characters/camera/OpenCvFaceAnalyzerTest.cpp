#include "characters/camera/OpenCvFaceAnalyzer.h"

#include "support/DrawnFace.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// A camera-sized frame with a drawn head and shoulders in the middle.
QImage frameWithFace(const QRect& square, bool features = true)
{
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(QColor(170, 185, 200));
    QPainter painter(&frame);
    drawFace(painter, square, features);
    return frame;
}

TEST(OpenCvFaceAnalyzer, findsNoFaceInABlankFrame)
{
    OpenCvFaceAnalyzer analyzer;
    QImage blank(640, 480, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(analyzer.observe(blank), CharacterFrameObservation {});
    EXPECT_EQ(analyzer.observe(frameWithFace(QRect(220, 120, 240, 240), false)).faceCount, 0)
        << "a head without eyes, nose or mouth is no face";
}

TEST(OpenCvFaceAnalyzer, reportsAStraightFaceWithItsBoxFromTheBottomLeft)
{
    OpenCvFaceAnalyzer analyzer;
    const QRect square(200, 40, 240, 240);
    const CharacterFrameObservation seen = analyzer.observe(frameWithFace(square));
    ASSERT_EQ(seen.faceCount, 1);
    ASSERT_TRUE(seen.bounds);
    ASSERT_TRUE(seen.yaw);
    EXPECT_LT(std::abs(*seen.yaw), 0.16);
    // The drawn face sits in the upper half of the frame, so with y upward its box lies above the middle.
    const QRectF face = drawnFaceBox(square);
    const QPointF expectedCentre(face.center().x() / 640.0, 1.0 - face.center().y() / 480.0);
    EXPECT_NEAR(seen.bounds->center().x(), expectedCentre.x(), 0.06);
    EXPECT_NEAR(seen.bounds->center().y(), expectedCentre.y(), 0.08);
    EXPECT_GT(seen.bounds->center().y(), 0.5);
}

TEST(OpenCvFaceAnalyzer, missingCascadesFindNoFaceInsteadOfFailing)
{
    QTemporaryDir empty;
    OpenCvFaceAnalyzer analyzer(empty.path());
    EXPECT_EQ(analyzer.observe(frameWithFace(QRect(200, 40, 240, 240))), CharacterFrameObservation {});
}

} // namespace
} // namespace glimplet
