#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The window place when nothing is stored, in twips (left and top alike).
constexpr int DefaultPlaceTwips = 1000;

// The frame a window of `frameSize` opens with inside `area`: `wanted`'s top-left kept where the
// window fits there, else moved the least that puts it wholly inside; a window larger than the area
// takes the area's size in that direction (its content then scrolls).
QRect fittedFrame(QPoint wanted, QSize frameSize, const QRect& area);

// Where a window stored at `stored` (its frame's top-left corner, in pixels) opens, and how large,
// given its frame size and the available area of every screen. The window opens on the screen that
// holds that corner, or else on the first one its top edge reaches, wholly inside that screen's
// available area (fittedFrame). A place off every screen (its monitor unplugged, say) gives the
// default place on the primary screen, DefaultPlaceTwips in from the corner of `primary`'s
// available area, fitted the same way.
QRect windowPlace(QPoint stored, QSize frameSize, const QList<QRect>& available, const QRect& primary);
