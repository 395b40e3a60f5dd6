#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QWidget;

namespace glimplet {

// Drawing helpers shared by the popover, the shelf and their buttons.
namespace ShellPainting {

// A rounded rectangle whose corners ease into the straight edges (a squircle-like curve) instead of
// meeting them in a circular arc, so small buttons look soft rather than clipped.
QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius);

// The palette's text colour with `opacity`.
QColor primary(const QWidget* widget, qreal opacity = 1);
// The palette's dimmed text colour with `opacity`.
QColor secondary(const QWidget* widget, qreal opacity = 1);
// The palette's highlight (the desktop's accent colour) with `opacity`.
QColor accent(const QWidget* widget, qreal opacity = 1);
QColor withOpacity(QColor color, qreal opacity);

// The thick, nearly opaque panel background the floating views draw behind their content.
QColor panelMaterial(const QWidget* widget);

// The shelf's orange: its prominent button and the pill of a running timer.
inline const QColor shelfOrange { 255, 149, 0 };

} // namespace ShellPainting

// Whether views should leave out scaling and animation. Off unless the user asks for it with the
// environment variable GLIMPLET_REDUCE_MOTION=1; tests and the settings can set it.
namespace MotionPreference {
bool reduceMotion();
void setReduceMotion(bool reduce);
} // namespace MotionPreference

} // namespace glimplet
