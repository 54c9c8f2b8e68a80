#pragma once
#include "shell/screen_catalog.h"

// The clock setup screens: utility commands, time zone rules (two menu items), sunrise/sunset.
void addSetupScreens(ScreenCatalog& catalog);
