/*
 * Places the container's single player child. layoutPlayer works out its rectangle from the
 * player's image size and the container size, and every resize calls it again.
 */
#include "app/shell/GIFThumbnailContainer.h"

#include "editor/model/CanvasGeometry.h"

#include <cmath>

namespace glimplet {

namespace {
constexpr int kInset = 3;
}

GIFThumbnailContainer::GIFThumbnailContainer(QWidget* parent)
    : QWidget(parent)
    , m_player(new GIFPlaybackImageView(this))
{
    // The player has an empty rectangle until layoutPlayer first runs.
    m_player->setGeometry({});
}

QRect GIFThumbnailContainer::playerRect(QSize imageSize, QSize containerSize)
{
    if (imageSize.width() <= 0 || imageSize.height() <= 0 || containerSize.width() <= 2 * kInset
        || containerSize.height() <= 2 * kInset)
        return {};
    const QRectF area(kInset, kInset, containerSize.width() - 2 * kInset, containerSize.height() - 2 * kInset);
    // Only the aspect ratio goes into the fit, so an image smaller than the area is enlarged to
    // fill it.
    const QRectF fit = aspectFitRect(double(imageSize.width()) / imageSize.height(), area);
    return QRect(QPoint(std::lround(fit.left()), std::lround(fit.top())),
        QSize(std::lround(fit.width()), std::lround(fit.height())));
}

void GIFThumbnailContainer::layoutPlayer()
{
    m_player->setGeometry(playerRect(m_player->imageSize(), size()));
}

void GIFThumbnailContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPlayer();
}

} // namespace glimplet
