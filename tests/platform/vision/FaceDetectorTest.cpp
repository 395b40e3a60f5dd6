#include "platform/vision/CascadeFaceDetector.h"
#include "support/DrawnFace.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace glimplet;

namespace {

// The detected box in pixels with the origin at the top left.
QRectF pixelBox(const DetectedFace& face, QSize size)
{
    const QRectF& box = face.boundingBox;
    return QRectF(box.x() * size.width(), (1.0 - box.bottom()) * size.height(), box.width() * size.width(),
        box.height() * size.height());
}

QImage page(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(246, 246, 248));
    return image;
}

} // namespace

TEST(CascadeFaceDetector, findsFacesWhereTheyAreDrawnAtScreenSizes)
{
    // A chat avatar, a profile picture and a video tile, each at its own place on a page.
    const QList<QRectF> squares = { { 40, 300, 64, 64 }, { 520, 40, 160, 160 }, { 200, 120, 300, 300 } };
    const QSize size(800, 460);
    for (const QRectF& square : squares) {
        SCOPED_TRACE(square.width());
        QImage image = page(size);
        QPainter painter(&image);
        drawFace(painter, square);
        painter.end();

        const FaceDetectionResult result = CascadeFaceDetector::detectNow(image);
        ASSERT_TRUE(result.has_value());
        ASSERT_EQ(result->size(), 1);
        const QRectF found = pixelBox(result->front(), size);
        const QRectF face = drawnFaceBox(square);
        EXPECT_TRUE(face.contains(found.center()));
        EXPECT_GT(found.width(), face.width() * 0.6);
        EXPECT_LT(found.width(), face.width() * 1.8);
    }
}

TEST(CascadeFaceDetector, ordersFacesFromTheTopAndReportsBoxesWithTheOriginAtTheBottomLeft)
{
    const QSize size(600, 400);
    QImage image = page(size);
    QPainter painter(&image);
    drawFace(painter, QRectF(380, 20, 160, 160)); // high up on the right
    drawFace(painter, QRectF(40, 220, 160, 160)); // low on the left
    painter.end();

    const FaceDetectionResult result = CascadeFaceDetector::detectNow(image);
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->size(), 2);
    // The upper face comes first, and with y upward its box lies in the upper half of the unit square.
    EXPECT_GT(result->at(0).boundingBox.x(), 0.5);
    EXPECT_GT(result->at(0).boundingBox.y(), 0.5);
    EXPECT_LT(result->at(1).boundingBox.x(), 0.5);
    EXPECT_LT(result->at(1).boundingBox.bottom(), 0.5);
    for (const DetectedFace& face : *result)
        EXPECT_TRUE(QRectF(0, 0, 1, 1).contains(face.boundingBox));
}

TEST(CascadeFaceDetector, findsNoFaceInTextPanelsOrAFeaturelessHead)
{
    QImage text = page(QSize(900, 500));
    QPainter painter(&text);
    QFont font(QStringLiteral("DejaVu Sans"));
    for (int line = 0; line < 16; ++line) {
        font.setPixelSize(12 + line % 5 * 4);
        font.setBold(line % 3 == 0);
        painter.setFont(font);
        painter.drawText(QPoint(20, 30 + line * 29),
            QStringLiteral("Quarterly report %1 — oo OO 88 @@ ¶ 0x%2").arg(line).arg(line * 7919, 0, 16));
    }
    painter.end();

    QImage head = page(QSize(400, 400));
    painter.begin(&head);
    drawFace(painter, QRectF(60, 60, 280, 280), false);
    painter.end();

    for (const QImage& image : { text, head }) {
        const FaceDetectionResult result = CascadeFaceDetector::detectNow(image);
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->isEmpty()) << result->size();
    }
}

// Each detection runs two of its passes on a shared pair of threads: several detections at once each find
// what one finds alone.
TEST(CascadeFaceDetector, detectionsAtOnceFindWhatOneFindsAlone)
{
    QImage image = page(QSize(600, 400));
    QPainter painter(&image);
    drawFace(painter, QRectF(380, 20, 160, 160));
    drawFace(painter, QRectF(40, 220, 120, 120));
    painter.end();
    const FaceDetectionResult alone = CascadeFaceDetector::detectNow(image);
    ASSERT_TRUE(alone.has_value());
    ASSERT_EQ(alone->size(), 2);

    std::vector<FaceDetectionResult> atOnce(4);
    std::vector<std::thread> detections;
    for (FaceDetectionResult& result : atOnce)
        detections.emplace_back([&] { result = CascadeFaceDetector::detectNow(image); });
    for (std::thread& detection : detections)
        detection.join();
    for (const FaceDetectionResult& result : atOnce) {
        ASSERT_TRUE(result.has_value());
        ASSERT_EQ(result->size(), alone->size());
        for (qsizetype i = 0; i < result->size(); ++i)
            EXPECT_EQ(result->at(i).boundingBox, alone->at(i).boundingBox);
    }
}

TEST(CascadeFaceDetector, aNullImageIsAnError)
{
    EXPECT_FALSE(CascadeFaceDetector::detectNow(QImage()).has_value());
}
