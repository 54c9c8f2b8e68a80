#include "shell/window_place.h"
#include "platform/user_store.h"

#include <algorithm>

QPoint windowPlace(QPoint stored, int frameWidth, const QList<QRect>& available, const QRect& primary) {
    const QRect topEdge(stored, QSize(std::max(frameWidth, 1), 1));
    for (const QRect& area : available)
        if (area.intersects(topEdge))
            return stored;
    const int inset = DefaultPlaceTwips / UserStore::TwipsPerPixel;
    return primary.topLeft() + QPoint(inset, inset);
}
