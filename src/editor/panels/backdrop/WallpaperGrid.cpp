/*
 * Builds the wallpaper rows: a caption, a grid of at most shownLimit swatches and the gradient
 * button. WallpaperSwatch draws nothing itself; its child WallpaperThumbnail paints the picture
 * and the mark. Clicking a swatch asks BackdropSources to load that file as a wallpaper backdrop
 * and passes the result to report. refresh marks each swatch whose object name matches the
 * document's background image name, and shows the gradient button only while the document has a
 * background image.
 */
#include "editor/panels/backdrop/WallpaperGrid.h"

#include "editor/model/EditorDocument.h"
#include "editor/panels/backdrop/BackdropSources.h"
#include "editor/panels/backdrop/SwatchButton.h"
#include "editor/panels/backdrop/WallpaperThumbnail.h"
#include "editor/panels/kit/InspectorFonts.h"
#include "platform/icons/Icons.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace glimplet {

WallpaperSwatch::WallpaperSwatch(const QString& path, QWidget* parent)
    : QAbstractButton(parent)
{
    const QFileInfo file(path);
    setObjectName(file.fileName());
    // completeBaseName drops only the last extension; the object name keeps the full file name
    // because refresh compares against it.
    setToolTip(file.completeBaseName());
    setAccessibleName(file.completeBaseName());
    setFixedSize(24, 24);
    setCursor(Qt::PointingHandCursor);
    // The thumbnail covers the whole button and ignores mouse events, so clicks still reach the
    // swatch.
    m_thumbnail = new WallpaperThumbnail(path, QSize(24, 24), 5, this);
}

WallpaperGrid::WallpaperGrid(const QStringList& wallpapers, EditorDocument& document,
    const BackdropSources& sources, Report report, QWidget* parent)
    : BoundControl(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("wallpaperGrid"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);
    auto caption = [](const QString& text) {
        auto* label = new QLabel(text);
        label->setFont(InspectorFonts::caption());
        label->setForegroundRole(QPalette::PlaceholderText);
        return label;
    };
    column->addWidget(caption(QStringLiteral("Wallpapers")));
    if (wallpapers.isEmpty()) {
        column->addWidget(caption(QStringLiteral("No system wallpapers found")));
    } else {
        auto* grid = new QWidget;
        QList<QWidget*> cells;
        // Takes the first shownLimit paths, or all of them if there are fewer.
        for (const QString& path : wallpapers.mid(0, shownLimit)) {
            auto* swatch = new WallpaperSwatch(path);
            // sources is captured by reference, so it must outlive this grid; report and path are
            // copied.
            connect(swatch, &QAbstractButton::clicked, this, [&sources, report, path] {
                report(sources.loadBackgroundImage(path, BackgroundMode::wallpaper));
            });
            m_swatches.append(swatch);
            cells.append(swatch);
        }
        // Installs the layout on grid with the default seven columns.
        makeSwatchGrid(grid, cells);
        column->addWidget(grid);
    }
    m_gradient = new QPushButton(
        Icons::icon(QStringLiteral("sparkles")), QStringLiteral("Create gradient from wallpaper"));
    m_gradient->setObjectName(m_gradient->text());
    // Kept from becoming a dialog's default button, so Enter does not trigger it.
    m_gradient->setAutoDefault(false);
    m_gradient->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_gradient, &QPushButton::clicked, this, [&sources] { sources.sampleGradientFromImage(); });
    column->addWidget(m_gradient);
    refresh();
}

void WallpaperGrid::refresh()
{
    // The chosen wallpaper is known by its file name, so the same picture chosen elsewhere lights it too.
    const std::optional<QString> name = m_document.backgroundImageName();
    // Two swatches with the same file name from different folders are both marked.
    for (WallpaperSwatch* swatch : m_swatches)
        swatch->thumbnail()->setMarked(name && *name == swatch->objectName());
    m_gradient->setVisible(!m_document.backgroundImage().isNull());
}

} // namespace glimplet
