#pragma once
#include "shell/screen_catalog.h"

// The alarm schedule editor and the alarm configuration screen.
void addAlarmsScreens(ScreenCatalog& catalog);
