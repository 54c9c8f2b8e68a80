#pragma once
#include "network/discovery_list.h"
#include "support/screen_rig.h"

#include <QLineEdit>
#include <QWidget>
inline QLineEdit* box(QWidget* screen, const QString& name) {
    return child<QLineEdit>(screen, name);
}

// The discovery screen's list of found clocks, a line of it as shown, and where that line is.
inline DiscoveryList* list(QWidget* screen) {
    return child<DiscoveryList>(screen, QStringLiteral("List1"));
}
inline QString shownLine(DiscoveryList* list, int row) {
    return list->model()->index(row, 0).data().toString();
}
inline QPoint lineCentre(DiscoveryList* list, int row) {
    return list->visualRect(list->model()->index(row, 0)).center();
}

// The transport switches as data.ini holds them, and the NTP delay; takes effect at the next start.
inline void setSwitches(TestFolder& folder, bool ethernet, bool serial, int ntpDelayMs = 5) {
    const QString s = QStringLiteral("CommMethod");
    folder.write(s, QStringLiteral("Ethernet"), ethernet ? QStringLiteral("1") : QStringLiteral("0"));
    folder.write(s, QStringLiteral("Serial"), serial ? QStringLiteral("1") : QStringLiteral("0"));
    folder.write(s, QStringLiteral("NTPIP_Delay"), QString::number(ntpDelayMs));
    folder.restart();
}
