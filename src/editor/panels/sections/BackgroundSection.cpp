/*
 * Builds the backdrop section from bindings onto the document's own getters and setters. A mode
 * selector sits on top, with one stack of rows per backdrop kind below it and the shared padding,
 * corner, shadow and blur rows after. BackdropSources is owned here and serves the swatches, the
 * wallpaper grid and the image controls. Failures from the wallpaper grid and the image controls
 * come back through report, which sets the problem line and refreshes. The last refresh hook shows
 * only the current mode's stack.
 */
#include "editor/panels/sections/BackgroundSection.h"

#include "editor/model/EditorDocument.h"
#include "editor/panels/ColorBindings.h"
#include "editor/panels/backdrop/BackgroundImageControls.h"
#include "editor/panels/backdrop/BackgroundModeSelector.h"
#include "editor/panels/backdrop/ShadowControls.h"
#include "editor/panels/backdrop/SwatchButton.h"
#include "editor/panels/backdrop/WallpaperGrid.h"
#include "editor/panels/kit/ColorStopEditor.h"
#include "editor/panels/kit/ColorWell.h"
#include "editor/panels/kit/InspectorFonts.h"
#include "editor/panels/kit/RawSegments.h"
#include "editor/panels/kit/SliderRow.h"
#include "editor/window/EditorServices.h"
#include "editor/window/EditorViewModel.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace glimplet {

namespace {

// A binding to one whole-value property of the document.
template <typename T, typename Value = std::remove_cvref_t<T>>
Binding<Value> documentProperty(
    EditorDocument& document, T (EditorDocument::*read)() const, void (EditorDocument::*write)(const Value&))
{
    // For setters taking const Value&. T may be a const reference return type, and Value strips it
    // so the binding holds a plain value.
    return { [&document, read] { return (document.*read)(); },
        [&document, write](const Value& value) { (document.*write)(value); } };
}

template <typename T>
Binding<T> documentProperty(
    EditorDocument& document, T (EditorDocument::*read)() const, void (EditorDocument::*write)(T))
{
    // For setters taking T by value; the binding's writer still receives a const reference and
    // passes it on.
    return { [&document, read] { return (document.*read)(); },
        [&document, write](const T& value) { (document.*write)(value); } };
}

QWidget* stack(int spacing)
{
    // A bare column container with no margins, used to show or hide one mode's rows together.
    auto* rows = new QWidget;
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return rows;
}

void addTo(QWidget* rows, QWidget* row)
{
    // The cast relies on the rows having been made by stack(), whose layout is a QVBoxLayout.
    static_cast<QVBoxLayout*>(rows->layout())->addWidget(row);
}

} // namespace

