// The editor's first scan of a page through the on-device detector, with scripted engines.
#include "editor/window/OnDeviceRedactionDetector.h"

#include "core/AppSettings.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/window/EditorViewModel.h"
#include "support/EditorHarness.h"

#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

class OnDeviceRedactionDetectorTest : public ::testing::Test {
protected:
    OnDeviceRedactionDetectorTest()
    {
        harness.characters.remote = false;
        // One thread that never expires, so every job of the pool runs on the same thread.
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(-1);
    }
    ~OnDeviceRedactionDetectorTest() override
    {
        faceGate.open();
        pool.waitForDone();
    }

    // A never-scanned page over a 200 × 100 capture, on screen, scanned by `detector`.
    EditorViewModel& open(OnDeviceRedactionDetector& detector)
    {
        const QString path = harness.writeCapture(QStringLiteral("page.png"), QSize(200, 100), Qt::white);
        const EditorServices services { harness.usage, harness.alerts, harness.defaults, harness.recipes,
            harness.timer, harness.rasters, detector, harness.characters, harness.clock, harness.recognizer,
            harness.pasteboard, harness.filePanels };
        model = std::make_unique<EditorViewModel>(
            services, harness.captureItem(path), QSizeF(200, 100), document, settings);
        model->appear();
        return *model;
    }

    // Engines that find one face (bottom-left origin, as face detectors report it) and no text, holding
    // the face step at a gate and noting the threads they run on.
    RedactionDetector::Engines engines()
    {
        return {
            .detectFaces = [this](const QImage&) -> FaceDetectionResult {
                faceThread = QThread::currentThread();
                faceGate.pass();
                if (faceFailure)
                    return std::unexpected(FaceDetectionError { *faceFailure });
                return QList<DetectedFace> { { QRectF(0.5, 0.6, 0.2, 0.2) } };
            },
            .recognizeText = [this](const QImage&) -> TextRecognitionResult {
                ++textPasses;
                return QList<RecognizedLine> {};
            },
            .tagNames = {},
            .findPhoneNumbers = {},
            .threadPool = &pool,
        };
    }

    EditorHarness harness;
    AppSettings settings { harness.defaults };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(harness.defaults) };
    std::unique_ptr<EditorViewModel> model;
    QThreadPool pool;
    WorkerGate faceGate;
    std::atomic<QThread*> faceThread = nullptr;
    std::atomic<int> textPasses = 0;
    std::optional<QString> faceFailure;
};

TEST_F(OnDeviceRedactionDetectorTest, theFirstScanRunsOnTheDetectorsThreadsAndStoresItsCoversInTheUnitSquare)
{
    OnDeviceRedactionDetector detector(engines());
    EditorViewModel& page = open(detector);
    ASSERT_TRUE(EditorHarness::waitUntil([&] {
        return page.state().sourceRaster && !page.state().redactionBusy && document.redaction().scanned;
    }));

    const QList<RedactionRegion> regions = document.redaction().regions;
    ASSERT_EQ(regions.size(), 1);
    EXPECT_EQ(regions[0].category, RedactionCategory::face);
    // Top-left origin, grown by the face margin on every side.
    const QRectF expected(0.475, 0.175, 0.25, 0.25);
    EXPECT_NEAR(regions[0].rect.x(), expected.x(), 1e-9);
    EXPECT_NEAR(regions[0].rect.y(), expected.y(), 1e-9);
    EXPECT_NEAR(regions[0].rect.width(), expected.width(), 1e-9);
    EXPECT_NEAR(regions[0].rect.height(), expected.height(), 1e-9);
    EXPECT_EQ(textPasses, 1);
    EXPECT_FALSE(page.state().redactionError);

    // Not through a future: waiting on one may run its job on the waiting thread.
    std::atomic<QThread*> poolThread = nullptr;
    pool.start([&] { poolThread = QThread::currentThread(); });
    pool.waitForDone();
    EXPECT_EQ(faceThread.load(), poolThread.load()) << "the scan runs where the detector keeps its engines";
}

TEST_F(OnDeviceRedactionDetectorTest, aFailingEngineReportsTheFailureAndStoresNoCovers)
{
    faceFailure = QStringLiteral("The face cascades could not be loaded.");
    OnDeviceRedactionDetector detector(engines());
    EditorViewModel& page = open(detector);
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return page.state().redactionError.has_value(); }));
    EXPECT_EQ(*page.state().redactionError, QStringLiteral("Detection failed. Try scanning again."));
    EXPECT_FALSE(page.state().redactionBusy);
    EXPECT_TRUE(document.redaction().regions.isEmpty());
    EXPECT_FALSE(document.redaction().scanned);
}

TEST_F(OnDeviceRedactionDetectorTest, closingThePageMidScanStopsTheDetectorBeforeItsNextStep)
{
    faceGate.close();
    OnDeviceRedactionDetector detector(engines());
    open(detector);
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return faceGate.hasWaiting(); }));

    model.reset();
    faceGate.open();
    pool.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(textPasses, 0) << "the page's stop request reaches the detector";
    EXPECT_TRUE(document.redaction().regions.isEmpty());
    EXPECT_FALSE(document.redaction().scanned);
}

} // namespace
} // namespace glimplet
