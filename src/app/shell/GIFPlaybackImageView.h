#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class QMovie;

namespace glimplet {

// Plays one GIF file in a loop, scaled to the view with its aspect ratio kept. The file is decoded by its
// content, so any image format Qt reads plays (a still image as itself). A file that cannot be read or
// decoded shows the "film" symbol instead. The GIF preview window shows it directly; elsewhere it sits
// in a GIFThumbnailContainer.
class GIFPlaybackImageView : public QWidget {
    Q_OBJECT
public:
    explicit GIFPlaybackImageView(QWidget* parent = nullptr);
    ~GIFPlaybackImageView() override;

    // Shows and plays the GIF at `url`. Loading the file already shown does nothing, so the animation
    // goes on. Afterwards animates() is true exactly when the file was decoded.
    void load(const QUrl& url);
    // Stops the animation, drops the image and forgets the file, so the next load reads it again.
    void unload();

    bool animates() const;
    std::optional<QUrl> loadedURL() const { return m_loadedURL; }
    // The GIF's frame size in pixels; empty while nothing is decoded (the "film" symbol has no image).
    QSize imageSize() const;
    int frameCount() const;
    int currentFrameNumber() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void clearMovie();

    std::optional<QUrl> m_loadedURL;
    QByteArray m_bytes;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QMovie> m_movie;
    QSize m_imageSize;
};

} // namespace glimplet
