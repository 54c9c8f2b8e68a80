/*
 * Registers the moving-message screen as frmMMDisplay, with a new screen made on each call.
 */
#include "marquee/catalog.h"

#include "marquee/mm_display_screen.h"

void addMarqueeScreens(ScreenCatalog& catalog) {
    catalog.insert(QStringLiteral("frmMMDisplay"),
                   [](QWidget* parent) -> QDialog* { return new MMDisplayScreen(parent); });
}
