#pragma once
#include "shell/screen_catalog.h"

// The lettering screens that the main window's menus open.
void addLetteringScreens(ScreenCatalog& catalog);
