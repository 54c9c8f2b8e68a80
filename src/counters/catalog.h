#pragma once
#include "shell/screen_catalog.h"

// The counter and timer screens of the main window's menus.
void addCountersScreens(ScreenCatalog& catalog);
