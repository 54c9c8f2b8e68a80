#include "counters/readback_reply.h"

#include "platform/code_page_1252.h"
#include "shell/command_frame.h" // trimBlanks

#include <QStringList>
#include <algorithm>

int characterTenthBits(const QString& settings) {
    const QStringList parts = settings.split(QLatin1Char(','));
    auto part = [&](int i, const QString& fallback) {
        return i < parts.size() ? parts[i].trimmed() : fallback;
    };
    // Numbers a port would refuse count as the usual 8 data bits and 1 stop bit, so no text can
    // push the arithmetic below out of range.
    int data = part(2, QStringLiteral("8")).toInt();
    if (data < 5 || data > 8)
        data = 8;
    const bool parity = part(1, QStringLiteral("n")).compare(QLatin1String("n"), Qt::CaseInsensitive) != 0;
    bool stopOk = false;
    const double stop = part(3, QStringLiteral("1")).toDouble(&stopOk);
    const int stopTenths = stopOk && stop >= 1 && stop <= 2 ? qRound(stop * 10) : 10;
    return 10 /* start */ + data * 10 + (parity ? 10 : 0) + stopTenths;
}

int countReplyPauseMs(const QString& settings) {
    const int baud = settings.section(QLatin1Char(','), 0, 0).trimmed().toInt(); // 0 when out of range
    if (baud <= 0)
        return 35;
    // At most 23 * 120 tenths of a bit: the sum below stays far inside 64 bits, the result inside int.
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

std::optional<QString> parseCountReply(const QByteArray& reply) {
    if (!reply.startsWith('*'))
        return std::nullopt;
    return fromBytes(reply.mid(15, 9));
}

std::optional<QString> parseElapsedReply(const QByteArray& reply) {
    if (!reply.startsWith('*'))
        return std::nullopt;
    return elapsedTimeText(reply.mid(1, 2), reply.mid(3, 2), reply.mid(5, 2));
}
