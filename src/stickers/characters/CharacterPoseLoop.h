#pragma once

#include <QList>
#include <QPainterPath>
#include <QRectF>

namespace glimplet {

// The looping stroke that stands for a pose being generated: one open subpath of five cubic curves drawn
// on a 40 × 40 grid scaled to the rectangle's size (its origin is not added).
QPainterPath characterPoseLoopPath(const QRectF& rect);

// The part of `path` between two fractions of its length (0 ≤ from ≤ to ≤ 1), as a polyline fine enough
// for a stroke of a few pixels. Qt has no trimmed stroke of its own.
QPainterPath trimmedPath(const QPainterPath& path, double from, double to);

// Where the bright segment starts: once round every 1.25 s from the clock alone, so every indicator on
// screen moves in step; fixed at 0.08 while generation is not running.
double poseLoopPhase(double seconds, bool animated);

// One stretch of the path to stroke, as fractions of its length.
struct PoseLoopStretch {
    double from = 0;
    double to = 0;
    friend bool operator==(const PoseLoopStretch&, const PoseLoopStretch&) = default;
};
// The segment covers 22 % of the path from the phase; past the end it goes on from the start.
QList<PoseLoopStretch> poseLoopStretches(double phase);

// The stroke widths for an indicator `size` points square.
double poseLoopTrackWidth(double size);
double poseLoopSegmentWidth(double size);

} // namespace glimplet
