#pragma once

#include "stickers/tray/StickerGridModel.h"

#include <QListView>

namespace glimplet {

// How one of the tray's grids looks: flexible columns of equal width, fixed tile height, the spacing
// between tiles and the padding around the grid, the tile's rounded background, and what a tile without
// an image shows.
struct StickerGridStyle {
    enum class Placeholder { symbol, spinner, none };
    int columns = 3;
    int spacing = 6;
    int padding = 10;
    int tileHeight = 72;
    int cornerRadius = 9;
    double backgroundOpacity = 0.045;
    int imageInset = 5;
    // Points of a text label (the emoji tab's symbols).
    int textPointSize = 27;
    Placeholder placeholder = Placeholder::symbol;
};

// A lazy grid of sticker tiles: a list view in icon mode over a StickerGridModel, so only the tiles in
// view are painted and only their images are decoded. A click on a tile reports its key.
class StickerGrid final : public QListView {
    Q_OBJECT
public:
    StickerGrid(StickerGridModel& model, StickerGridStyle style, QWidget* parent = nullptr);

    StickerGridModel& gridModel() const { return m_model; }
    const StickerGridStyle& style() const { return m_style; }
    // The rectangle of the tile in row `row`, in viewport coordinates (its cell less the spacing).
    QRect tileRect(int row) const;

Q_SIGNALS:
    void tileClicked(const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateGrid();

    StickerGridModel& m_model;
    StickerGridStyle m_style;
};

} // namespace glimplet
