#pragma once
#include <QPoint>

class QWidget;

// Every window opens wholly inside the available area of a screen, at the size its controls ask
// (each control at least its size hint, a wrapped label as tall as its lines). Where the area is
// smaller than that, the window takes the area and its content scrolls, every control keeping its
// size; a fixed window stays fixed, at the size it then has. The window is fitted at once and
// again as it first shows (some controls learn their size only then).

// At `stored` (its frame's top-left corner, in pixels), by the window place rule (windowPlace).
void fitWindowAt(QWidget* window, QPoint stored);
// Centred on the screen of its owner (the primary screen when it has none).
void fitWindowCentred(QWidget* window);
