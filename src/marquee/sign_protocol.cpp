/*
 * Builds the byte frames for the two moving-message sign protocols. Attribute tables give each
 * list row its shown text and its code, the escape readers turn "~" sequences into sign bytes, and
 * the builders wrap a message or command in its protocol's envelope. AMS uses a fixed envelope
 * with no checksum; KWZ puts an STX/ETX body before SignChecksum. messageSignFrame and
 * signCommandFrame choose the builder by MarqueeType. Every code goes through signCode, so an
 * index of -1 or one past a table's end leaves that code out.
 */
#include "marquee/sign_protocol.h"

namespace {

// These are the control bytes of both envelopes; SelectColor and SelectCharSet also lead the AMS
// colour and font codes and escapes.
constexpr char NUL = 0x00, SOH = 0x01, STX = 0x02, ETX = 0x03, EOT = 0x04;
constexpr char SelectColor = 0x1C, SelectCharSet = 0x1A, ESC = 0x1B;

// Gives each text one letter's code in order from "A": the 26 KWZ formats run A to Z, the 22 fonts
// A to V, the 13 colours A to M.
QList<SignRow> lettered(std::initializer_list<const char*> texts) {
    QList<SignRow> rows;
    char code = 'A';
    for (const char* text : texts)
        rows.append({text, QByteArray(1, code++)});
    return rows;
}

const QList<SignRow> NoRows;

// The AMS tables are built once on first use, and row order is the index the screen stores.
// AmsMessageEscape counts colour rows 0 to 11 from "~10" and font rows 0 to 4 from "~22", so those
// tables must keep their order. DisplayDelay and Justification have no AMS rows.
const QList<SignRow>& amsRows(SignList list) {
    static const QList<SignRow> format{
        {"ROTATE - Message Travels to the left", "a"},
        {"COMPRESSED ROTATE - One half width characters travel right to left", "t"},
        {"HOLD - Message Remains Stationary", "b"},
        {"AUTO - Various Display Modes are Used Randomly", "o"},
        {"FLASH - Message Remains Stationary and Blinks", "c"},
        {"ROLL UP - Previous messge is pushed up by a new message", "e"},
        {"ROLL DOWN - Previous message is pushed down by a new message", "f"},
        {"ROLL LEFT - Previous message is pushed left by a new message", "g"},
        {"ROLL RIGHT - Previous message is pushed right by a new message", "h"},
        {"WIPE UP - New message is wiped over the previous message from bottom to top", "i"},
        {"WIPE DOWN - New message is wiped over the previous message from top to bottom", "j"},
        {"WIPE LEFT - New message is wiped over the previous message from right to left", "k"},
        {"WIPE RIGHT - New message is wiped over the previos message from left to right", "l"},
        {"SCROLL - New message line pushes the bottom line to the top if a two line sign", "m"},
        {"ROLL IN - Previous message pushed inward by new messge", "p"},
        {"ROLL OUT - Previous message is pushed outward by the new message", "q"},
        {"WIPE IN - New message is wiped over the previous message in an inward motion", "r"},
        {"WIPE OUT - New message is wiped over the previous messge in an outward motion", "s"},
        {"TWINKLE - Mesage will twinkle onto the sign ", "n0"},
        {"SPARKLE - New message will sparkle over the current message", "n1"},
        {"SNOW - Message will snow onto the display ", "n2"},
        {"INTERLOCK - New message will interlock over the current message ", "n3"},
        {"SWITCH - Alternating characters switch off the sign up and down ", "n4"},
        {"SLIDE - New message slides onto the sign one character at a time from right to left", "n5"},
        {"SPRAY - New message sprays across the sign from right to left ", "n6"},
        {"STARBURST - Starbursts explode the new messge onto the sign ", "n7"},
        {"WELCOME - The word 'Welcome' is written in script across the sign ", "n8"},
        {"SLOT MACHINE - Slot machine symbols appear randomly across the sign ", "n9"},
        {"THANK YOU - The words 'Thank You' are written in script across the sign", "nS"},
        {"NO SMOKING - A cigarette image appears", "nU"},
        {"DON'T DRINK & DRIVE - A car runs into a cocktail glass", "nV"},
        {"SWIMMING FISH - A school of fish swim across the sign", "nW"},
        {"FIREWORKS - Fireworks explode randomly across the sign", "nX"},
        {"BALLOONS - Balloons move up the sign", "nY"},
        {"CHERRY BOMB - A bomb fuse burns down followed by an explosion", "nZ"},
    };
    static const QList<SignRow> color{
        {"High Red", "1"}, {"Low Red", "4"},  {"High Green", "2"}, {"Low Green", "5"},
        {"Amber", "3"},    {"Brown", "6"},    {"Orange", "7"},     {"Yellow", "8"},
        {"Rainbow1", "9"}, {"Rainbow2", "A"}, {"ColorMix", "B"},   {"Autocolor", "C"},
    };
    static const QList<SignRow> font{
        {"Five High Standard", "1"}, {"Seven High Standard", "3"},  {"Seven High Fancy", "5"},
        {"Full Height Fancy", "8"},  {"Full Height Standard", "9"},
    };
    static const QList<SignRow> speed{
        {"Slowest", "\x15"}, {"Slower", "\x16"}, {"Fast", "\x17"}, {"Faster", "\x18"}, {"Fastest", "\x19"},
    };
    switch (list) {
    case SignList::DisplayFormat:
        return format;
    case SignList::Color:
        return color;
    case SignList::TypeFont:
        return font;
    case SignList::DisplaySpeed:
        return speed;
    default:
        return NoRows;
    }
}

// The KWZ tables are built once on first use and cover all six lists; the return after the switch
// handles a SignList value outside the enumerators.
const QList<SignRow>& kwzRows(SignList list) {
    static const QList<SignRow> format = lettered({
        "Auto",     "Flash",      "Hold",       "Interlock",   "Roll Down", "Roll Up", "Roll In",
        "Roll Out", "Roll Left",  "Roll Right", "Rotate",      "Slide",     "Snow",    "Sparkle",
        "Spray",    "Star Burst", "Switch",     "Twinkle",     "Wipe Down", "Wipe Up", "Wipe In",
        "Wipe Out", "Wipe Left",  "Wipe Right", "Cycle Color", "Clock",
    });
    static const QList<SignRow> speed{
        {"Speed1", "1"}, {"Speed2", "2"}, {"Speed3", "3"}, {"Speed4", "4"}, {"Speed5", "5"},
    };
    static const QList<SignRow> delay{
        {"0 sec", "0"}, {"1 sec", "1"}, {"2 sec", "2"}, {"3 sec", "3"}, {"4 sec", "4"},
        {"5 sec", "5"}, {"6 sec", "6"}, {"7 sec", "7"}, {"8 sec", "8"}, {"9 sec", "9"},
    };
    static const QList<SignRow> justification{{"None", "F"}, {"Left", "1"}, {"Right", "2"}, {"Center", "3"}};
    static const QList<SignRow> font = lettered({
        "5x3 Small", "5x4 SSF",   "5x6 ST5",    "5x8 WD5",    "7x5 SS7",    "7x6 ST7",
        "7x10 WD7",  "7X11 WS7",  "7x5S SDS",   "7x8 SRF",    "7x9 STF",    "7x16 WDF",
        "7x17 WSF",  "7x9S SDF",  "10x9 SS10",  "10x9 ST10",  "10x16 WD10", "10x17 WS10",
        "15x7 SS15", "15x8 ST15", "15x14 WD15", "15x15 WS15",
    });
    static const QList<SignRow> color = lettered({
        "Auto",
        "High Red",
        "High Green",
        "Red",
        "Green",
        "Yellow",
        "Brown",
        "Amber",
        "Orange",
        "Vert Mix 1",
        "Vert Mix 2",
        "Horz Mix",
        "Black",
    });
    switch (list) {
    case SignList::DisplayFormat:
        return format;
    case SignList::Color:
        return color;
    case SignList::TypeFont:
        return font;
    case SignList::DisplaySpeed:
        return speed;
    case SignList::DisplayDelay:
        return delay;
    case SignList::Justification:
        return justification;
    }
    return NoRows;
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads one hexadecimal digit in either letter case; -1 marks any other character, which ends a
// KWZ escape.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The walk both escape forms share: every character but the last may start an escape, which
// takes the two characters after the "~" (one when only one is left) and always uses them up.
template <typename Decode> QByteArray escapeWalk(const QByteArray& message, Decode decode) {
    QByteArray out;
    // last is -1 for an empty message, so the loop never runs and nothing is appended.
    const qsizetype last = message.size() - 1;
    qsizetype i = 0;
    while (i < last) {
        if (message[i] != '~') {
            out.append(message[i]);
            ++i;
            continue;
        }
        // mid takes two characters, or only one when "~" is next to last: "ab~1" hands decode just
        // "1". i then jumps past the end, so the tail check below appends nothing.
        out.append(decode(message.mid(i + 1, 2)));
        i += 3;
    }
    // This is true only when the loop stopped on the last character without an escape taking it,
    // so "ab~" sends its final "~" as is.
    if (i == last)
        out.append(message[last]);
    return out;
}

// Pads to two places: 7 gives "07", and a longer number is not cut.
QByteArray twoDigits(int value) {
    return QByteArray::number(value).rightJustified(2, '0');
}

// Gives the framed command under KWZ and the empty frame under every other type.
QByteArray kwzCommand(MarqueeType type, const char* command) {
    return type == MarqueeType::Kwz ? KwzSignFrame(command) : QByteArray();
}

} // namespace

MarqueeType marqueeTypeOf(const QString& mmType) {
    if (mmType == QLatin1String("AMS 7x80"))
        return MarqueeType::Ams;
    if (mmType == QLatin1String("KWZ - All"))
        return MarqueeType::Kwz;
    return MarqueeType::Other;
}

// Other has no rows in any list, so all its texts and codes are empty.
const QList<SignRow>& signRows(MarqueeType type, SignList list) {
    switch (type) {
    case MarqueeType::Ams:
        return amsRows(list);
    case MarqueeType::Kwz:
        return kwzRows(list);
    case MarqueeType::Other:
        break;
    }
    return NoRows;
}

QStringList signTexts(MarqueeType type, SignList list) {
    QStringList texts;
    for (const SignRow& row : signRows(type, list))
        texts << QString::fromLatin1(row.text);
    return texts;
}

// The range check catches -1 (no row chosen) and an index beyond this type's table, e.g. KWZ
// colour 12 under AMS's twelve colour rows.
QByteArray signCode(MarqueeType type, SignList list, int index) {
    const QList<SignRow>& rows = signRows(type, list);
    return index >= 0 && index < rows.size() ? rows[index].code : QByteArray();
}

// Examples: "~12" gives 0x1C and colour row 2's code "2"; "~22" gives 0x1A and font row 0's code
// "1". "~09", "~27", "~A1" and a final "~1" go out unchanged.
QByteArray AmsMessageEscape(const QByteArray& message) {
    return escapeWalk(message, [](const QByteArray& pair) -> QByteArray {
        if (pair.size() == 2 && isDecimalDigit(pair[0]) && isDecimalDigit(pair[1])) {
            const int number = (pair[0] - '0') * 10 + (pair[1] - '0');
            if (number >= 10 && number <= 21)
                return SelectColor + signCode(MarqueeType::Ams, SignList::Color, number - 10);
            if (number >= 22 && number <= 26)
                return SelectCharSet + signCode(MarqueeType::Ams, SignList::TypeFont, number - 22);
        }
        return '~' + pair;
    });
}

// Digits are read left to right until the first non-hexadecimal character. "~41" gives 0x41, "~4G"
// gives 0x04, and "~G4" gives a 0 byte because reading stops at once.
QByteArray KwzMessageEscape(const QByteArray& message) {
    return escapeWalk(message, [](const QByteArray& pair) -> QByteArray {
        int value = 0;
        for (char c : pair) {
            const int digit = hexDigit(c);
            if (digit < 0)
                break;
            value = value * 16 + digit;
        }
        return QByteArray(1, char(value));
    });
}

namespace {
// The AMS envelope: five NULs, SOH, the type and address "Z00", STX, the body, EOT.
QByteArray amsEnvelope(const QByteArray& body) {
    QByteArray frame(5, NUL);
    frame += SOH;
    frame += "Z00";
    frame += STX;
    frame += body;
    frame += EOT;
    return frame;
}
} // namespace

// The body is "AA", ESC, a blank, the format code, SelectColor and colour code, SelectCharSet and
// font code, the speed code, then the escaped message. An index of -1 drops only its code; the two
// selector bytes are written either way.
QByteArray AmsSignFrame(const QByteArray& message, int formatIndex, int colorIndex, int fontIndex,
                        int speedIndex) {
    QByteArray frame = "AA";
    frame += ESC;
    frame += ' ';
    frame += signCode(MarqueeType::Ams, SignList::DisplayFormat, formatIndex);
    frame += SelectColor;
    frame += signCode(MarqueeType::Ams, SignList::Color, colorIndex);
    frame += SelectCharSet;
    frame += signCode(MarqueeType::Ams, SignList::TypeFont, fontIndex);
    frame += signCode(MarqueeType::Ams, SignList::DisplaySpeed, speedIndex);
    frame += AmsMessageEscape(message);
    return amsEnvelope(frame);
}

// Example: STX, "A" and ETX sum to 2 + 65 + 3 = 70, giving "0046". A sum of 0x1ABCD keeps only its
// low 16 bits, "ABCD".
QByteArray SignChecksum(const QByteArray& stxToEtx) {
    quint32 sum = 0;
    for (char c : stxToEtx)
        sum += quint8(c); // bytes over 0x7F count as 128-255, not as negative chars
    return QByteArray::number(sum & 0xFFFF, 16).toUpper().rightJustified(4, '0');
}

// The checksum covers the whole body, STX and ETX included, and follows ETX.
QByteArray KwzSignFrame(const QByteArray& commandAndData) {
    const QByteArray body = STX + commandAndData + ETX;
    QByteArray frame(5, NUL);
    frame += SOH;
    frame += "FF00";
    frame += body;
    frame += SignChecksum(body);
    frame += EOT;
    return frame;
}

// Fields go in this order: "A0", the format, speed and delay codes, a fixed literal,
// justification, 0xFE and the font code, 0xFD and the colour code, then the escaped message. An
// unselected list adds no code, but its marker byte stays.
QByteArray KwzTextCommand(const QByteArray& message, const SignSelections& s) {
    const auto code = [&](SignList list) { return signCode(MarqueeType::Kwz, list, s[list]); };
    QByteArray command = "A0";
    command += code(SignList::DisplayFormat);
    command += code(SignList::DisplaySpeed);
    command += code(SignList::DisplayDelay);
    command += "ff00002359FFF";
    command += code(SignList::Justification);
    command += char(0xFE);
    command += code(SignList::TypeFont);
    command += char(0xFD);
    command += code(SignList::Color);
    command += KwzMessageEscape(message);
    return command;
}

QByteArray messageSignFrame(MarqueeType type, const QByteArray& message, const SignSelections& s) {
    switch (type) {
    case MarqueeType::Ams:
        return AmsSignFrame(message, s[SignList::DisplayFormat], s[SignList::Color], s[SignList::TypeFont],
                            s[SignList::DisplaySpeed]);
    case MarqueeType::Kwz:
        return KwzSignFrame(KwzTextCommand(message, s));
    case MarqueeType::Other:
        break;
    }
    return message;
}

QByteArray BlankDisplayFrame(MarqueeType type) {
    switch (type) {
    case MarqueeType::Ams:
        return amsEnvelope("E$AAU7FFF0000");
    case MarqueeType::Kwz:
        // The length is passed because the literal begins with a NUL that a length-less
        // constructor would take as the end. The literal is split so "\x01" and the following "01"
        // stay separate bytes instead of one longer hex escape.
        return QByteArray("\x00\xFF\xFF\x01\x01"
                          "01 \xFF\xFF\x00",
                          11);
    case MarqueeType::Other:
        break;
    }
    return {};
}

QByteArray ResetDisplayFrame(MarqueeType type) {
    switch (type) {
    case MarqueeType::Ams:
        return amsEnvelope("E,");
    case MarqueeType::Kwz:
        return KwzSignFrame("WB");
    case MarqueeType::Other:
        break;
    }
    return {};
}

// The AMS protocol as used here defines no demo and no time-setting command: nothing is sent.
QByteArray DemoModeFrame(MarqueeType type) {
    return kwzCommand(type, "WL");
}

// Fields are joined without separators: a four-digit year, then month, day, hour, minute and
// second as two digits each, then one weekday digit; e.g. 9:05:03 gives "090503".
QByteArray SetTimeDateFrame(MarqueeType type, const QDateTime& localNow) {
    if (type != MarqueeType::Kwz)
        return {};
    const QDate date = localNow.date();
    const QTime time = localNow.time();
    QByteArray command = "WA";
    command += QByteArray::number(date.year()).rightJustified(4, '0');
    command += twoDigits(date.month()) + twoDigits(date.day());
    command += twoDigits(time.hour()) + twoDigits(time.minute()) + twoDigits(time.second());
    command += QByteArray::number(date.dayOfWeek() % 7); // Sunday is 0 (Qt counts it 7)
    return KwzSignFrame(command);
}

QByteArray signCommandFrame(MarqueeType type, SignCommand command, const QDateTime& localNow) {
    switch (command) {
    case SignCommand::Blank:
        return BlankDisplayFrame(type);
    case SignCommand::Reset:
        return ResetDisplayFrame(type);
    case SignCommand::Demo:
        return DemoModeFrame(type);
    case SignCommand::SetTimeDate:
        return SetTimeDateFrame(type, localNow);
    }
    return {};
}
