/*
 * Works out where a window's frame opens. fittedFrame clamps a wanted corner and size into one
 * area. windowPlace picks the screen area for a stored corner before fitting, and falls back to
 * the primary area.
 */
#include "shell/window_place.h"
#include "platform/user_store.h"

#include <algorithm>

QRect fittedFrame(QPoint wanted, QSize frameSize, const QRect& area) {
    // Capped to the area and floored at zero, so each clamp's upper bound never falls below its
    // lower one.
    const QSize size = frameSize.boundedTo(area.size()).expandedTo(QSize(0, 0));
    const int left = std::clamp(wanted.x(), area.left(), area.left() + area.width() - size.width());
    const int top = std::clamp(wanted.y(), area.top(), area.top() + area.height() - size.height());
    return QRect(QPoint(left, top), size);
}

QRect windowPlace(QPoint stored, QSize frameSize, const QList<QRect>& available, const QRect& primary) {
    // The screen of the window's corner; else the first its top edge reaches.
    const QRect topEdge(stored, QSize(std::max(frameSize.width(), 1), 1));
    const QRect* screen = nullptr;
    for (const QRect& area : available)
        if (area.contains(stored) || (!screen && area.intersects(topEdge)))
            screen = &area;
    if (screen)
        return fittedFrame(stored, frameSize, *screen);
    const int inset = DefaultPlaceTwips / UserStore::TwipsPerPixel;
    return fittedFrame(primary.topLeft() + QPoint(inset, inset), frameSize, primary);
}
