#pragma once
#include "shell/screen_catalog.h"

// Every subsystem's screens, as the menus of the program's main window offer them. main() and the
// menu tests both take the catalogue from here, so a subsystem left out fails the tests.
ScreenCatalog programScreens();
