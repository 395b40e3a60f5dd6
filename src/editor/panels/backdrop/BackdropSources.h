#pragma once

#include "editor/model/BackgroundMode.h"
#include "editor/model/LayerColor.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <expected>
#include <optional>

class QWidget;

namespace glimplet {

class EditorDocument;
class FilePanels;
class UserDefaults;

struct GradientPreset {
    QString name;
    QList<LayerColor> colors;
    double angle = 0;
};

struct NamedColor {
    QString name;
    LayerColor color;
};

// The ready-made backdrops and the ways to bring a picture in: one-click gradients, named colours,
// a picture file (chosen in the open panel, a wallpaper, the last one chosen), and a gradient sampled
// from the backdrop picture. Every change goes through the document's setters, so the canvas shows it
// and, while the document remembers styles, the next capture starts from it.
class BackdropSources {
public:
    // The user default that remembers the last picture chosen in the open panel, as a file URL.
    static QString lastImageKey(); // "Glimplet.lastBackgroundImageURL"

    static const QList<GradientPreset>& gradientPresets();
    static const QList<NamedColor>& solidColors();
    // Where a gradient is sampled, as fractions of the picture's width and height from its top-left pixel.
    static const QList<QPointF>& gradientSamplePoints();

    BackdropSources(EditorDocument& document, UserDefaults& defaults, FilePanels& panels);

    void applyPreset(const GradientPreset& preset) const;
    // The start and the end colour both; the backdrop kind stays.
    void applySolidColor(const LayerColor& color) const;
    // Makes the picture at `path` the backdrop, of kind `mode`. A file that cannot be read or is not a
    // picture leaves the document as it is, and the error says why.
    std::expected<void, QString> loadBackgroundImage(const QString& path, BackgroundMode mode) const;
    // Runs the open panel for one picture, remembers the choice (even one that does not load) and loads it
    // as the image backdrop. A cancelled panel changes nothing and is no error.
    std::expected<void, QString> chooseBackgroundImage(QWidget* parent) const;
    // The remembered picture, while a file is still there.
    std::optional<QString> recentBackgroundImage() const;

    // The colour of the pixel at unit point `point`, opaque; none when the picture has no such pixel.
    static std::optional<LayerColor> sampleImageColor(const QImage& image, QPointF point);
    // The colours at the sample points of a picture at least 2 × 2 pixels, the unreadable ones skipped.
    static QList<LayerColor> sampledGradientColors(const QImage& image);
    // A linear gradient at 36° through the backdrop picture's sampled colours; nothing happens without a
    // picture or with fewer than two colours.
    void sampleGradientFromImage() const;

private:
    EditorDocument& m_document;
    UserDefaults& m_defaults;
    FilePanels& m_panels;
};

} // namespace glimplet
