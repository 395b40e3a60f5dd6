#pragma once

#include <QWidget>

namespace glimplet {

class EditorViewModel;

// Holds the canvas column's place until the zoomable composition canvas takes it: it shows the page's
// preview raster fitted into the column on the under-page background, and the failure notice when the
// capture file could not be read.
class EditorCanvasPlaceholder final : public QWidget {
    Q_OBJECT
public:
    // Margin around the screenshot, as the canvas viewport keeps.
    static constexpr double margin = 28;

    explicit EditorCanvasPlaceholder(EditorViewModel& model, QWidget* parent = nullptr);

    // Where the screenshot is drawn in a column of `area`, keeping its aspect ratio.
    static QRectF fittedRect(const QSizeF& imageSize, const QRectF& area);
    // How many times a frame with a raster has been painted (the open-to-first-frame benchmark waits for
    // the first).
    int rasterFramesPainted() const { return m_rasterFrames; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditorViewModel& m_model;
    int m_rasterFrames = 0;
};

} // namespace glimplet
