/*
 * Feeds GIFSampleSink through FakeScreenStream and decodes the GIF it writes to check what reached
 * the encoder. The fixture points TMPDIR at its own scratch directory for its lifetime, so
 * leftover temporary files can be listed, and its finish waits on the sink's finish coroutine and
 * then processes events so queued error reports reach the callback. Cases cover which samples are
 * encoded, padded rows, a stream with no frames, the first encoding error, a stream stopped by the
 * system, and frames dropped beyond the queue depth.
 */
#include "capture/overlays/gif/GIFSampleSink.h"

#include "capture/encoding/GIFTestDecoder.h"
#include "support/FakeScreenStream.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace glimplet;
using namespace glimplet::testing;
using Sample = FakeScreenStream::Sample;

namespace {

// Draws a light grey frame with a 6-pixel blue bar in rows 4 to 9 at x = step·3 mod (width − 6),
// so the bar always fits; at width 48 step 3 puts it at 9 and step 14 wraps to 0, so only steps
// below 14 are sure to differ there.
QImage frameImage(int step, QSize size = QSize(48, 32))
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line, line + size.width(), qRgb(250, 250, 250));
        if (y >= 4 && y < 10)
            std::fill(line + step * 3 % (size.width() - 6), line + step * 3 % (size.width() - 6) + 6,
                qRgb(0, 90, 200));
    }
    return image;
}

Sample complete(const QImage& image, double time)
{
    return { ScreenFrame { ScreenFrame::Status::complete, time, image } };
}

class GIFSampleSinkTest : public ::testing::Test {
protected:
    GIFSampleSinkTest()
        : m_oldTemp(qgetenv("TMPDIR"))
    {
        // The scratch directory already exists here, since members are built before the body runs;
        // pointing TMPDIR at it lets scratchFiles see any temporary file the sink leaves.
        qputenv("TMPDIR", scratch.path().toLocal8Bit());
    }
    ~GIFSampleSinkTest() override { qputenv("TMPDIR", m_oldTemp); }

    std::expected<GIFSampleSink::Finished, CaptureError> finish(GIFSampleSink& sink, double time)
    {
        // QCoro::waitFor runs an event loop until the finish coroutine completes.
        auto result = QCoro::waitFor(sink.finish(time, output.filePath("Quick GIF.gif")));
        QCoreApplication::processEvents(); // deliver queued error reports
        return result;
    }
    // Hidden files count too, so a dot-named leftover would still fail the check.
    QStringList scratchFiles() const { return QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir scratch;
    QTemporaryDir output;

private:
    QByteArray m_oldTemp;
};

} // namespace

TEST_F(GIFSampleSinkTest, EncodesOnlyCompleteScreenFramesInOrder)
{
    // The argument is the queue depth; 1000 holds every frame, so none are dropped.
    GIFSampleSink sink(1000);
    FakeScreenStream stream(sink);
    std::vector<Sample> samples;
    for (int i = 0; i < 12; ++i)
        samples.push_back(complete(frameImage(i), 50.0 + i * 0.1));
    // Nothing else reaches the encoder: other statuses, audio, and samples without an image.
    for (const auto status : { ScreenFrame::Status::idle, ScreenFrame::Status::blank,
             ScreenFrame::Status::suspended, ScreenFrame::Status::started, ScreenFrame::Status::stopped })
        samples.insert(samples.begin() + 3, Sample { ScreenFrame { status, 50.25, frameImage(40) } });
    // Together with the five statuses at index 3, the audio sample and the empty image all land
    // between complete frames 2 and 3.
    samples.insert(samples.begin() + 5,
        Sample {
            ScreenFrame { ScreenFrame::Status::complete, 50.26, frameImage(41) }, ScreenOutputType::audio });
    samples.insert(samples.begin() + 6, complete(QImage(), 50.27));
    stream.play(samples);
    // The finish is queued behind whatever the stream handed over.
    stream.waitUntilPlayed();
    auto finished = finish(sink, 52.0);
    ASSERT_TRUE(finished) << finished.error().message().toStdString();
    // The duration runs from the first sample, at 50.0, to the finish time 52.0.
    EXPECT_DOUBLE_EQ(finished->duration, 2.0);
    const auto decoded = decodeGIF(finished->path);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->frames.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(decoded->frames[size_t(i)].screen, frameImage(i)) << i;
    EXPECT_EQ(scratchFiles(), QStringList());
}

TEST_F(GIFSampleSinkTest, PaddedRowsArePackedBeforeEncoding)
{
    const QImage source = frameImage(3, QSize(30, 20));
    // 30 pixels in rows of 136 bytes, the padding full of noise.
    QByteArray buffer(136 * 20, char(0x5A));
    for (int y = 0; y < 20; ++y)
        std::memcpy(buffer.data() + y * 136, source.constScanLine(y), 120);
    const QImage padded(
        reinterpret_cast<const uchar*>(buffer.constData()), 30, 20, 136, QImage::Format_RGB32);

    GIFSampleSink sink;
    FakeScreenStream stream(sink);
    stream.play({ complete(padded, 1.0) });
    stream.waitUntilPlayed();
    auto finished = finish(sink, 1.5);
    ASSERT_TRUE(finished);
    const auto decoded = decodeGIF(finished->path);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->frames.size(), 1u);
    EXPECT_EQ(decoded->frames[0].screen, source);
}

