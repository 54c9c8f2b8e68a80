#pragma once
#include "support/patience.h"
#include "support/serial_peer.h"

#include <QLineEdit>
#include <QStringList>
#include <QTest>

// Sends `burst` to the program in one go, as a device that answers with much more behind its
// reply (its later frames, noise) or ahead of it, and returns the first text `box` shows after
// it: the value of the reply that the screen read first (empty when it shows none). Later frames
// that arrive after the screen's read may be shown after it, as replies of their own.
inline QString firstShownAfterBurst(SerialPeer& peer, QLineEdit* box, const QByteArray& burst) {
    QStringList shown;
    const auto record =
        QObject::connect(box, &QLineEdit::textChanged, [&](const QString& text) { shown << text; });
    peer.flood(burst);
    const bool any = QTest::qWaitFor([&] { return !shown.isEmpty(); }, PatientWaitMs);
    QObject::disconnect(record);
    return any ? shown.first() : QString();
}
