#pragma once
#include "shell/screen_catalog.h"

// The model 3957 time zone clock of the "Time Zone Display" menu.
void addZoneclockScreens(ScreenCatalog& catalog);
