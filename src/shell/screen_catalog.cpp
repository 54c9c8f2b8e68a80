/*
 * Gathers the screen factories of every subsystem compiled into the build. Each HAVE_..._SCREENS
 * macro present adds that subsystem's screens to one catalogue, and a build with none of them
 * yields an empty catalogue. The catalogue is built at the first call and the same instance is
 * returned on every call after.
 */
#include "shell/screen_catalog.h"

#ifdef HAVE_SETUP_SCREENS
#include "setup/catalog.h"
#endif
#ifdef HAVE_LETTERING_SCREENS
#include "lettering/catalog.h"
#endif
#ifdef HAVE_COUNTERS_SCREENS
#include "counters/catalog.h"
#endif
#ifdef HAVE_ALARMS_SCREENS
#include "alarms/catalog.h"
#endif
#ifdef HAVE_MARQUEE_SCREENS
#include "marquee/catalog.h"
#endif
#ifdef HAVE_MESSAGES_SCREENS
#include "messages/catalog.h"
#endif
#ifdef HAVE_NETWORK_SCREENS
#include "network/catalog.h"
#endif
#ifdef HAVE_ZONECLOCK_SCREENS
#include "zoneclock/catalog.h"
#endif

const ScreenCatalog& screenCatalog() {
    // A function-local static, initialised once by the language's rules, even when first calls
    // race; every caller shares the result.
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
