#pragma once

#include "app/shell/GIFPlaybackImageView.h"

#include <QRect>
#include <QWidget>

namespace glimplet {

// Fits its player into any area: the player takes the largest rectangle of the GIF's shape inside the
// container inset by 3 on each side, or nothing when there is no image or the container is 6 or less in
// either direction.
class GIFThumbnailContainer : public QWidget {
    Q_OBJECT
public:
    explicit GIFThumbnailContainer(QWidget* parent = nullptr);

    GIFPlaybackImageView* player() const { return m_player; }
    void layoutPlayer();
    static QRect playerRect(QSize imageSize, QSize containerSize);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    GIFPlaybackImageView* m_player;
};

} // namespace glimplet
