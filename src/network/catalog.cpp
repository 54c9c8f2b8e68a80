/*
 * Registers the time server and discovery screens in the catalog under their form names; each
 * entry creates a new screen with the given parent.
 */
#include "network/catalog.h"

#include "network/discovery_screen.h"
#include "network/time_server_screen.h"

void addNetworkScreens(ScreenCatalog& catalog) {
    catalog.insert(QStringLiteral("frmTimeServerIP"),
                   [](QWidget* parent) -> QDialog* { return new TimeServerScreen(parent); });
    catalog.insert(QStringLiteral("frmDiscoverIP"),
                   [](QWidget* parent) -> QDialog* { return new DiscoveryScreen(parent); });
}
