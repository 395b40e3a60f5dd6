#pragma once

namespace glimplet {

// How the process holds the large buffers of images (captures, decoded files, the recogniser's pages).
class ImageMemory {
public:
    // Has every buffer of half a megabyte or more come straight from the system and go back to it when
    // freed. The C library otherwise raises its threshold for that to the largest buffer freed so far
    // (up to 32 MB), after which a full-screen image is carved from the heap of the thread that made it,
    // and each such thread keeps the freed pages for good: RSS then grows by an image per worker thread
    // that ever decoded one. Call once, early in main.
    static void returnLargeBuffersToTheSystem();

    static constexpr int largeBufferBytes = 512 * 1024;
};

} // namespace glimplet
