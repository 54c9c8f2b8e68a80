/*
 * Turns an operator's message into sign bytes and sends it. escapeNumber and characterCode give
 * the byte an escape stands for, and decodeMessage walks the message, stopping at the first bad
 * escape. messageSendPlan splits the bytes into 16-byte zone title frames followed by length, save
 * and reset frames. runMessageSend then runs the plan's three parts in order.
 */
#include "messages/message_send.h"

#include "platform/code_page_1252.h"
#include "shell/command_frame.h"
#include "shell/common_frames.h"
#include "shell/lettering_layout.h"

#include <cmath>

namespace {

constexpr int PieceWidth = 16;

// Letters are lower-cased first, so "&HFF" and "&hff" read alike. Base 8 keeps 0 to 7, base 10 all
// ten digits, and base 16 adds a to f.
bool isDigitIn(QChar c, int base) {
    const char16_t u = c.toLower().unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0' < base;
    return base == 16 && u >= u'a' && u <= u'f';
}

// "&H" or "&O" and the digits after it.
double prefixedNumber(const QString& s) {
    // Examples: "&H4A" gives 4 × 16 + 10 = 74 and "&O17" gives 15, while an unknown letter or a
    // bare "&" gives 0. Each digit is valued as hexadecimal, which matches octal for 0 to 7.
    const QChar kind = s.size() > 1 ? s[1].toUpper() : QChar();
    const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
    if (base == 0)
        return 0;
    double value = 0;
    for (qsizetype i = 2; i < s.size() && isDigitIn(s[i], base); ++i)
        value = value * base + QString(s[i]).toInt(nullptr, 16);
    return value;
}

} // namespace

double escapeNumber(const QString& taken) {
    QString s;
    for (QChar c : taken)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    if (s.startsWith(QLatin1Char('&')))
        return prefixedNumber(s);

    // The longest start of the form [sign] digits [. digits] [E|D [sign] digits].
    QByteArray number;
    qsizetype i = 0;
    auto digits = [&] {
        int count = 0;
        for (; i < s.size() && isDigitIn(s[i], 10); ++i, ++count)
            number += char(s[i].unicode());
        return count;
    };
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        number += char(s[i++].unicode());
    int mantissa = digits();
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        number += '.';
        ++i;
        mantissa += digits();
    }
    // With no digit before the exponent, as in "-", "." or "x", the number reads as 0.
    if (mantissa == 0)
        return 0;
    if (i < s.size() && (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        QByteArray exponent = "e";
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exponent += char(s[j++].unicode());
        int count = 0;
        for (; j < s.size() && isDigitIn(s[j], 10); ++j, ++count)
            exponent += char(s[j].unicode());
        // An exponent without digits is dropped, so "1E" reads as 1.
        if (count > 0)
            number += exponent;
    }
    bool ok = false;
    const double value = number.toDouble(&ok); // locale-independent; "inf" when out of range
    // Keeping infinity lets characterCode refuse an overflowing number instead of sending it as
    // code 0.
    return ok || std::isinf(value) ? value : 0;
}

// Examples: 65.4 gives 65, 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0. 255.5 rounds to the even 256
// and is refused, as are NaN and infinities.
std::optional<int> characterCode(double number) {
    if (!std::isfinite(number))
        return std::nullopt;
    const double below = std::floor(number);
    const double rest = number - below;
    double whole = rest > 0.5 ? below + 1 : below;
    if (rest == 0.5)
        whole = std::fmod(below, 2.0) == 0 ? below : below + 1;
    if (whole < 0 || whole > 255)
        return std::nullopt;
    return int(whole);
}

DecodedMessage decodeMessage(const QString& message) {
    DecodedMessage out;
    out.bytes.reserve(message.size());
    qsizetype pos = 0;
    int characters = 0; // read so far: an emoji is one character of two units
    while (pos < message.size()) {
        const QChar c = message[pos];
        // take is how many characters the marker consumes after itself; 0 marks an ordinary
        // character.
        const int take = c == QLatin1Char('~') ? 2 : c == QLatin1Char('^') ? 3 : 0;
        if (take == 0) {
            const qsizetype units = unitsOfCharacters(QStringView(message).sliced(pos), 1);
            out.bytes += toBytes(message.mid(pos, units));
            pos += units;
            ++characters;
            continue;
        }
        const QString taken =
            message.mid(pos + 1, unitsOfCharacters(QStringView(message).sliced(pos + 1), take));
        const std::optional<int> code = characterCode(escapeNumber(taken));
        if (!code) {
            out.bytes.clear();
            // Example: "A^300" reads 300, which is beyond 255, so the fault is "^300" at character
            // 2 and no byte is kept.
            out.fault = EscapeFault{characters + 1, c + taken};
            return out;
        }
        out.bytes += char(*code);
        // pos counts code units and characters counts characters, so fault positions stay correct
        // after an emoji taken by an escape.
        pos += 1 + taken.size();
        characters += 1 + int(characterCount(taken));
    }
    return out;
}

