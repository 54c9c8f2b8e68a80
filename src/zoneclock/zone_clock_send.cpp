/*
 * Builds the clock's send as plans of steps and runs them. Each zone's rules become three steps
 * that share one ZoneRulesTurn. The turn's begin runs with the first step, reads the zone's boxes,
 * and decides whether the three frames are empty or carry the offset and rule. The 24 zones' steps
 * are joined into one plan that runs by passes. A titles plan then runs frame by frame: a
 * status-clearing step followed by the lettering layout's title steps. runZoneClockSend skips the
 * titles when the rules plan does not complete.
 */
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
    // floor rounds negatives down rather than toward zero. For -5.5, whole is -6, and since -6
    // differs from -5.5 the flag is 1. For 5.0, whole is 5 and the flag is 0.
    const double whole = std::floor(value);
    if (whole < -99 || whole > 999) // "-100" would go out as "100"
        return std::nullopt;
    return UtcSplit{int(whole), whole != value ? 1 : 0};
}

QString zoneRulesStatus(int zone) {
    return QStringLiteral("Sending Zone %1 Rules").arg(zone);
}

namespace {

void refuseOffset(int zone, const QString& offset) {
    showMessage(MessageIcon::Critical, applicationTitle(),
                QStringLiteral("Zone %1: the UTC offset \"%2\" is not a number of hours from -99 to 999. "
                               "The rules of zone %1 were not sent.")
                    .arg(zone)
                    .arg(offset));
}

// The three rule steps of one zone: its turn begins before the first frame is built, and every
// frame reads what the turn found.
SendPlan zoneRulesSteps(const ZoneClockBoxes& boxes, int zone) {
    // The turn is held in a shared_ptr so the before hook and all three frame lambdas see the same
    // turn. It stays alive inside those lambdas after this function returns.
    auto turn = std::make_shared<ZoneRulesTurn>(boxes, zone);
    auto step = [turn](QByteArray (ZoneRulesTurn::*frame)(const QByteArray&) const) {
        SendStep s;
        s.frame = [turn, frame](const StepInput& in) { return (*turn.*frame)(in.address); };
        s.pause = StepPause{.ms = ZoneRulesPauseMs, .when = StepPause::When::WithFrame};
        return s;
    };
    SendStep hours = step(&ZoneRulesTurn::hoursFrame);
    // Only the first step begins the turn. The hours, half-hour and rule frames of one pass
    // therefore all use a single reading of the boxes.
    hours.before = [turn] { turn->begin(); };
    return {hours, step(&ZoneRulesTurn::halfHourFrame), step(&ZoneRulesTurn::ruleFrame)};
}

} // namespace

ZoneRulesTurn::ZoneRulesTurn(ZoneClockBoxes boxes, int zone)
    : m_boxes(std::move(boxes)), m_zone(zone), m_field(ZoneNumberBlankPadded(zone)) {}

void ZoneRulesTurn::begin() {
    // Both fields are reset first because a turn begins once per pass. A skipped zone must not
    // keep the previous pass's decision or rule.
    m_sends = false;
    m_rule.clear();
    if (trimBlanks(m_boxes.title(m_zone)).isEmpty())
        return;
    const QString offset = m_boxes.offset(m_zone);
    const std::optional<UtcSplit> split = readZoneOffset(offset);
    if (!split) {
        refuseOffset(m_zone, offset);
        return;
    }
    m_rule = m_boxes.rule(m_zone);
    m_sends = true;
    m_split = *split;
    m_boxes.showStatus(zoneRulesStatus(m_zone));
    // The stored split is updated only after the offset has been read successfully. A refused
    // offset leaves the previously stored values untouched.
    storeUtcSplit(m_split);
}

QByteArray ZoneRulesTurn::hoursFrame(const QByteArray& address) const {
    return m_sends ? UtcHoursFrame(address, m_field, m_split.wholeHours) : QByteArray();
}

QByteArray ZoneRulesTurn::halfHourFrame(const QByteArray& address) const {
    return m_sends ? HalfHourFrame(address, m_field, m_split.halfHourFlag) : QByteArray();
}

QByteArray ZoneRulesTurn::ruleFrame(const QByteArray& address) const {
    return m_sends ? DaylightRuleFrame(address, m_field, m_rule) : QByteArray();
}

SendPlan zoneRulesSendPlan(const ZoneClockBoxes& boxes) {
    SendPlan plan;
    plan.reserve(3 * ZoneClockZones);
    for (int zone = 1; zone <= ZoneClockZones; ++zone) {
        const SendPlan steps = zoneRulesSteps(boxes, zone);
        plan.insert(plan.end(), steps.begin(), steps.end());
    }
    return plan;
}

SendPlan zoneClockTitlesPlan(const TitlesReader& titles, int letteringDelay) {
    SendStep clear;
    clear.status = QString();
    // The leading step sets only an empty status. This clears the last "Sending Zone N Rules" text
    // before the title frames go out.
    SendPlan plan{clear};
    const SendPlan titlesPlan =
        zoneTitlesPlan(letteringLayout(QStringLiteral("frmTZ3957")), titles, letteringDelay);
    plan.insert(plan.end(), titlesPlan.begin(), titlesPlan.end());
    return plan;
}

bool runZoneClockSend(const ZoneClockBoxes& boxes, SendLink& link) {
    // The rules plan runs by passes, so each pass re-reads the boxes. If that run does not
    // complete, the titles plan is never built or run.
    if (!runPlanByPasses(link, zoneRulesSendPlan(boxes)).completed)
        return false;
    return runPlan(link, zoneClockTitlesPlan(boxes.titles, values().LetteringDelay)).completed;
}
