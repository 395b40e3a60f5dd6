#pragma once

#include "platform/images/ImageLoader.h"

#include <QImage>
#include <QString>
#include <functional>

class QObject;

namespace glimplet {

// Decodes the image at `path` on a worker thread and hands it to `done` on `context`'s thread: a null
// image when the file is not a readable image. Nothing is called once `context` is gone. Views use it so
// that a large or slow file never holds up the event loop.
void loadImageInBackground(
    QObject* context, const QString& path, const ImageLoadOptions& options, std::function<void(QImage)> done);

} // namespace glimplet
