// The detector with its real engines (Tesseract, OpenCV's cascades, the name list and libphonenumber) on a
// screenshot drawn here.
#include "editor/model/redaction/RedactionDetector.h"
#include "support/DrawnFace.h"
#include "support/RunTask.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <gtest/gtest.h>

using namespace glimplet;

namespace {

struct DrawnText {
    QString find; // the part of the line the test looks for
    QRectF box; // where that part was drawn, in pixels
};

struct Fixture {
    QImage image;
    QList<DrawnText> emails, phones, names, plain;
    QRectF face;
};

// A mail window: lines of text on the left, a contact's photo on the right.
Fixture drawMailWindow()
{
    Fixture fixture;
    fixture.image = QImage(1280, 720, QImage::Format_RGB32);
    fixture.image.fill(QColor(250, 250, 252));
    QPainter painter(&fixture.image);
    painter.fillRect(0, 0, 1280, 48, QColor(236, 238, 242));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    const QFontMetricsF metrics(font);
    int baseline = 110;
    auto write = [&](const QString& line, const QString& part, QList<DrawnText>& into) {
        const QPointF origin(48, baseline);
        painter.drawText(origin, line);
        const qreal left = origin.x() + metrics.horizontalAdvance(line.left(line.indexOf(part)));
        into.append({ part,
            QRectF(left, baseline - metrics.ascent(), metrics.horizontalAdvance(part), metrics.height()) });
        baseline += 64;
    };
    write(
        QStringLiteral("From: jane.doe@example.com"), QStringLiteral("jane.doe@example.com"), fixture.emails);
    write(QStringLiteral("Quarterly figures are attached below."), QStringLiteral("Quarterly figures"),
        fixture.plain);
    write(QStringLiteral("Call me on 650-253-0000 after lunch"), QStringLiteral("650-253-0000"),
        fixture.phones);
    write(QStringLiteral("Support: help@glimplet.org"), QStringLiteral("help@glimplet.org"), fixture.emails);
    write(
        QStringLiteral("London office +44 20 7946 0958"), QStringLiteral("44 20 7946 0958"), fixture.phones);
    write(QStringLiteral("Best wishes, Anna Schmidt"), QStringLiteral("Anna Schmidt"), fixture.names);
    const QRectF photo(860, 150, 280, 280);
    drawFace(painter, photo);
    fixture.face = drawnFaceBox(photo);
    return fixture;
}

QRectF inPixels(const QRectF& unit, QSize size)
{
    return QRectF(unit.x() * size.width(), unit.y() * size.height(), unit.width() * size.width(),
        unit.height() * size.height());
}

// The regions of a category that cover the drawn part: they hold its centre and most of its width, and
// reach no further than the margin and a few pixels of recogniser slack beyond it.
int coveringCount(
    const QList<RedactionRegion>& regions, RedactionCategory category, const QRectF& drawn, QSize size)
{
    const double slack = RedactionDetector::kMatchMargin * size.width() + 8;
    const QRectF outer = drawn.adjusted(-slack, -slack, slack, slack);
    int count = 0;
    for (const RedactionRegion& region : regions) {
        const QRectF box = inPixels(region.rect, size);
        if (region.category == category && box.contains(drawn.center()) && box.width() > drawn.width() * 0.9
            && outer.contains(box))
            ++count;
    }
    return count;
}

} // namespace

TEST(RedactionScan, findsTheAddressesPhoneNumbersNamesAndFaceOfARenderedScreenshot)
{
    const Fixture fixture = drawMailWindow();
    const QSize size = fixture.image.size();
    const RedactionDetector detector(RedactionDetector::systemEngines());
    const RedactionDetectionResult result = detector.detectRedactionRegions(fixture.image);
    ASSERT_TRUE(result.has_value()) << result.error().message.toStdString();
    const QList<RedactionRegion>& regions = *result;

    for (const DrawnText& email : fixture.emails)
        EXPECT_EQ(coveringCount(regions, RedactionCategory::personal, email.box, size), 1)
            << email.find.toStdString();
    for (const DrawnText& phone : fixture.phones)
        EXPECT_GE(coveringCount(regions, RedactionCategory::personalNumber, phone.box, size), 1)
            << phone.find.toStdString();
    for (const DrawnText& name : fixture.names)
        EXPECT_EQ(coveringCount(regions, RedactionCategory::personal, name.box, size), 1)
            << name.find.toStdString();

    // One face, where it was drawn: the rectangle's origin is the top left of the image.
    QList<QRectF> faces;
    for (const RedactionRegion& region : regions) {
        if (region.category == RedactionCategory::face)
            faces.append(inPixels(region.rect, size));
    }
    ASSERT_EQ(faces.size(), 1);
    EXPECT_TRUE(faces.front().contains(fixture.face.center()));
    EXPECT_TRUE(faces.front().intersects(fixture.face));

    // Every line is covered as a whole too; the plain line gets nothing else.
    int lines = 0;
    for (const RedactionRegion& region : regions) {
        lines += region.category == RedactionCategory::text ? 1 : 0;
        EXPECT_TRUE(QRectF(0, 0, 1, 1).contains(region.rect));
        if (region.category != RedactionCategory::text) {
            EXPECT_FALSE(inPixels(region.rect, size).intersects(fixture.plain.front().box));
        }
    }
    EXPECT_GE(lines, 6);
}

TEST(RedactionScan, aScanCancelledAfterItsFirstStepReturnsNothing)
{
    // Tall enough to be scanned in two cells; the stop comes once the faces of the first cell are found.
    QImage image(1400, 2600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawFace(painter, QRectF(100, 100, 300, 300));
    painter.end();
    std::stop_source stop;
    int recognitions = 0;
    RedactionDetector::Engines engines = RedactionDetector::systemEngines();
    engines.detectFaces = [&, detect = engines.detectFaces](const QImage& cut) {
        FaceDetectionResult faces = detect(cut);
        EXPECT_TRUE(faces && faces->size() == 1);
        stop.request_stop();
        return faces;
    };
    engines.recognizeText = [&, recognize = engines.recognizeText](const QImage& cut) {
        ++recognitions;
        return recognize(cut);
    };
    const auto result
        = runTask(RedactionDetector(engines).detect(image, stop.get_token()), std::chrono::seconds(120));
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->has_value());
    EXPECT_EQ(result->error().kind, RedactionDetectionError::Kind::cancelled);
    EXPECT_EQ(recognitions, 0);
}
