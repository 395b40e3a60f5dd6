#pragma once

#include "app/shell/AnimatedGIFPreview.h"

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QVariantAnimation;

namespace glimplet {

// The 58 × 48 thumbnail of one recent capture: a GIF plays, a still is read once (off the main thread, and
// not before the thumbnail is first shown) and drawn filling the frame (cropped), and a file that cannot be
// read shows the "photo" placeholder. The still grows slightly while its row is hovered.
class RecentCaptureThumbnail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 58;
    static constexpr int kHeight = 48;

    RecentCaptureThumbnail(const QUrl& url, bool isHovered, QWidget* parent = nullptr);
    ~RecentCaptureThumbnail() override;

    QUrl url() const { return m_url; }
    // Reads the still again only when the file changes.
    void setUrl(const QUrl& url);
    bool isHovered() const { return m_isHovered; }
    void setHovered(bool hovered);

    // The still read from the file; null for a GIF, for a file that is not a readable image, and until the
    // decode has finished.
    const QImage& image() const { return m_image; }
    AnimatedGIFPreview* gifPreview() const { return m_gif; }
    qreal shownScale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void loadContent();

    QUrl m_url;
    bool m_loadWhenShown = false;
    bool m_isHovered = false;
    QImage m_image;
    QPointer<AnimatedGIFPreview> m_gif;
    qreal m_scale = 1;
    QVariantAnimation* m_animation;
};

} // namespace glimplet
