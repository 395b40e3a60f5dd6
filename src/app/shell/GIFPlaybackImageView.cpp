#include "app/shell/GIFPlaybackImageView.h"

#include "platform/icons/Icons.h"
#include "platform/images/ImageLoader.h"

#include <QMovie>
#include <QPainter>

namespace glimplet {

namespace {

constexpr int kFilmSymbolSize = 28;

QRectF fitted(QSizeF image, const QRectF& area)
{
    if (image.isEmpty() || area.isEmpty())
        return {};
    const QSizeF size = image.scaled(area.size(), Qt::KeepAspectRatio);
    return { area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
        size.height() };
}

} // namespace

GIFPlaybackImageView::GIFPlaybackImageView(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(tr("Animated GIF preview"));
}

GIFPlaybackImageView::~GIFPlaybackImageView() = default;

void GIFPlaybackImageView::clearMovie()
{
    if (m_movie) {
        m_movie->stop();
        m_movie->disconnect(this);
    }
    m_movie.reset();
    m_buffer.reset();
    m_bytes.clear();
    m_imageSize = {};
}

void GIFPlaybackImageView::load(const QUrl& url)
{
    if (m_loadedURL == url)
        return;
    m_loadedURL = url;
    clearMovie();
    setAccessibleDescription({});

    // The whole file is read now, so a GIF deleted or rewritten while it plays keeps playing as loaded.
    // Only a regular file is read: a FIFO under a GIF's name would wait for a writer for ever.
    if (url.isLocalFile()) {
        if (ImageResult<QByteArray> bytes = ImageLoader::readFile(url.toLocalFile()))
            m_bytes = std::move(*bytes);
    }

    if (!m_bytes.isEmpty()) {
        m_buffer = std::make_unique<QBuffer>(&m_bytes);
        m_buffer->open(QIODevice::ReadOnly);
        // Decoded by what the bytes are, not by the name: a still image saved as ".gif" shows as itself.
        auto movie = std::make_unique<QMovie>(m_buffer.get(), QByteArray());
        // Frames are decoded as they play and only the current one is kept: caching every frame costs
        // width × height × 4 bytes each, gigabytes for a long recording.
        movie->setCacheMode(QMovie::CacheNone);
        if (movie->isValid() && movie->jumpToFrame(0) && !movie->currentImage().isNull()) {
            m_imageSize = movie->currentImage().size();
            m_movie = std::move(movie);
            connect(m_movie.get(), &QMovie::frameChanged, this, [this] { update(); });
            m_movie->start();
        } else {
            m_buffer.reset();
            m_bytes.clear();
        }
    }
    if (!m_movie)
        setAccessibleDescription(tr("GIF preview unavailable"));
    setAccessibleName(tr("Animated GIF preview"));
    updateGeometry();
    update();
}

void GIFPlaybackImageView::unload()
{
    clearMovie();
    m_loadedURL.reset();
    update();
}

bool GIFPlaybackImageView::animates() const
{
    // Decoded means shown and played; a still image has played its one frame once it is shown.
    return m_movie != nullptr;
}

QSize GIFPlaybackImageView::imageSize() const
{
    return m_imageSize;
}

int GIFPlaybackImageView::frameCount() const
{
    return m_movie ? m_movie->frameCount() : 0;
}

int GIFPlaybackImageView::currentFrameNumber() const
{
    return m_movie ? m_movie->currentFrameNumber() : -1;
}

QSize GIFPlaybackImageView::sizeHint() const
{
    return m_imageSize.isEmpty() ? QSize(kFilmSymbolSize, kFilmSymbolSize) : m_imageSize;
}

void GIFPlaybackImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_movie) {
        const QImage frame = m_movie->currentImage();
        painter.drawImage(fitted(frame.size(), rect()), frame);
        return;
    }
    if (!m_loadedURL)
        return;
    const int side = std::min({ kFilmSymbolSize, width(), height() });
    if (side <= 0)
        return;
    const QColor tint = palette().color(QPalette::Disabled, QPalette::WindowText);
    const QPixmap film
        = Icons::pixmap(QStringLiteral("film"), side, tint, devicePixelRatioF());
    painter.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side), film);
}

} // namespace glimplet
