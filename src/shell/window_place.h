#pragma once
#include <QList>
#include <QPoint>
#include <QRect>

// The window place when nothing is stored, in twips (left and top alike).
constexpr int DefaultPlaceTwips = 1000;

// Where a window stored at `stored` (its frame's top-left corner, in pixels) opens, given its frame
// width and the available area of every screen. A place that leaves some part of the window's top
// edge on a screen is kept to the pixel: the operator can reach the title bar there. A place off
// every screen (its monitor unplugged, say) gives the default place on the primary screen,
// DefaultPlaceTwips in from the corner of `primary`'s available area.
QPoint windowPlace(QPoint stored, int frameWidth, const QList<QRect>& available, const QRect& primary);
