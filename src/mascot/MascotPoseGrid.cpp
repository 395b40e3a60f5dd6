/*
 * Builds a captioned grid of selectable pose tiles bound to a shared mascot style, and writes the
 * picked pose back through that binding. The constructor lays out a caption above a grid whose
 * columns stretch equally, then calls refresh. refresh rebuilds the tiles only when the style's 3D
 * flag differs from the one they were last built for; m_studio starts empty, so the first refresh
 * always builds. Each tile's click copies the current style, sets its pose, stores it and
 * refreshes, so the selection mark follows the stored pose. Tiles are matched to that pose by
 * their raw id.
 */
#include "mascot/MascotPoseGrid.h"

#include "platform/icons/Icons.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace glimplet {

// Every enum case returns here; the trailing empty string is reached only for a value outside the
// listed cases.
QString poseLabel(TuvoMascotPose pose)
{
    switch (pose) {
    case TuvoMascotPose::freeArms:
        return QStringLiteral("Free arms");
    case TuvoMascotPose::pointRight:
        return QStringLiteral("Point right");
    case TuvoMascotPose::pointLeft:
        return QStringLiteral("Point left");
    case TuvoMascotPose::shrug:
        return QStringLiteral("Shrug");
    case TuvoMascotPose::thinking:
        return QStringLiteral("Thinking");
    case TuvoMascotPose::celebrate:
        return QStringLiteral("Celebrate");
    case TuvoMascotPose::crossedArms:
        return QStringLiteral("Arms crossed");
    case TuvoMascotPose::thumbsUp:
        return QStringLiteral("Thumbs up");
    case TuvoMascotPose::presenting:
        return QStringLiteral("Presenting");
    }
    return {};
}

// Free arms and both pointing poses share one symbol, so their tiles differ only by label.
QString poseSymbolName(TuvoMascotPose pose)
{
    switch (pose) {
    case TuvoMascotPose::freeArms:
    case TuvoMascotPose::pointRight:
    case TuvoMascotPose::pointLeft:
        return Icons::symbol("hand.point.right");
    case TuvoMascotPose::shrug:
        return Icons::symbol("hands.and.sparkles");
    case TuvoMascotPose::thinking:
        return Icons::symbol("brain.head.profile");
    case TuvoMascotPose::celebrate:
        return Icons::symbol("hands.clap");
    case TuvoMascotPose::crossedArms:
        return Icons::symbol("figure.arms.open");
    case TuvoMascotPose::thumbsUp:
        return Icons::symbol("hand.thumbsup");
    case TuvoMascotPose::presenting:
        return Icons::symbol("rectangle.on.rectangle");
    }
    return {};
}

// Only free arms and thumbs up are excluded. rebuildTiles drops free arms in both modes, so in
// studio mode thumbs up is the one extra pose hidden.
bool isStudioPose(TuvoMascotPose pose)
{
    return pose != TuvoMascotPose::freeArms && pose != TuvoMascotPose::thumbsUp;
}

MascotPoseGrid::MascotPoseGrid(
    MascotBinding<TuvoMascotStyle> style, MascotGridColumns columns, QWidget* parent)
    : QWidget(parent)
    , m_style(std::move(style))
    , m_columns(columns)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(7);
    stack->addWidget(makeCaptionLabel(QStringLiteral("Pose"), this));
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(columns.spacing);
    m_grid->setVerticalSpacing(7);
    for (int column = 0; column < columns.count; ++column)
        m_grid->setColumnStretch(column, 1);
    stack->addLayout(m_grid);
    refresh();
}

// Old tiles are deleted outright before new ones are built, and their click connections go with
// them. Grid cells fill row by row from a running index of the tiles actually kept, so skipped
// poses leave no gaps. With three columns, the fourth kept pose lands at row 1, column 0.
void MascotPoseGrid::rebuildTiles(bool studio)
{
    for (MascotGridTile* tile : m_tiles)
        delete tile;
    m_tiles.clear();
    QFont titleFont = font();
    titleFont.setPixelSize(9);
    titleFont.setWeight(QFont::Medium);
    const QColor accent = palette().color(QPalette::Highlight);
    int index = 0;
    for (TuvoMascotPose pose : allCases<TuvoMascotPose>()) {
        // Free arms never gets a tile, so it can only be reached as the style's unset default.
        if (pose == TuvoMascotPose::freeArms || (studio && !isStudioPose(pose)))
            continue;
        auto* tile = new MascotGridTile(toRaw(pose), accent, 0.18, 7, this);
        tile->setObjectName(QStringLiteral("pose-") + toRaw(pose));
        tile->setText(poseLabel(pose));
        tile->setToolTip(poseLabel(pose));
        tile->setAccessibleName(poseLabel(pose));
        tile->setTitleFont(titleFont, 14, 1);
        tile->setMinimumWidth(m_columns.minimumWidth);
        tile->setPicture(Icons::pixmap(poseSymbolName(pose), 22, palette().color(QPalette::WindowText),
                             devicePixelRatioF()),
            QSize(22, 22));
        connect(tile, &QAbstractButton::clicked, this, [this, pose] {
            TuvoMascotStyle style = m_style.get();
            style.pose = pose;
            m_style.set(style);
            refresh();
        });
        // Integer division gives the row and the remainder gives the column; m_columns.count must
        // be non-zero.
        m_grid->addWidget(tile, index / m_columns.count, index % m_columns.count);
        m_tiles.push_back(tile);
        ++index;
    }
}

void MascotPoseGrid::refresh()
{
    const TuvoMascotStyle style = m_style.get();
    // A style with no 3D setting counts as flat.
    const bool studio = style.uses3D.value_or(false);
    if (m_studio != studio) {
        m_studio = studio;
        rebuildTiles(studio);
    }
    // An unset pose counts as free arms, which has no tile, so then no tile is marked selected.
    const QString current = toRaw(style.pose.value_or(TuvoMascotPose::freeArms));
    for (MascotGridTile* tile : m_tiles)
        tile->setSelected(tile->id() == current);
}

} // namespace glimplet