BackgroundSection::BackgroundSection(EditorViewModel& model, QStringList wallpapers, QWidget* parent)
    : InspectorSection(QStringLiteral("Background"), parent)
    , m_document(model.document())
    , m_shownMode(model.document().backgroundMode())
{
    setObjectName(QStringLiteral("backgroundSection"));
    EditorDocument& document = m_document;
    const EditorServices& services = model.services();
    m_sources = std::make_unique<BackdropSources>(document, services.defaults, services.filePanels);
    // The grid and image controls report through this, landing in the section's report.
    auto report = [this](const std::expected<void, QString>& outcome) { this->report(outcome); };

    m_selector = add(new BackgroundModeSelector(
        documentProperty(document, &EditorDocument::backgroundMode, &EditorDocument::setBackgroundMode)));
    // Empty and hidden until a report carries an error.
    m_problem = addCaption(QString());
    m_problem->setObjectName(QStringLiteral("backdropProblem"));
    m_problem->hide();

    m_wallpaperRows = add(stack(7));
    m_wallpapers = new WallpaperGrid(wallpapers, document, *m_sources, report);
    addTo(m_wallpaperRows, m_wallpapers);

    m_gradientRows = add(stack(11));
    {
        auto* presets = new QWidget;
        QList<QWidget*> swatches;
        for (const GradientPreset& preset : BackdropSources::gradientPresets()) {
            auto* swatch = new SwatchButton(preset.name, preset.colors);
            connect(
                swatch, &QAbstractButton::clicked, this, [this, preset] { m_sources->applyPreset(preset); });
            swatches.append(swatch);
        }
        makeSwatchGrid(presets, swatches);
        addTo(m_gradientRows, presets);
        auto* kind = makeRawSegments<GradientKind>(QStringLiteral("Type"),
            documentProperty(document, &EditorDocument::gradientKind, &EditorDocument::setGradientKind));
        addTo(m_gradientRows, kind);
        m_stops = new ColorStopEditor(documentProperty(document, &EditorDocument::backgroundGradientStops,
                                          &EditorDocument::setBackgroundGradientStops),
            8, 14);
        addTo(m_gradientRows, m_stops);
        m_angle = new SliderRow(QStringLiteral("Angle"), false, QStringLiteral("°"), 0, 360,
            documentProperty(document, &EditorDocument::gradientAngle, &EditorDocument::setGradientAngle));
        addTo(m_gradientRows, m_angle);
        // These controls sit in the gradient stack rather than being passed to add(), and are
        // refreshed here.
        onRefresh([kind, this] {
            kind->refresh();
            m_stops->refresh();
            m_angle->refresh();
        });
    }

    m_solidRows = add(stack(11));
    {
        auto* colors = new QWidget;
        QList<QWidget*> swatches;
        for (const NamedColor& named : BackdropSources::solidColors()) {
            auto* swatch = new SwatchButton(named.name, { named.color });
            // Each solid swatch applies its own captured colour through the sources.
            connect(swatch, &QAbstractButton::clicked, this,
                [this, color = named.color] { m_sources->applySolidColor(color); });
            swatches.append(swatch);
        }
        makeSwatchGrid(colors, swatches);
        addTo(m_solidRows, colors);
        // The solid colour is the backdrop's start colour in the document.
        auto* well = new ColorWell(QStringLiteral("Color"), false,
            layerColorBinding(documentProperty(
                document, &EditorDocument::backgroundStartColor, &EditorDocument::setBackgroundStartColor)));
        addTo(m_solidRows, well);
        onRefresh([well] { well->refresh(); });
    }

    m_imageRows = add(stack(11));
    m_image = new BackgroundImageControls(document, *m_sources, report);
    addTo(m_imageRows, m_image);
    // The wallpaper grid and image controls are likewise inside plain stacks, so they are
    // refreshed by hand.
    onRefresh([this] {
        m_wallpapers->refresh();
        m_image->refresh();
    });

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    add(divider);
    add(new SliderRow(QStringLiteral("Padding"), false, QStringLiteral("px"), 0, 160,
        documentProperty(document, &EditorDocument::padding, &EditorDocument::setPadding)));
    add(new SliderRow(QStringLiteral("Rounded corners"), false, QStringLiteral("px"), 0, 80,
        documentProperty(document, &EditorDocument::cornerRadius, &EditorDocument::setCornerRadius)));
    m_shadow = add(
        new ShadowControls(documentProperty(document, &EditorDocument::shadow, &EditorDocument::setShadow)));
    add(new SliderRow(QStringLiteral("Background blur"), false, QString(), 0, 20,
        documentProperty(document, &EditorDocument::backgroundBlur, &EditorDocument::setBackgroundBlur)));

    onRefresh([this] {
        // Comparing with m_shownMode catches only a change away from gradient. A refresh that
        // keeps the gradient mode leaves the stop selection alone.
        const BackgroundMode mode = m_document.backgroundMode();
        // Leaving the gradient rows drops the stop selection: they come back with none.
        if (mode != m_shownMode && m_shownMode == BackgroundMode::gradient)
            m_stops->forgetSelection();
        m_shownMode = mode;
        m_wallpaperRows->setVisible(mode == BackgroundMode::wallpaper);
        m_gradientRows->setVisible(mode == BackgroundMode::gradient);
        m_solidRows->setVisible(mode == BackgroundMode::solid);
        m_imageRows->setVisible(mode == BackgroundMode::image);
        // A radial gradient has no angle, so the angle row hides for it even inside the gradient
        // rows.
        m_angle->setVisible(m_document.gradientKind() != GradientKind::radial);
    });
    refresh();
}

BackgroundSection::~BackgroundSection() = default;

// Returns the stack for a mode, or null for the transparent backdrop, which has no rows of its
// own.
QWidget* BackgroundSection::rowsOf(BackgroundMode mode) const
{
    switch (mode) {
    case BackgroundMode::wallpaper:
        return m_wallpaperRows;
    case BackgroundMode::gradient:
        return m_gradientRows;
    case BackgroundMode::solid:
        return m_solidRows;
    case BackgroundMode::image:
        return m_imageRows;
    case BackgroundMode::transparent:
        break;
    }
    return nullptr;
}

void BackgroundSection::report(const std::expected<void, QString>& outcome)
{
    // Success clears and hides the line; a failure shows its message.
    m_problem->setText(outcome ? QString() : outcome.error());
    m_problem->setVisible(!outcome);
    // A failed load changes nothing in the document, yet the remembered picture may be new.
    refresh();
}

} // namespace glimplet
