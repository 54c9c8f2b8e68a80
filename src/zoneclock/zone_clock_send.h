#pragma once
#include "shell/lettering_layout.h"
#include "shell/send_plan.h"
#include "shell/zone_rules.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The "Send" of the model 3957 time zone clock: the rules of every titled zone over serial, then
// again as datagrams, then all 24 titles and the save/pause/reset tail.

constexpr int ZoneClockZones = 24;

// An offset typed or picked for a zone, read as a whole: blanks around, an optional sign, digits,
// and optionally "." and digits ("." whatever the locale, as the lists write it). Rounded down to
// whole hours with the half-hour flag set for any fraction (-5.5 gives -6 and 1, 5.25 gives 5 and
// 1). nullopt: no such number, or whole hours that the frame's three characters cannot hold
// (below -99 or above 999).
std::optional<UtcSplit> readZoneOffset(const QString& text);

// "Sending Zone 7 Rules".
QString zoneRulesStatus(int zone);

// What the send reads of its screen, each when it is due: a zone's title, offset and rule as the
// zone's turn comes in each pass, the titles as each title frame is built; and where its status goes.
struct ZoneClockBoxes {
    std::function<QString(int zone)> title, offset, rule;
    TitlesReader titles;
    std::function<void(const QString&)> showStatus;
};

// One zone's turn in a pass of the rules send. `begin`, as the zone's first step runs, reads its
// title, offset and rule: a blank title skips the zone; an offset that cannot be read skips it
// after one critical box naming the zone and the text, and leaves UtcWholeHours and HalfHourFlag as
// they were; otherwise the status names the zone and the offset is stored in them (they hold the
// last zone's after a send). The three frames (22, 26, 25) are then empty for a skipped zone;
// otherwise they carry the offset and the rule as `begin` read them.
class ZoneRulesTurn {
  public:
    ZoneRulesTurn(ZoneClockBoxes boxes, int zone);
    void begin();
    bool sends() const { return m_sends; }
    QByteArray hoursFrame(const QByteArray& address) const;
    QByteArray halfHourFrame(const QByteArray& address) const;
    QByteArray ruleFrame(const QByteArray& address) const;

  private:
    ZoneClockBoxes m_boxes;
    int m_zone;
    QByteArray m_field; // the zone, blank-padded
    bool m_sends = false;
    UtcSplit m_split;
    QString m_rule;
};

// The rules of zones 1 to 24, three steps each, 500 ms after each frame, to the address stored
// last; a zone's turn begins with its first step, and a skipped zone's empty frames take no status,
// frame or pause. Run by passes, so each pass reads the boxes anew.
SendPlan zoneRulesSendPlan(const ZoneClockBoxes& boxes);

// The status cleared, then the full title send of the clock's layout row: 24 ten-character title
// frames, the 40-character trailing frame, the tail, the port closed when both are ticked; each
// title frame reads `titles` as it is built.
SendPlan zoneClockTitlesPlan(const TitlesReader& titles, int letteringDelay);

// The whole send over the screen's link: the rules plan by passes (each pass reading its switch
// once), then, unless the screen closed meanwhile, the titles plan by frame with LetteringDelay as
// it stands then and each title as it stands when its frame goes out. False when it stopped because
// the screen closed.
bool runZoneClockSend(const ZoneClockBoxes& boxes, SendLink& link);
