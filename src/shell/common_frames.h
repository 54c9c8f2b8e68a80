#pragma once
#include <QByteArray>
#include <QString>

// The two frames that every screen's closing and every full send end with.
QByteArray SaveConfigFrame(const QByteArray& address);  // code 11
QByteArray ResetClockFrame(const QByteArray& address);  // code 16
QByteArray IdleDisplayFrame(const QByteArray& address); // code 17

// Mode write (code 99), also sent by the alarm schedules' raw commands. Address fields 2 characters, value
// fields 9: the box text without its trailing blanks (leading ones stay), right-justified with blanks.
QByteArray modeAddressField(const QString& box);
QByteArray modeValueField(const QString& box);
QByteArray ModeWriteFrame(const QByteArray& address, const QString& addr1, const QString& addr2,
                          const QString& value1, const QString& value2);
