#include "zoneclock/zone_clock_send.h"

#include "platform/message_box.h"
#include "shell/command_frame.h"
#include "shell/lettering_layout.h"
#include "shell/program_values.h"

#include <QRegularExpression>
#include <cmath>
#include <memory>

std::optional<UtcSplit> readZoneOffset(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^ *([+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)) *$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok); // QString::toDouble reads "." in any locale
    if (!ok)
        return std::nullopt;
    const double whole = std::floor(value);
    if (whole < -99 || whole > 999) // "-100" would go out as "100"
        return std::nullopt;
    return UtcSplit{int(whole), whole != value ? 1 : 0};
}

QString zoneRulesStatus(int zone) {
    return QStringLiteral("Sending Zone %1 Rules").arg(zone);
}

namespace {

// What a zone's first step read in this pass, for its two later frames.
struct ZoneTurn {
    bool send = false;
    QString rule;
};

void refuseOffset(int zone, const QString& offset) {
    showMessage(MessageIcon::Critical, applicationTitle(),
                QStringLiteral("Zone %1: the UTC offset \"%2\" is not a number of hours from -99 to 999. "
                               "The rules of zone %1 were not sent.")
                    .arg(zone)
                    .arg(offset));
}

} // namespace

SendPlan zoneRulesSendPlan(const ZoneClockBoxes& boxes) {
    SendPlan plan;
    plan.reserve(3 * ZoneClockZones);
    for (int zone = 1; zone <= ZoneClockZones; ++zone) {
        const QByteArray field = ZoneNumberBlankPadded(zone);
        auto turn = std::make_shared<ZoneTurn>();

        SendStep hours;
        hours.before = [boxes, zone, turn] {
            *turn = {};
            if (trimBlanks(boxes.title(zone)).isEmpty())
                return;
            const QString offset = boxes.offset(zone);
            const std::optional<UtcSplit> split = readZoneOffset(offset);
            if (!split) {
                refuseOffset(zone, offset);
                return;
            }
            turn->rule = boxes.rule(zone);
            turn->send = true;
            boxes.showStatus(zoneRulesStatus(zone));
            storeUtcSplit(*split);
        };
        hours.frame = [turn, field](const StepInput& in) {
            return turn->send ? UtcHoursFrame(in.address, field, values().UtcWholeHours) : QByteArray();
        };
        hours.pauseAfter = ZoneRulesPauseMs;

        SendStep half;
        half.frame = [turn, field](const StepInput& in) {
            return turn->send ? HalfHourFrame(in.address, field, values().HalfHourFlag) : QByteArray();
        };
        half.pauseAfter = ZoneRulesPauseMs;

        SendStep rule;
        rule.frame = [turn, field](const StepInput& in) {
            return turn->send ? DaylightRuleFrame(in.address, field, turn->rule) : QByteArray();
        };
        rule.pauseAfter = ZoneRulesPauseMs;

        plan.insert(plan.end(), {hours, half, rule});
    }
    return plan;
}

SendPlan zoneClockTitlesPlan(const TitlesReader& titles, int letteringDelay) {
    SendStep clear;
    clear.status = QString();
    SendPlan plan{clear};
    const SendPlan titlesPlan =
        zoneTitlesPlan(letteringLayout(QStringLiteral("frmTZ3957")), titles, letteringDelay);
    plan.insert(plan.end(), titlesPlan.begin(), titlesPlan.end());
    return plan;
}

bool runZoneClockSend(const ZoneClockBoxes& boxes, SendLink& link) {
    if (!runPlanByPasses(link, zoneRulesSendPlan(boxes)).completed)
        return false;
    return runPlan(link, zoneClockTitlesPlan(boxes.titles, values().LetteringDelay)).completed;
}
