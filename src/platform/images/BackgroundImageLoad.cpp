#include "platform/images/BackgroundImageLoad.h"

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

namespace glimplet {

void loadImageInBackground(
    QObject* context, const QString& path, const ImageLoadOptions& options, std::function<void(QImage)> done)
{
    // The watcher is the context's child: when the context goes first, so does the delivery.
    auto* watcher = new QFutureWatcher<QImage>(context);
    QObject::connect(watcher, &QFutureWatcher<QImage>::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([path, options] {
        ImageResult<QImage> image = ImageLoader::load(path, options);
        return image ? std::move(*image) : QImage();
    }));
}

} // namespace glimplet