QString escapeFaultText(const EscapeFault& fault) {
    QString shown = fault.escape;
    // Line breaks taken by an escape show as \r and \n, so the fault message stays on one line.
    shown.replace(QStringLiteral("\r"), QStringLiteral("\\r"))
        .replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    return QStringLiteral("The escape \"%1\" at character %2 of the message does not give a character "
                          "code from 0 to 255. Nothing was sent.")
        .arg(shown)
        .arg(fault.position);
}

QByteArray MessagePieceFrame(const QByteArray& address, int piece, const QByteArray& text) {
    static const LetteringLayout& sixteen = letteringLayout(QStringLiteral("frmTZ16"));
    return BuildZoneTitleFrame(sixteen, address, ZoneNumberBlankPadded(piece),
                               leftJustified(text, PieceWidth));
}

QByteArray MessageLengthFrame(const QByteArray& address, int length) {
    if (length < 0 || length > LongestMessage)
        return {}; // its field would cut the number: no frame rather than a wrong one
    // Example: a length of 40 gives "041", and LongestMessage gives "999", the most three digits
    // can hold.
    return CommandFrame(address, "75", rightJustified(QByteArray::number(length + 1), 3));
}

QString messageTooLongText(int length) {
    return QStringLiteral(
               "The message is %1 characters long; the display takes at most %2. Nothing was sent.")
        .arg(length)
        .arg(LongestMessage);
}

MessageSend messageSendPlan(const QByteArray& decoded, int letteringDelay, int pauseBeforeReset) {
    MessageSend send;

    SendStep start;
    start.storeRule = &ZeroPaddedAddress;
    send.pieces.push_back(start);
    const int length = int(decoded.size());
    // Pieces are numbered from 1. For 40 bytes, pieces 1 and 2 hold 16 bytes each and wait
    // letteringDelay, while piece 3 holds 8 bytes and does not wait. An empty message sends no
    // piece and a length frame of "001".
    for (int first = 0, piece = 1; first < length; first += PieceWidth, ++piece) {
        const QByteArray text = decoded.mid(first, PieceWidth);
        SendStep step;
        step.frame = [piece, text](const StepInput& in) {
            return MessagePieceFrame(in.address, piece, text);
        };
        if (text.size() == PieceWidth)
            step.pause = StepPause{.ms = letteringDelay}; // a last, shorter piece has no wait of its own
        send.pieces.push_back(step);
    }

    SendStep wait;
    wait.pause = StepPause{.ms = letteringDelay};
    SendStep lengthStep;
    lengthStep.storeRule = &TrimmedSpacePaddedAddress;
    lengthStep.frame = [length](const StepInput& in) { return MessageLengthFrame(in.address, length); };
    // This pause is the second wait of "wait, length, wait, save".
    lengthStep.pause = StepPause{.ms = letteringDelay};
    SendStep save;
    save.storeRule = &TrimmedSpacePaddedAddress;
    save.frame = toAddress(&SaveConfigFrame);
    send.lengthAndSave = {wait, lengthStep, save};

    SendStep settle;
    settle.pause = StepPause{.ms = letteringDelay, .extraWithEthernet = letteringDelay};
    send.reset.push_back(settle);
    if (pauseBeforeReset > 0) {
        SendStep hold;
        hold.pause = StepPause{.ms = pauseBeforeReset};
        send.reset.push_back(hold);
    }
    SendStep reset;
    reset.storeRule = &TrimmedSpacePaddedAddress;
    reset.frame = toAddress(&ResetClockFrame);
    reset.port = PortRule::CloseWhenBothTicked;
    send.reset.push_back(reset);
    return send;
}

bool runMessageSend(const MessageSend& send, SendLink& link) {
    // && stops at the first part that does not complete, so nothing after it goes out.
    return runPlan(link, send.pieces).completed && runPlanByPasses(link, send.lengthAndSave).completed &&
           runPlan(link, send.reset).completed;
}
