/*
 * Registers the alarm schedule editor as "Alarmentry" and the alarm configuration screen as
 * "frmAlarm". Each entry builds a new screen under the parent it is given.
 */
#include "alarms/catalog.h"
#include "alarms/alarm_config_screen.h"
#include "alarms/alarm_editor.h"

void addAlarmsScreens(ScreenCatalog& catalog) {
    catalog.insert(QStringLiteral("Alarmentry"),
                   [](QWidget* parent) -> QDialog* { return new AlarmEditor(parent); });
    catalog.insert(QStringLiteral("frmAlarm"),
                   [](QWidget* parent) -> QDialog* { return new AlarmConfigScreen(parent); });
}
