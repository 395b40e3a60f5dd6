#pragma once

#include "app/shell/GIFThumbnailContainer.h"

#include <QUrl>
#include <QWidget>

namespace glimplet {

// A GIF player for a list row, a card or a shelf: plays `url` fitted into whatever area it is given.
// Destroying it stops the animation and releases the file.
class AnimatedGIFPreview : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedGIFPreview(const QUrl& url, QWidget* parent = nullptr);
    ~AnimatedGIFPreview() override;

    // Loads `url` (nothing happens for the file already shown) and lays the player out again.
    void setUrl(const QUrl& url);
    QUrl url() const { return m_url; }
    GIFThumbnailContainer* container() const { return m_container; }

    QSize sizeHint() const override { return { 10, 10 }; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QUrl m_url;
    GIFThumbnailContainer* m_container;
};

} // namespace glimplet
