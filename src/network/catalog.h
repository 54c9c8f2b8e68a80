#pragma once
#include "shell/screen_catalog.h"

// The network screens: NTP time servers and clock IP discovery.
void addNetworkScreens(ScreenCatalog& catalog);
