#pragma once
#include "shell/screen_catalog.h"

// The two stored-message screens and the status board.
void addMessagesScreens(ScreenCatalog& catalog);
