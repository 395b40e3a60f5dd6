/*
 * Builds a captioned grid of outfit tiles bound to the document's mascot style, and keeps their
 * selection mark and previews in step with that style. Clicking a tile copies the current style,
 * puts in the tile's outfit, writes the style back and calls refresh. refresh is also the entry
 * point after outside changes. It always moves the mark, but it redraws the previews only when
 * some field other than the outfit has changed since the last redraw.
 */
#include "mascot/MascotOutfitGrid.h"

#include "mascot/MascotCatalogue.h"
#include "mascot/MascotPainting.h"
#include "mascot/TuvoMascotBody.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace glimplet {

namespace {

constexpr QSize kPreviewSize(48, 62);
constexpr double kPreviewScale = 0.28;

// The figure shrunk to 0.28 and hung from the top centre of a 48 × 62 frame, its lowest part cut off.
QPixmap preview(const TuvoMascotStyle& style, qreal pixelRatio)
{
    // Allocated in device pixels and tagged with the ratio, so the 48 × 62 logical frame stays
    // sharp on dense screens.
    QPixmap pixmap(kPreviewSize * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(QRect(QPoint(0, 0), kPreviewSize));
    // Puts the figure's horizontal centre (x 80) at the frame's centre: 24 − 80 × 0.28 = 1.6. At a
    // scale of 0.28 the 240-unit figure is 67.2 tall, so its bottom 5.2 units fall outside the
    // 62-unit clip.
    painter.translate(kPreviewSize.width() / 2.0 - 80 * kPreviewScale, 0);
    painter.scale(kPreviewScale, kPreviewScale);
    TuvoMascotBody { QStringLiteral("Happy"), style, {} }.paint(painter);
    return pixmap;
}

} // namespace

MascotOutfitGrid::MascotOutfitGrid(
    MascotBinding<TuvoMascotStyle> style, MascotGridColumns columns, QWidget* parent)
    : QWidget(parent)
    , m_style(std::move(style))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(7);
    stack->addWidget(makeCaptionLabel(QStringLiteral("Outfit"), this));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(columns.spacing);
    grid->setVerticalSpacing(7);
    QFont titleFont = font();
    titleFont.setPixelSize(8);
    titleFont.setWeight(QFont::Medium);
    const QStringList& outfits = allOutfits();
    for (int index = 0; index < outfits.size(); ++index) {
        const QString& id = outfits[index];
        auto* tile = new MascotGridTile(id, MascotPainting::orange(), 0.16, 5, this);
        tile->setObjectName(QStringLiteral("outfit-") + id);
        tile->setText(outfitDisplayName(id));
        tile->setToolTip(outfitDisplayName(id));
        tile->setAccessibleName(outfitDisplayName(id));
        tile->setTitleFont(titleFont, 20, 2);
        tile->setMinimumWidth(columns.minimumWidth);
        // The id is captured by value, and the lambda changes only the outfit field of a fresh
        // copy of the bound style.
        connect(tile, &QAbstractButton::clicked, this, [this, id] {
            TuvoMascotStyle style = m_style.get();
            style.outfit = id;
            m_style.set(style);
            refresh();
        });
        // Places tiles row by row: with 3 columns, index 7 lands in row 2, column 1.
        grid->addWidget(tile, index / columns.count, index % columns.count);
        m_tiles.push_back(tile);
    }
    for (int column = 0; column < columns.count; ++column)
        grid->setColumnStretch(column, 1);
    stack->addLayout(grid);
    // The first refresh has no previewed look yet, so it draws every preview.
    refresh();
}

void MascotOutfitGrid::refresh()
{
    TuvoMascotStyle style = m_style.get();
    for (MascotGridTile* tile : m_tiles)
        tile->setSelected(tile->id() == style.outfit);

    // Previews follow every other field of the style; redraw them only when one of those changed.
    TuvoMascotStyle look = style;
    // The outfit is blanked before the comparison because each tile puts in its own; a change of
    // outfit alone therefore skips redrawing all the previews.
    look.outfit.clear();
    if (m_previewedLook && *m_previewedLook == look)
        return;
    m_previewedLook = look;
    const qreal ratio = devicePixelRatioF();
    for (MascotGridTile* tile : m_tiles) {
        TuvoMascotStyle dressed = style;
        dressed.outfit = tile->id();
        tile->setPicture(preview(dressed, ratio), kPreviewSize);
    }
}

} // namespace glimplet
