#pragma once

#include "mascot/MascotBinding.h"
#include "mascot/MascotGridTile.h"
#include "mascot/TuvoMascotStyle.h"

#include <QWidget>
#include <vector>

namespace glimplet {

// Dresses the figure: one tile per catalogue outfit, each a small preview of the figure as it is now, but in
// that outfit. Clicking a tile writes `outfit`; the tile of the current outfit is marked.
class MascotOutfitGrid : public QWidget {
    Q_OBJECT
public:
    MascotOutfitGrid(
        MascotBinding<TuvoMascotStyle> style, MascotGridColumns columns, QWidget* parent = nullptr);

    // Reads the bound style again: moves the mark and redraws the previews when the look changed.
    void refresh();

    const std::vector<MascotGridTile*>& tiles() const { return m_tiles; }

private:
    MascotBinding<TuvoMascotStyle> m_style;
    std::vector<MascotGridTile*> m_tiles;
    std::optional<TuvoMascotStyle> m_previewedLook;
};

} // namespace glimplet
