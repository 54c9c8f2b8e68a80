#pragma once
#include "shell/send_plan.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <span>

// How a title is kept in section DL of data.ini.
enum class TitleStorage {
    AsTyped,  // the box text unchanged
    AtPrefix, // "@" and the box text, so that leading blanks survive the settings reader
};
// How a stored value comes back into its box.
enum class TitleRestore {
    Whole,          // the value as read, however long
    AfterFirstChar, // characters 2 to width + 1: the first one is dropped whatever it is
};
// What a key release in a title box does before it sends.
enum class LiveVariant { Plain, UpperCasing };

// Everything that differs between the lettering layouts; the title editor, the full-title send
// and the live send take all their constants from one row.
struct LetteringLayout {
    const char* screenName;  // objectName of the screen ("frmTZ5")
    const char* commandCode; // "31" .. "38"
    int titleWidth;          // W
    int zoneCount;           // N
    const char* keyPrefix;   // DL key of zone K: prefix followed by K
    TitleStorage storage;
    TitleRestore restore;
    LiveVariant liveVariant;
    int firstBoxLimit;        // most characters the operator can type into Text1
    int otherBoxLimit;        // ... into Text2 .. TextN
    const char* statusPrefix; // SendStatus while a title frame goes out
    // The editor screen.
    const char* caption;
    int columns;      // zones run along rows of this many boxes
    bool fixedSize;   // a fixed dialog rather than a sizable window
    bool minMaxBoxes; // a sizable window of its own with minimise and maximise boxes
    bool offered;     // the menus open a title editor on this row
};

std::span<const LetteringLayout> letteringLayouts();
// The row of a screen; nullptr when there is none.
const LetteringLayout* findLetteringLayout(const QString& screenName);
const LetteringLayout& letteringLayout(const QString& screenName); // the row must exist

// 26 - W lower-case 'x': the fill after a W-character title that makes a frame 35 characters.
int titleFillLength(const LetteringLayout& layout);
QString titleKey(const LetteringLayout& layout, int zone);
int typedLimit(const LetteringLayout& layout, int zone);

// A title field: the text as bytes, blank-padded on the right or cut to `width`; nothing trimmed.
QByteArray titleField(const QString& text, int width);

// "*!", the address, the layout's code, the zone field, the title field, the fill.
// A title field longer than W (the trailing frame) makes the frame longer than 35 characters.
QByteArray BuildZoneTitleFrame(const LetteringLayout& layout, const QByteArray& address,
                               const QByteArray& zoneField, const QByteArray& titleField);

// The live frame of one box: zero-padded zone, the box text cut or padded to W.
QByteArray liveTitleFrame(const LetteringLayout& layout, const QByteArray& address, int zone,
                          const QString& boxText);

constexpr int TitleBufferLength = 255;
// The N title fields in zone order, blank-padded or cut to 255 characters (missing titles are empty).
QByteArray TitleBuffer(const LetteringLayout& layout, const QStringList& titles);
// n: how many whole title frames a full send has (255 div W, at most N).
int fullTitleFrameCount(const LetteringLayout& layout);

// One title frame of a full send, in sending order.
struct TitleFrameStep {
    int zone;              // 1 .. n, then n + 1 for the trailing frame
    QByteArray zoneField;  // blank-padded
    QByteArray titleField; // W characters, or the rest of the buffer for the trailing frame
    QString status;        // SendStatus while it goes out
    bool trailing;         // stores no address first and has no pause after it
};
// The title frames of a full send: n whole zones, then the TrailingTitleFrame made of the rest of
// the buffer (blank-padded to W when shorter, whole when longer) when 255 is not n x W.
QList<TitleFrameStep> titleSendPlan(const LetteringLayout& layout, const QStringList& titles);

// The title boxes' texts as they stand at the moment of the call.
using TitlesReader = std::function<QStringList()>;
// One box's text as it stands at the moment of the call.
using TextReader = std::function<QString()>;

// The full send as a plan: each title frame of titleSendPlan with its status, a whole zone's
// frame after storing the address box space-padded and followed by `letteringDelay`, the trailing
// frame with the address stored last and no pause; then the status cleared and the save/pause/reset
// tail, `letteringDelay` before the save. Each frame reads the titles as it is built, so a title
// changed (and sent live) during the send's pauses is not overtaken by an older one.
SendPlan zoneTitlesPlan(const LetteringLayout& layout, TitlesReader titles, int letteringDelay);
// The live send of one zone: ClockAddress stored from the address box space-padded, the zone's frame
// over serial and a pause, then as a datagram and a pause, each (pause included) only when its
// transport is ticked. Each copy reads the box as it goes out, so the datagram carries what the box
// holds after the serial pause; both go to the address stored as the send began.
SendPlan liveTitlePlan(const LetteringLayout& layout, int zone, TextReader boxText, int letteringDelay);

// What each transport last carried of each zone's title, noted from the frames as they are
// written: live frames and the title frames of a full send alike.
class SentTitles {
  public:
    explicit SentTitles(const LetteringLayout& layout) : m_layout(layout) {}
    // Notes `frame` when it is a title frame of this layout for one of its zones.
    void frameWritten(Transport transport, const QByteArray& frame);
    // The title field `transport` last carried for `zone`; nullopt before any.
    std::optional<QByteArray> lastTitle(Transport transport, int zone) const;

  private:
    const LetteringLayout& m_layout;
    std::map<int, QByteArray> m_serial, m_datagram; // by zone
};

// A zone and its box's text as the live send would send it.
struct ZoneText {
    int zone;
    QString text;
};
// What a closing screen still owes the clocks, sent at once: for each of `zones`, its live frame
// (ClockAddress stored from the address box space-padded) over each transport that last carried
// another title for it, or none, and nothing over one that carries it already. No pause: the
// closing waits for nothing. The runner sends a copy only where its switch is ticked, and a serial
// copy only while the port is open (a closed port would only add a box before the closing's own).
SendPlan owedTitlesPlan(const LetteringLayout& layout, const SentTitles& sent, const QList<ZoneText>& zones);

// Stored titles, section DL of data.ini.
QString storedTitleValue(const LetteringLayout& layout, const QString& boxText);
QString restoredTitle(const LetteringLayout& layout, const QString& storedValue);
QString readStoredTitle(const LetteringLayout& layout, int zone, const QString& iniPath);
void writeStoredTitle(const LetteringLayout& layout, int zone, const QString& boxText,
                      const QString& iniPath);
