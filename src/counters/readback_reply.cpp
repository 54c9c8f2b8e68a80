#include "counters/readback_reply.h"

#include "platform/latin1.h"
#include "shell/command_frame.h" // trimBlanks

#include <QStringList>
#include <algorithm>

int characterTenthBits(const QString& settings) {
    const QStringList parts = settings.split(QLatin1Char(','));
    auto part = [&](int i, const QString& fallback) {
        return i < parts.size() ? parts[i].trimmed() : fallback;
    };
    const int data = part(2, QStringLiteral("8")).toInt();
    const bool parity = part(1, QStringLiteral("n")).compare(QLatin1String("n"), Qt::CaseInsensitive) != 0;
    const int stopTenths = qRound(part(3, QStringLiteral("1")).toDouble() * 10);
    return 10 /* start */ + (data > 0 ? data : 8) * 10 + (parity ? 10 : 0) +
           (stopTenths > 0 ? stopTenths : 10);
}

int countReplyPauseMs(const QString& settings) {
    const int baud = settings.section(QLatin1Char(','), 0, 0).trimmed().toInt();
    if (baud <= 0)
        return 35;
    constexpr int followingCharacters = 23;
    const qint64 tenthBits = qint64(followingCharacters) * characterTenthBits(settings);
    // tenths of a bit * 1000 ms / (10 * baud), rounded up
    const qint64 lineMs = (tenthBits * 1000 + 10LL * baud - 1) / (10LL * baud);
    return int(std::max<qint64>(35, lineMs + 5));
}

QString cleanElapsedPart(const QByteArray& part) {
    return (QStringLiteral(" 0") + trimBlanks(fromBytes(part))).right(2);
}

QString elapsedTimeText(const QByteArray& seconds, const QByteArray& minutes, const QByteArray& hours) {
    return cleanElapsedPart(hours) + QLatin1Char(':') + cleanElapsedPart(minutes) + QLatin1Char(':') +
           cleanElapsedPart(seconds);
}
