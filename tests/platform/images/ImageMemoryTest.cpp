#include "platform/images/ImageMemory.h"

#include "support/ResidentMemory.h"

#include <QImage>
#include <thread>

#include <gtest/gtest.h>

using namespace glimplet;

// Decoding a capture on a worker thread and dropping it, as the analysis of each new capture does.
TEST(ImageMemory, fullScreenImagesFreedOnAWorkerThreadLeaveNothingResident)
{
    ImageMemory::returnLargeBuffersToTheSystem();
    const qint64 before = residentBytes();
    ASSERT_GT(before, 0);
    std::thread worker([] {
        // The first image would teach the C library its size as the new threshold; the next ones, a row
        // shorter each, would then come from this thread's own heap, which keeps them once freed.
        for (int height : { 1080, 1079, 1078 }) {
            QImage image(1920, height, QImage::Format_ARGB32);
            image.fill(Qt::white);
        }
    });
    worker.join();
    EXPECT_LT(residentBytes() - before, 2 * 1024 * 1024);
}
