/*
 * Wraps a GIF thumbnail container that fills this widget. The URL goes straight to the container's
 * player, and a resize re-fits the container.
 */
#include "app/shell/AnimatedGIFPreview.h"

namespace glimplet {

AnimatedGIFPreview::AnimatedGIFPreview(const QUrl& url, QWidget* parent)
    : QWidget(parent)
    , m_container(new GIFThumbnailContainer(this))
{
    setUrl(url);
}

AnimatedGIFPreview::~AnimatedGIFPreview()
{
    // Unloading the player here is what stops playback and releases the file when the preview is
    // destroyed.
    m_container->player()->unload();
}

void AnimatedGIFPreview::setUrl(const QUrl& url)
{
    m_url = url;
    m_container->player()->load(url);
    m_container->layoutPlayer();
}

void AnimatedGIFPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The container always matches this widget's rect.
    m_container->setGeometry(rect());
}

} // namespace glimplet
