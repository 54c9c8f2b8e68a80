/*
 * Describes each digital-lettering screen by one table row (frame code, title width, zone count,
 * ini key prefix, storage and restore rules, box limits) and turns a row into frames. A
 * whole-screen send packs every title into one buffer, cuts it into one frame per zone plus a
 * trailing frame for any remainder, and ends with the save-and-reset tail. A live key sends one
 * title over serial, then as a datagram. SentTitles records what each transport last carried, so
 * owedTitlesPlan resends only titles that differ. Titles persist in the DL section of an ini file.
 */
#include "shell/lettering_layout.h"

#include "platform/code_page_1252.h"
#include "platform/ini_file.h"
#include "shell/command_frame.h"

#include <QtGlobal>
#include <array>
#include <memory>

namespace {

using enum TitleStorage;
using enum TitleRestore;
using enum LiveVariant;

// clang-format off
constexpr std::array<LetteringLayout, 9> Layouts{{
//  screen       code  W   N   keys              storage   restore         live         limits  status                 caption                                                  cols fixed  minmax offered
    {"frmTZ5",    "38", 5, 48, "FiveChar",       AsTyped,  Whole,          Plain,       5, 5,   "Sending ",            "Digital Lettering - Five Characters Per Zone",          4, false, false, true},
    {"frmTZ8",    "31", 8, 32, "EightChar",      AtPrefix, AfterFirstChar, UpperCasing, 8, 8,   "Sending ",            "Digital Lettering - Eight Characters Per Zone",         4, true,  false, true},
    {"frmTZ16",   "32", 16, 16, "SixteenChar",   AtPrefix, AfterFirstChar, UpperCasing, 16, 16, "Sending ",            "Digital Lettering - Sixteen Characters Per Zone",       2, true,  false, true},
    {"frmTZ24",   "33", 24, 10, "TwentyFourChar", AtPrefix, AfterFirstChar, UpperCasing, 24, 24, "Sending ",           "Digital Lettering - Twenty Four Characters Per Zone",   1, true,  false, true},
    {"frmTZ9",    "34", 9, 28, "NineChar",       AtPrefix, AfterFirstChar, UpperCasing, 9, 9,   "Sending ",            "Digital Lettering - Nine Characters Per Zone",          4, true,  false, true},
    {"frmTZ20",   "35", 20, 12, "TwentyChar",    AtPrefix, AfterFirstChar, Plain,       20, 20, "Sending ",            "Digital Lettering - Twenty Characters Per Zone",        2, false, false, true},
    // Only the first box stops at 15; the others take 20, of which 15 are sent and restored.
    {"frmTZ15",   "36", 15, 16, "FifteenChar",   AtPrefix, AfterFirstChar, Plain,       15, 20, "Sending ",            "Digital Lettering - Fifteen Characters Per Zone",       2, false, false, true},
    {"frmTZ10",   "37", 10, 24, "TenChar",       AtPrefix, AfterFirstChar, Plain,       10, 10, "Sending ",            "Digital Lettering - Ten Characters Per Zone",           4, false, true,  true},
    // The multi-zone clock's titles share the ten-character keys; its screen is its own.
    {"frmTZ3957", "37", 10, 24, "TenChar",       AtPrefix, AfterFirstChar, Plain,       10, 10, "Sending Zone Title ", "Model 3957 Time Zone Display",                          0, false, false, false},
}};
// clang-format on

// The trailing frame names its zone the same way on every layout.
constexpr auto TrailingStatusPrefix = "Sending ";

const QString DlSection = QStringLiteral("DL");

} // namespace

std::span<const LetteringLayout> letteringLayouts() {
    return Layouts;
}

// Linear search by screen name; the first matching row wins, and an unknown name gives nullptr.
const LetteringLayout* findLetteringLayout(const QString& screenName) {
    for (const LetteringLayout& layout : Layouts)
        if (screenName == QLatin1StringView(layout.screenName))
            return &layout;
    return nullptr;
}

const LetteringLayout& letteringLayout(const QString& screenName) {
    const LetteringLayout* layout = findLetteringLayout(screenName);
    if (!layout)
        qFatal("no lettering layout for %s", qPrintable(screenName));
    return *layout;
}

// The frame's fill shrinks as the title widens: width 5 gives 21, and width 24 gives 2.
int titleFillLength(const LetteringLayout& layout) {
    return 26 - layout.titleWidth;
}

// Key prefix plus zone number, as in "FiveChar3" for zone 3 of frmTZ5; frmTZ10 and frmTZ3957 share
// these keys.
QString titleKey(const LetteringLayout& layout, int zone) {
    return QLatin1StringView(layout.keyPrefix) + QString::number(zone);
}

// Zone 1 takes the first box limit and every other zone the second; only frmTZ15 has two different
// values (15 and 20).
int typedLimit(const LetteringLayout& layout, int zone) {
    return zone == 1 ? layout.firstBoxLimit : layout.otherBoxLimit;
}

