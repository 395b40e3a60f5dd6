#pragma once

#include "mascot/MascotBinding.h"
#include "mascot/MascotGridTile.h"
#include "mascot/TuvoMascotStyle.h"

#include <QWidget>

class QGridLayout;
#include <vector>

namespace glimplet {

// The name of a fixed pose as the panels show it ("Point right", "Arms crossed", …).
QString poseLabel(TuvoMascotPose pose);
// The symbol that stands for a pose on its tile.
QString poseSymbolName(TuvoMascotPose pose);
// Whether the 3D figure offers the pose (every fixed pose but thumbs up).
bool isStudioPose(TuvoMascotPose pose);

// Picks one of the fixed poses by its symbol and name; writes `pose` and marks the current one.
class MascotPoseGrid : public QWidget {
    Q_OBJECT
public:
    MascotPoseGrid(
        MascotBinding<TuvoMascotStyle> style, MascotGridColumns columns, QWidget* parent = nullptr);

    void refresh();

    const std::vector<MascotGridTile*>& tiles() const { return m_tiles; }

private:
    void rebuildTiles(bool studio);

    MascotBinding<TuvoMascotStyle> m_style;
    MascotGridColumns m_columns;
    QGridLayout* m_grid = nullptr;
    std::vector<MascotGridTile*> m_tiles;
    std::optional<bool> m_studio;
};

} // namespace glimplet
