#include "platform/images/ImageMemory.h"

#include <malloc.h>

namespace glimplet {

void ImageMemory::returnLargeBuffersToTheSystem()
{
    // Setting the threshold also stops the C library from moving it, and the trim threshold, later on.
    mallopt(M_MMAP_THRESHOLD, largeBufferBytes);
}

} // namespace glimplet
