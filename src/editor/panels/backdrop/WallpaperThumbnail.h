#pragma once

#include <QImage>
#include <QString>
#include <QThreadPool>
#include <QWidget>

namespace glimplet {

// A small picture of an image file that fills its frame (cropped, aspect ratio kept) inside a rounded
// outline. The picture is decoded on a worker thread at most 180 pixels on its longer side, turned upright
// as the file says; until then, and for good when the file cannot be decoded, a faint placeholder shows.
// A decoded picture is never replaced and a failed one is not retried.
class WallpaperThumbnail final : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxPixelSize = 180;

    // The threads that decode thumbnails: two, at low priority, so a grid of large pictures leaves the
    // rest of the machine (and the window that shows them) responsive.
    static QThreadPool& decoders();

    WallpaperThumbnail(const QString& path, QSize frame, double cornerRadius, QWidget* parent = nullptr);

    QString path() const { return m_path; }
    const QImage& image() const { return m_image; }
    bool isLoaded() const { return !m_image.isNull(); }
    // The outline: 1 pixel in the text colour at 12 % normally, 2 pixels in the accent colour when marked.
    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }

Q_SIGNALS:
    void loaded();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void load();

    QString m_path;
    double m_cornerRadius;
    QImage m_image;
    bool m_started = false;
    bool m_marked = false;
};

} // namespace glimplet
