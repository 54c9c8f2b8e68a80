#include "shell/screen_catalog.h"

#if __has_include("setup/catalog.h")
#include "setup/catalog.h"
#define HAVE_SETUP_SCREENS
#endif
#if __has_include("lettering/catalog.h")
#include "lettering/catalog.h"
#define HAVE_LETTERING_SCREENS
#endif
#if __has_include("counters/catalog.h")
#include "counters/catalog.h"
#define HAVE_COUNTERS_SCREENS
#endif
#if __has_include("alarms/catalog.h")
#include "alarms/catalog.h"
#define HAVE_ALARMS_SCREENS
#endif
#if __has_include("marquee/catalog.h")
#include "marquee/catalog.h"
#define HAVE_MARQUEE_SCREENS
#endif
#if __has_include("messages/catalog.h")
#include "messages/catalog.h"
#define HAVE_MESSAGES_SCREENS
#endif
#if __has_include("network/catalog.h")
#include "network/catalog.h"
#define HAVE_NETWORK_SCREENS
#endif
#if __has_include("zoneclock/catalog.h")
#include "zoneclock/catalog.h"
#define HAVE_ZONECLOCK_SCREENS
#endif

const ScreenCatalog& screenCatalog() {
    static const ScreenCatalog catalog = [] {
        ScreenCatalog c;
#ifdef HAVE_SETUP_SCREENS
        addSetupScreens(c);
#endif
#ifdef HAVE_LETTERING_SCREENS
        addLetteringScreens(c);
#endif
#ifdef HAVE_COUNTERS_SCREENS
        addCountersScreens(c);
#endif
#ifdef HAVE_ALARMS_SCREENS
        addAlarmsScreens(c);
#endif
#ifdef HAVE_MARQUEE_SCREENS
        addMarqueeScreens(c);
#endif
#ifdef HAVE_MESSAGES_SCREENS
        addMessagesScreens(c);
#endif
#ifdef HAVE_NETWORK_SCREENS
        addNetworkScreens(c);
#endif
#ifdef HAVE_ZONECLOCK_SCREENS
        addZoneclockScreens(c);
#endif
        return c;
    }();
    return catalog;
}
