#pragma once
#include "support/screen_rig.h"

#include <QLineEdit>
#include <QWidget>
inline QLineEdit* box(QWidget* screen, const QString& name) {
    return child<QLineEdit>(screen, name);
}

// The transport switches as data.ini holds them, and the NTP delay; takes effect at the next start.
inline void setSwitches(TestFolder& folder, bool ethernet, bool serial, int ntpDelayMs = 5) {
    const QString s = QStringLiteral("CommMethod");
    folder.write(s, QStringLiteral("Ethernet"), ethernet ? QStringLiteral("1") : QStringLiteral("0"));
    folder.write(s, QStringLiteral("Serial"), serial ? QStringLiteral("1") : QStringLiteral("0"));
    folder.write(s, QStringLiteral("NTPIP_Delay"), QString::number(ntpDelayMs));
    folder.restart();
}