// Unlike textField, a title is left-justified and not trimmed, so leading blanks in the box are
// sent.
QByteArray titleField(const QString& text, int width) {
    return leftJustified(toBytes(text), width);
}

// Every title frame, whether whole-screen, live or owed, is built here: the zone field and title
// field become the data of a CommandFrameWithFill carrying the layout's code.
QByteArray BuildZoneTitleFrame(const LetteringLayout& layout, const QByteArray& address,
                               const QByteArray& zoneField, const QByteArray& titleField) {
    return CommandFrameWithFill(address, QByteArray(layout.commandCode), zoneField + titleField,
                                titleFillLength(layout));
}

QByteArray liveTitleFrame(const LetteringLayout& layout, const QByteArray& address, int zone,
                          const QString& boxText) {
    // Live frames pad the zone with zeros, while titleSendPlan pads it with blanks; frameWritten
    // reads both forms.
    return BuildZoneTitleFrame(layout, address, ZoneNumberZeroPadded(zone),
                               titleField(boxText, layout.titleWidth));
}

QByteArray TitleBuffer(const LetteringLayout& layout, const QStringList& titles) {
    QByteArray buffer;
    buffer.reserve(layout.zoneCount * layout.titleWidth + TitleBufferLength);
    // Zones past the end of `titles` take the field of an empty text.
    for (int zone = 1; zone <= layout.zoneCount; ++zone)
        buffer += titleField(titles.value(zone - 1), layout.titleWidth);
    // The packed titles are fitted to TitleBufferLength by leftJustified; titleSendPlan cuts its
    // frames from this buffer.
    return leftJustified(buffer, TitleBufferLength);
}

int fullTitleFrameCount(const LetteringLayout& layout) {
    // Full frames are bounded by how many title widths fit in the buffer and by the zone count.
    // For frmTZ24, for example, the count is the lesser of TitleBufferLength / 24 and 10.
    return qMin(TitleBufferLength / layout.titleWidth, layout.zoneCount);
}

QList<TitleFrameStep> titleSendPlan(const LetteringLayout& layout, const QStringList& titles) {
    const QByteArray buffer = TitleBuffer(layout, titles);
    const int width = layout.titleWidth;
    const int n = fullTitleFrameCount(layout);
    QList<TitleFrameStep> steps;
    steps.reserve(n + 1);
    // Each full frame carries one zone's slice of the buffer, with a blank-padded zone number and
    // the layout's status prefix.
    for (int zone = 1; zone <= n; ++zone) {
        const QByteArray zoneField = ZoneNumberBlankPadded(zone);
        steps.append({zone, zoneField, buffer.mid((zone - 1) * width, width),
                      QLatin1StringView(layout.statusPrefix) + fromBytes(zoneField), false});
    }
    // When the full frames leave part of the buffer unsent, one more frame, numbered n + 1,
    // carries the rest. A rest shorter than a title is padded to the title width, and a longer
    // rest goes whole.
    if (n * width != TitleBufferLength) {
        const QByteArray zoneField = ZoneNumberBlankPadded(n + 1);
        const QByteArray rest = buffer.mid(n * width);
        steps.append({n + 1, zoneField, rest.size() < width ? leftJustified(rest, width) : rest,
                      QLatin1StringView(TrailingStatusPrefix) + fromBytes(zoneField), true});
    }
    return steps;
}

SendPlan zoneTitlesPlan(const LetteringLayout& layout, TitlesReader titles, int letteringDelay) {
    SendPlan plan;
    // Which zones, statuses and trailing frame a send has does not depend on the titles.
    const QList<TitleFrameStep> shape = titleSendPlan(layout, QStringList());
    for (qsizetype index = 0; index < shape.size(); ++index) {
        const TitleFrameStep& title = shape[index];
        SendStep step;
        step.status = title.status;
        if (!title.trailing) { // the trailing frame repeats whatever address was stored last
            step.storeRule = &SpacePaddedAddress;
            step.pause = StepPause{.ms = letteringDelay};
        }
        // The step keeps only its index and calls `titles` when its frame is built, so each frame
        // carries the boxes' text as it goes out, not as it stood at planning time.
        step.frame = [layout, titles, index](const StepInput& in) {
            const TitleFrameStep now = titleSendPlan(layout, titles()).at(index);
            return BuildZoneTitleFrame(layout, in.address, now.zoneField, now.titleField);
        };
        plan.push_back(step);
    }
    SendPlan tail = saveAndResetTail({.pauseBeforeSave = letteringDelay});
    // The tail's first step names no status, so the last title frame's status stands.
    tail.front().status = QString();
    plan.insert(plan.end(), tail.begin(), tail.end());
    return plan;
}

