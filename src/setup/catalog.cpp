/*
 * Registers the three setup dialogs in the screen catalog under their form names. Each entry is a
 * factory that builds a new dialog under the parent it is given.
 */
#include "setup/catalog.h"

#include "setup/sunrise_screen.h"
#include "setup/tz_config_screen.h"
#include "setup/utility_screen.h"

void addSetupScreens(ScreenCatalog& catalog) {
    catalog.insert(QStringLiteral("frmCommands"),
                   [](QWidget* parent) -> QDialog* { return new UtilityScreen(parent); });
    catalog.insert(QStringLiteral("frmTZConfig"),
                   [](QWidget* parent) -> QDialog* { return new TzConfigScreen(parent); });
    catalog.insert(QStringLiteral("frmSunriseSunset"),
                   [](QWidget* parent) -> QDialog* { return new SunriseScreen(parent); });
}
