#pragma once

#include "core/AppSettings.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/panels/InspectorSidebar.h"
#include "editor/panels/backdrop/SystemWallpapers.h"
#include "editor/panels/kit/CheckToggle.h"
#include "editor/panels/kit/ColorWell.h"
#include "editor/panels/kit/SegmentedControl.h"
#include "editor/panels/kit/SliderRow.h"
#include "editor/panels/kit/Switch.h"
#include "editor/window/EditorViewModel.h"
#include "support/EditorHarness.h"
#include "support/FakeFilePanels.h"

#include <QPushButton>
#include <QSlider>
#include <memory>

namespace glimplet {

// One page's view model over a fresh document and the sidebar built on it, as the editor window makes
// them. The page is not shown, so no background work runs until the test calls `appear`.
struct PanelHarness {
    explicit PanelHarness(QSizeF imageSize = QSizeF(1600, 1000))
    {
        open(editor.writeCapture(QStringLiteral("page.png")), imageSize, editor.detector);
    }
    // A page over the capture at `path`, scanned by `detector`.
    PanelHarness(const QString& path, QSizeF imageSize, EditorRedactionDetector& detector)
    {
        open(path, imageSize, detector);
    }

    void open(const QString& path, QSizeF imageSize, EditorRedactionDetector& detector)
    {
        EditorServices services = editor.services();
        EditorServices withDetector { services.analytics, services.alerts, services.defaults,
            services.recipes, services.timer, services.rasters, detector, services.characters,
            services.clock, services.textRecognizer, services.pasteboard, panels };
        withDetector.wallpapers = &wallpapers;
        model = std::make_unique<EditorViewModel>(
            withDetector, editor.captureItem(path), imageSize, document, settings);
        sidebar = std::make_unique<InspectorSidebar>(*model);
    }

    InspectorSection* section() const { return sidebar->section(); }
    template <typename Control> Control* control(const QString& title) const
    {
        return section() ? section()->findChild<Control*>(title) : nullptr;
    }
    SliderRow* slider(const QString& title) const { return control<SliderRow>(title); }
    // Moves the slider as the user would, to the position that stands for `value`.
    void drag(const QString& title, double value) const
    {
        SliderRow* row = slider(title);
        row->slider()->setValue(row->positionOf(value));
    }
    QPushButton* button(const QString& name) const { return control<QPushButton>(name); }

    EditorHarness editor;
    // The open panel answers from its script; the wallpaper folders are the test's own (none unless set).
    FakeFilePanels panels;
    SystemWallpapers wallpapers { {} };
    AppSettings settings { editor.defaults };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(editor.defaults) };
    std::unique_ptr<EditorViewModel> model;
    std::unique_ptr<InspectorSidebar> sidebar;
};

} // namespace glimplet
