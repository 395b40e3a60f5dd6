#pragma once

#include "editor/model/BackgroundMode.h"
#include "editor/panels/InspectorSection.h"
#include "editor/panels/backdrop/BackdropSources.h"

#include <QStringList>
#include <expected>
#include <memory>

class QLabel;

namespace glimplet {

class BackgroundModeSelector;
class BackgroundImageControls;
class ColorStopEditor;
class EditorDocument;
class EditorViewModel;
class ShadowControls;
class SliderRow;
class WallpaperGrid;

// The section shown with nothing selected: how the screenshot sits on its backdrop. The kind of backdrop
// and its rows (wallpapers; gradient presets, type, stops and angle; colours; a picture), then padding,
// corners, the shadow and the backdrop's blur. Every control writes the document through its setters, so
// the canvas follows at once and the look carries to the next capture.
class BackgroundSection final : public InspectorSection {
    Q_OBJECT
public:
    // `wallpapers` are the pictures offered for the wallpaper backdrop.
    BackgroundSection(EditorViewModel& model, QStringList wallpapers, QWidget* parent = nullptr);
    ~BackgroundSection() override;

    const BackdropSources& sources() const { return *m_sources; }
    BackgroundModeSelector* modeSelector() const { return m_selector; }
    // The rows of one backdrop kind (none for the clear backdrop).
    QWidget* rowsOf(BackgroundMode mode) const;
    WallpaperGrid* wallpaperGrid() const { return m_wallpapers; }
    BackgroundImageControls* imageControls() const { return m_image; }
    ColorStopEditor* gradientStops() const { return m_stops; }
    ShadowControls* shadowControls() const { return m_shadow; }
    // The line that says why a picture could not be used; hidden when all went well.
    QLabel* problem() const { return m_problem; }

private:
    void report(const std::expected<void, QString>& outcome);

    EditorDocument& m_document;
    std::unique_ptr<BackdropSources> m_sources;
    BackgroundModeSelector* m_selector = nullptr;
    QWidget* m_wallpaperRows = nullptr;
    QWidget* m_gradientRows = nullptr;
    QWidget* m_solidRows = nullptr;
    QWidget* m_imageRows = nullptr;
    WallpaperGrid* m_wallpapers = nullptr;
    BackgroundImageControls* m_image = nullptr;
    ColorStopEditor* m_stops = nullptr;
    SliderRow* m_angle = nullptr;
    ShadowControls* m_shadow = nullptr;
    QLabel* m_problem = nullptr;
    BackgroundMode m_shownMode;
};

} // namespace glimplet
