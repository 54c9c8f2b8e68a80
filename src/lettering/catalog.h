#pragma once
#include "shell/screen_catalog.h"

// A title editor for every lettering layout whose row says it is offered.
void addLetteringScreens(ScreenCatalog& catalog);