namespace {

// One copy of a live title frame: over one transport, and its pause only when that transport is
// ticked (a key in a box must not hold the screen for a copy that never went out).
SendStep liveTitleCopy(Via via, FrameBuilder frame, int letteringDelay) {
    SendStep copy;
    copy.frame = std::move(frame);
    copy.via = via;
    copy.pause = StepPause{.ms = letteringDelay, .when = StepPause::When::WhenSent};
    return copy;
}

} // namespace

SendPlan liveTitlePlan(const LetteringLayout& layout, int zone, TextReader boxText, int letteringDelay) {
    // Both copies go to the address stored as the send begins, whatever the address box's own
    // change stores during the serial copy's pause.
    auto address = std::make_shared<QByteArray>();
    SendStep serial = liveTitleCopy(
        Via::Serial,
        [layout, address, zone, boxText](const StepInput& in) {
            *address = in.address;
            return liveTitleFrame(layout, *address, zone, boxText());
        },
        letteringDelay);
    serial.storeRule = &SpacePaddedAddress;
    SendStep datagram = liveTitleCopy(
        Via::Datagram,
        [layout, address, zone, boxText = std::move(boxText)](const StepInput&) {
            return liveTitleFrame(layout, *address, zone, boxText());
        },
        letteringDelay);
    return {serial, datagram};
}

void SentTitles::frameWritten(Transport transport, const QByteArray& frame) {
    // "*!", the address, the code, the zone field (zero- or blank-padded), the title field.
    const int width = m_layout.titleWidth;
    // A frame shorter than 8 bytes plus the title width, or one carrying another code, is not a
    // title frame of this layout and is ignored.
    if (frame.size() < 8 + width || !frame.startsWith("*!") || frame.mid(4, 2) != m_layout.commandCode)
        return;
    bool number = false;
    // Trimming lets both paddings parse: " 3" and "03" both give zone 3.
    const int zone = frame.mid(6, 2).trimmed().toInt(&number);
    if (!number || zone < 1 || zone > m_layout.zoneCount)
        return; // the trailing frame past the last zone, say
    (transport == Transport::Serial ? m_serial : m_datagram)[zone] = frame.mid(8, width);
}

// An empty optional means no title frame for that zone has been recorded on that transport.
std::optional<QByteArray> SentTitles::lastTitle(Transport transport, int zone) const {
    const std::map<int, QByteArray>& titles = transport == Transport::Serial ? m_serial : m_datagram;
    const auto found = titles.find(zone);
    if (found == titles.end())
        return std::nullopt;
    return found->second;
}

// Builds a resend for the zones whose text differs from what a transport last carried, over just
// the transports that differ.
SendPlan owedTitlesPlan(const LetteringLayout& layout, const SentTitles& sent, const QList<ZoneText>& zones) {
    SendPlan plan;
    for (const ZoneText& owed : zones) {
        const QByteArray title = titleField(owed.text, layout.titleWidth);
        // An empty optional compares unequal, so a zone never sent counts as owed on that
        // transport. The comparison uses the padded title field, which is how frameWritten stores
        // it.
        const bool serial = sent.lastTitle(Transport::Serial, owed.zone) != title;
        const bool datagram = sent.lastTitle(Transport::Datagram, owed.zone) != title;
        if (!serial && !datagram)
            continue;
        SendStep step;
        step.storeRule = &SpacePaddedAddress;
        step.frame = [layout, zone = owed.zone, text = owed.text](const StepInput& in) {
            return liveTitleFrame(layout, in.address, zone, text);
        };
        // Example: serial matches and the datagram differs, so the step uses Via::Datagram. A
        // serial copy, when one is due, is skipped while the port is closed.
        step.via = serial && datagram ? Via::Both : serial ? Via::Serial : Via::Datagram;
        step.serialOnlyWhenOpen = true;
        plan.push_back(step);
    }
    return plan;
}

// AtPrefix layouts store "@" before the text, so "ABC" is written as "@ABC"; frmTZ5 stores the
// text as typed.
QString storedTitleValue(const LetteringLayout& layout, const QString& boxText) {
    return layout.storage == TitleStorage::AtPrefix ? QLatin1Char('@') + boxText : boxText;
}

QString restoredTitle(const LetteringLayout& layout, const QString& storedValue) {
    // AfterFirstChar drops the first character and keeps at most titleWidth characters:
    // "@ABCDEFGHIJ" on frmTZ8 restores as "ABCDEFGH".
    return layout.restore == TitleRestore::AfterFirstChar ? storedValue.mid(1, layout.titleWidth)
                                                          : storedValue;
}

QString readStoredTitle(const LetteringLayout& layout, int zone, const QString& iniPath) {
    return restoredTitle(layout, ReadIni(DlSection, titleKey(layout, zone), iniPath));
}

// Writes under the same key that readStoredTitle reads, with the layout's storage prefix applied.
void writeStoredTitle(const LetteringLayout& layout, int zone, const QString& boxText,
                      const QString& iniPath) {
    WriteIni(DlSection, titleKey(layout, zone), storedTitleValue(layout, boxText), iniPath);
}
