/*
 * Turns box text into ports and scan bounds, walks the address range, decides which addresses get
 * the identify query, and turns replies into list lines and list lines back into an address and a
 * name. Numbers come from leadingNumber and pass through roundedWhole, which clamps them to plus
 * or minus 1e12 so that huge text stays large instead of wrapping.
 */
#include "network/discovery.h"

#include "platform/code_page_1252.h"
#include "shell/leading_number.h"
#include "shell/reply_check.h"

#include <cmath>

namespace {
// Far beyond any octet or port, and far from overflowing.
constexpr double NumberLimit = 1e12;

qint64 roundedWhole(double value) {
    if (std::isnan(value))
        return 0;
    // NaN gives 0. nearbyint rounds in the current rounding mode, which ties to even by default,
    // so 2.5 gives 2.
    return qint64(std::nearbyint(std::clamp(value, -NumberLimit, NumberLimit)));
}

qint64 leadingWhole(const QString& text) {
    return roundedWhole(leadingNumber(text).value);
}

QString numberText(double value) {
    // A whole value prints without a decimal point, so 10.0 gives "10"; any other value uses
    // QString::number's default format.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < NumberLimit)
        return QString::number(qint64(value));
    return QString::number(value);
}
} // namespace

const QString& newFirmwarePortText() {
    static const QString text = QStringLiteral("16001");
    return text;
}

std::optional<int> openingPort(const QString& text) {
    const QString trimmed = text.trimmed();
    const LeadingNumber lead = leadingNumber(trimmed);
    // The whole trimmed text must be the number, so "80x" and an empty box are both rejected.
    if (trimmed.isEmpty() || lead.length != trimmed.size())
        return std::nullopt;
    const qint64 port = roundedWhole(lead.value);
    // Port 0 is accepted here even though usablePort refuses it.
    if (port < 0 || port > 65535)
        return std::nullopt;
    return int(port);
}

qint64 leadingPort(const QString& text) {
    return leadingWhole(text);
}

bool usablePort(qint64 port) {
    return port >= 1 && port <= 65535;
}

ScanBounds scanBounds(const QStringList& startBoxes, const QStringList& endBoxes) {
    ScanBounds bounds;
    for (int i = 0; i < 4; ++i) {
        bounds.start[i] = leadingWhole(startBoxes.value(i));
        bounds.end[i] = leadingWhole(endBoxes.value(i));
    }
    return bounds;
}

bool boundsOutOfRange(const ScanBounds& b) {
    bool outside = false;
    for (int i = 0; i < 4; ++i) {
        if (b.start[i] > b.end[i])
            return false; // nothing is walked at all
        if (b.start[i] < 0 || b.end[i] > 255)
            outside = true;
    }
    return outside;
}

QString boundsText(const ScanBounds& b) {
    QStringList start, end;
    for (int i = 0; i < 4; ++i) {
        start << QString::number(b.start[i]);
        end << QString::number(b.end[i]);
    }
    return start.join(QLatin1Char('.')) + QStringLiteral(" to ") + end.join(QLatin1Char('.'));
}

void walkScan(const ScanBounds& b, const std::function<bool(const ScanAddress&)>& visit) {
    std::array<int, 4> from{}, to{};
    for (int i = 0; i < 4; ++i) {
        // Clamped before the cast: a bound far beyond an int must not wrap into the range.
        from[i] = int(std::clamp<qint64>(b.start[i], 0, 256));
        // Start 250 with end 300 walks 250 to 255. Start 300 becomes 256, which is above any end,
        // so the walk returns at once.
        to[i] = int(std::clamp<qint64>(b.end[i], -1, 255));
        if (from[i] > to[i])
            return;
    }
    for (int a = from[0]; a <= to[0]; ++a)
        for (int bb = from[1]; bb <= to[1]; ++bb)
            for (int c = from[2]; c <= to[2]; ++c)
                for (int d = from[3]; d <= to[3]; ++d)
                    if (!visit({a, bb, c, d}))
                        return;
}

QString scanAddressText(const ScanAddress& a) {
    return QStringLiteral("%1.%2.%3.%4").arg(a[0]).arg(a[1]).arg(a[2]).arg(a[3]);
}

bool queryQualifies(const ScanAddress& a) {
    if (a[0] == 255 && a[1] == 255 && a[2] == 255 && a[3] == 255)
        return true;
    // A last octet of 255 is never asked, and neither is any address beginning 255.255.255 except
    // the full 255.255.255.255.
    return a[3] < 255 && (a[0] < 255 || a[1] < 255 || a[2] < 255);
}

SendStep scanStep(bool qualifies) {
    SendStep step;
    // A step that does not qualify has no frame but keeps the pause, so each address takes the
    // same time.
    if (qualifies)
        step.frame = fixedFrame(IdentifyQueryFrame());
    step.via = Via::Datagram;
    step.pause = StepPause{.ms = ScanPauseMs};
    return step;
}

QString discoveryListLine(const QByteArray& reply, bool withName, LineText form) {
    const auto field = [&](qsizetype from, qsizetype size) {
        const QString text = fromBytes(reply.mid(from, size));
        return form == LineText::Shown ? shownText(text) : text;
    };
    QStringList pairs;
    // The MAC is reply offsets 3 to 14, read as six two-byte pairs.
    for (int i = 0; i < 6; ++i)
        pairs << field(3 + 2 * i, 2);
    QString line = QStringLiteral("IP: ") + field(16, 15) + QLatin1Char('\t') + QStringLiteral("   MAC: ") +
                   pairs.join(QLatin1Char('-'));
    if (withName)
        line += QStringLiteral("     NAME: ") + field(32, 20);
    return line;
}

QString replyClockName(const QByteArray& reply) {
    return fromBytes(reply.mid(32, 20));
}

QString chosenLineAddress(const QString& line) {
    QStringList octets;
    for (int start : {4, 8, 12, 16})
        octets << numberText(leadingNumber(line.mid(start, 3)).value);
    return octets.join(QLatin1Char('.'));
}

QString chosenLineName(const QString& line) {
    // 56 is where the name starts: "IP: " (4) plus 15 gives 19, the tab makes 20, "   MAC: " makes
    // 28, the 17 MAC characters make 45, and "     NAME: " makes 56.
    return line.mid(56, 20);
}
