/*
 * Registers the five counter and timer screens under their form names. Each factory builds a new
 * screen under the parent it is given whenever the catalogue calls it.
 */
#include "counters/catalog.h"

#include "counters/long_timer_screen.h"
#include "counters/medium_timer_screen.h"
#include "counters/short_timer_screen.h"
#include "counters/triple_counter_screen.h"
#include "counters/updown_counter_screen.h"

namespace {
// One factory per screen type, so each insert below names only the type; a new screen is made on
// every call.
template <typename Screen> ScreenFactory factory() {
    return [](QWidget* parent) -> QDialog* { return new Screen(parent); };
}
} // namespace

void addCountersScreens(ScreenCatalog& catalog) {
    catalog.insert(QStringLiteral("frmCounter"), factory<UpDownCounterScreen>());
    catalog.insert(QStringLiteral("frmCounter3"), factory<TripleCounterScreen>());
    catalog.insert(QStringLiteral("frmShortTimer"), factory<ShortTimerScreen>());
    catalog.insert(QStringLiteral("frmMediumTimer"), factory<MediumTimerScreen>());
    catalog.insert(QStringLiteral("frmLongTimer"), factory<LongTimerScreen>());
}
