#pragma once
#include "shell/screen_catalog.h"

// The moving-message screen of the main window's "Messages" menu.
void addMarqueeScreens(ScreenCatalog& catalog);