TEST_F(GIFSampleSinkTest, IdleOnlyStreamFinishesWithoutAFile)
{
    GIFSampleSink sink;
    FakeScreenStream stream(sink);
    stream.play({ Sample { ScreenFrame { ScreenFrame::Status::idle, 1.0, frameImage(0) } } });
    stream.waitUntilPlayed();
    auto finished = finish(sink, 2.0);
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.error().message(), QStringLiteral("No screen frames arrived. Try recording again."));
    EXPECT_EQ(QDir(output.path()).entryList(QDir::Files), QStringList());
}

TEST_F(GIFSampleSinkTest, TheFirstErrorIsReportedOnceAndEndsTheRecording)
{
    GIFSampleSink sink(1000);
    std::vector<CaptureError> reported;
    QThread* reportThread = nullptr;
    sink.setOnError([&](const CaptureError& error) {
        reported.push_back(error);
        reportThread = QThread::currentThread();
    });
    FakeScreenStream stream(sink);
    std::vector<Sample> samples;
    for (int i = 0; i < 4; ++i)
        samples.push_back(complete(frameImage(i), i * 0.1));
    // The fifth frame has another size, which the encoder refuses; the rest are never looked at.
    samples.push_back(complete(frameImage(4, QSize(20, 20)), 0.4));
    for (int i = 5; i < 9; ++i)
        samples.push_back(complete(frameImage(i), i * 0.1));
    stream.play(samples);
    stream.waitUntilPlayed();
    auto finished = finish(sink, 1.0);
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.error(), CaptureError::imageEncodingFailed());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], CaptureError::imageEncodingFailed());
    // The report arrives on the test's own thread, once the processEvents in finish delivers it.
    EXPECT_EQ(reportThread, QThread::currentThread());
    EXPECT_EQ(QDir(output.path()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(scratchFiles(), QStringList());
    // A second finish gives the same stored error.
    EXPECT_EQ(finish(sink, 2.0).error(), CaptureError::imageEncodingFailed());
}

TEST_F(GIFSampleSinkTest, AStreamStoppedByTheSystemIsReportedWithoutSpoilingTheFrames)
{
    GIFSampleSink sink;
    std::vector<CaptureError> reported;
    sink.setOnError([&](const CaptureError& error) { reported.push_back(error); });
    FakeScreenStream stream(sink);
    stream.play({ complete(frameImage(0), 0) });
    stream.waitUntilPlayed();
    const QString stopped = QStringLiteral("The display was disconnected.");
    stream.failWith(ScreenError { stopped });
    stream.waitUntilPlayed();
    QCoreApplication::processEvents();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], CaptureError::failed(stopped));
    // A stream failure is reported as a failed error with the system's message, yet the frame
    // already taken still finishes into a file.
    EXPECT_TRUE(finish(sink, 1.0));
}

TEST_F(GIFSampleSinkTest, FramesBeyondTheQueueDepthAreDropped)
{
    // With a depth of one, the burst handed over while the first frame (noise, slow to encode) is being
    // encoded is lost; the frames that were kept come out in order.
    const QSize size(640, 360);
    QImage noise(size, QImage::Format_RGB32);
    // A fixed seed makes the noise the same on each run.
    QRandomGenerator random(3);
    for (int y = 0; y < size.height(); ++y)
        random.fillRange(reinterpret_cast<quint32*>(noise.scanLine(y)), size.width());
    GIFSampleSink sink(1);
    FakeScreenStream stream(sink);
    std::vector<Sample> samples { complete(noise, 0) };
    for (int i = 1; i < 30; ++i)
        samples.push_back(complete(frameImage(i, size), i * 0.05));
    stream.play(samples);
    stream.waitUntilPlayed();
    auto finished = finish(sink, 20.0);
    ASSERT_TRUE(finished);
    const auto decoded = decodeGIF(finished->path);
    ASSERT_TRUE(decoded);
    ASSERT_GE(decoded->frames.size(), 1u);
    // Fewer than 30 frames shows that some were dropped, while at least one must still be written.
    EXPECT_LT(decoded->frames.size(), 30u);
    int last = 0;
    // Each later decoded frame must match a frame after the previous match: the search starts at
    // last + 1 and reaching 30 means no later frame matched, so the kept frames are in order; the
    // first decoded frame is not compared.
    for (size_t j = 1; j < decoded->frames.size(); ++j) {
        int k = last + 1;
        while (k < 30 && decoded->frames[j].screen != frameImage(k, size))
            ++k;
        EXPECT_LT(k, 30) << "frame " << j << " is none of the later frames";
        last = k;
    }
}
