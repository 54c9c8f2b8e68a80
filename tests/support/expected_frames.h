#pragma once
#include <QByteArray>

// The frames a device expects, written out here apart from the program's own builders, so that a
// fault in those shows as a difference.

inline QByteArray xs(int count) {
    return QByteArray(count, 'x');
}
inline QByteArray blanks(int count) {
    return QByteArray(count, ' ');
}
// A zone number as the title and rule frames carry it: two characters, blank-padded (" 7", "12").
inline QByteArray zoneField(int zone) {
    return QByteArray::number(zone).rightJustified(2, ' ');
}

// The 35-byte envelope: "*!", the address, the code, the data, 'x' up to 34 characters, "#".
QByteArray expectedFrame(const QByteArray& address, const QByteArray& code, const QByteArray& data = {});
// The save (11) and reset (16) frames to `address`.
QByteArray expectedSave(const QByteArray& address);
QByteArray expectedReset(const QByteArray& address);
// The identify query, to no address in particular: 'x' in the address, a 'T' in the fill.
QByteArray expectedIdentifyQuery();
