#pragma once

#include "editor/panels/kit/BoundControl.h"

#include <QAbstractButton>
#include <QStringList>
#include <expected>
#include <functional>

class QLabel;
class QPushButton;

namespace glimplet {

class BackdropSources;
class EditorDocument;
class WallpaperThumbnail;

// A wallpaper as a 24-pixel swatch; outlined in the accent colour while it is the backdrop picture.
class WallpaperSwatch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit WallpaperSwatch(const QString& path, QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 24, 24 }; }
    WallpaperThumbnail* thumbnail() const { return m_thumbnail; }

protected:
    void paintEvent(QPaintEvent*) override { }

private:
    WallpaperThumbnail* m_thumbnail = nullptr;
};

// The rows of the wallpaper backdrop: "Wallpapers", a swatch for each of the first 20 desktop wallpapers
// (or a line saying there are none), and, while the document has a backdrop picture, the button that turns
// it into a gradient. Thumbnails fill in as they are decoded.
class WallpaperGrid final : public BoundControl {
    Q_OBJECT
public:
    static constexpr int shownLimit = 20;
    using Report = std::function<void(const std::expected<void, QString>&)>;

    WallpaperGrid(const QStringList& wallpapers, EditorDocument& document, const BackdropSources& sources,
        Report report, QWidget* parent = nullptr);

    void refresh() override;

    QList<WallpaperSwatch*> swatches() const { return m_swatches; }
    QPushButton* gradientButton() const { return m_gradient; }

private:
    EditorDocument& m_document;
    QList<WallpaperSwatch*> m_swatches;
    QPushButton* m_gradient = nullptr;
};

} // namespace glimplet
