/*
 * Fills one catalogue by calling each of the eight subsystems' add functions on it in turn, then
 * returns the filled catalogue.
 */
#include "app/program_screens.h"

#include "alarms/catalog.h"
#include "counters/catalog.h"
#include "lettering/catalog.h"
#include "marquee/catalog.h"
#include "messages/catalog.h"
#include "network/catalog.h"
#include "setup/catalog.h"
#include "zoneclock/catalog.h"

ScreenCatalog programScreens() {
    ScreenCatalog screens;
    addSetupScreens(screens);
    addLetteringScreens(screens);
    addCountersScreens(screens);
    addAlarmsScreens(screens);
    addMarqueeScreens(screens);
    addMessagesScreens(screens);
    addNetworkScreens(screens);
    addZoneclockScreens(screens);
    return screens;
}
