/*
 * Registers the zone clock screen under its form name, creating it with the given parent.
 */
#include "zoneclock/catalog.h"

#include "zoneclock/zone_clock_screen.h"

void addZoneclockScreens(ScreenCatalog& catalog) {
    catalog.insert(QStringLiteral("frmTZ3957"),
                   [](QWidget* parent) -> QDialog* { return new ZoneClockScreen(parent); });
}
