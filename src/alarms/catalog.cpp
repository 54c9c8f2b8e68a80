#include "alarms/catalog.h"
#include "alarms/alarm_config_screen.h"

void addAlarmsScreens(ScreenCatalog& catalog) {
    catalog.insert(QStringLiteral("frmAlarm"), [](QWidget* parent) -> QDialog* { return new AlarmConfigScreen(parent); });
}
