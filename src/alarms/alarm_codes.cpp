/*
 * Turns the alarm editor's day and action texts into codes, and four channel ticks into a bit
 * mask. A day or action code is its text's position in a fixed table, so the order of those tables
 * sets the codes.
 */
#include "alarms/alarm_codes.h"
#include "platform/code_page_1252.h"
#include "shell/command_frame.h"

const QStringList& dayTextsInCodeOrder() {
    static const QStringList texts = {
        QStringLiteral("No Alarm"),  QStringLiteral("Monday"),   QStringLiteral("Tuesday"),
        QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
        QStringLiteral("Saturday"),  QStringLiteral("Sunday"),   QStringLiteral("Everyday"),
        QStringLiteral("Weekdays"),  QStringLiteral("Sat-Sun"),  QStringLiteral("Mon/Wed/Fri"),
        QStringLiteral("Tue/Thu"),   QStringLiteral("Tue-Sat"),  QStringLiteral("Mon-Thu"),
        QStringLiteral("Mon-Sat")};
    return texts;
}

const QStringList& editorDayTexts() {
    static const QStringList texts = [] {
        QStringList list = dayTextsInCodeOrder();
        // Everyday moves from place 8 to place 1, so the editor's positions differ from the codes.
        // Monday is 2 in this list but code 1, so codes must come from dayTextsInCodeOrder.
        list.move(list.indexOf(QStringLiteral("Everyday")), 1);
        return list;
    }();
    return texts;
}

const QStringList& actionTexts() {
    static const QStringList texts = {QStringLiteral("Inactive"),       QStringLiteral("Alarm On"),
                                      QStringLiteral("Alarm Off"),      QStringLiteral("Reset Timer"),
                                      QStringLiteral("Pause & Resume"), QStringLiteral("Reset & Start")};
    return texts;
}

namespace {
QByteArray codeOf(const QStringList& table, const QString& text) {
    // Blanks are trimmed before the lookup. Unknown or empty text gives " 0" rather than failing.
    const qsizetype index = table.indexOf(trimBlanks(text));
    return index < 0 ? QByteArray(" 0") : ZoneNumberZeroPadded(int(index));
}
} // namespace

QByteArray DayCode(const QString& dayText) {
    return codeOf(dayTextsInCodeOrder(), dayText);
}
QByteArray ActionCode(const QString& actionText) {
    return codeOf(actionTexts(), actionText);
}

int ChannelMask(const quint8 channels[4]) {
    int mask = 0;
    for (int i = 0; i < 4; ++i)
        if (channels[i] == 1)
            mask |= 1 << i;
    return mask;
}

QString zeroPaddedTwo(const QString& text) {
    return DoubleZeroPaddedAddress(trimBlanks(text));
}
