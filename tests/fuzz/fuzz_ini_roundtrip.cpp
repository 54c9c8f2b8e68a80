// A write then a read on any file: the value reads back as a reader sees what was written, every
// other key reads as before, and the bytes of every line but the written one stay as they were.
// Then the same value written as a text of several lines: it reads back exactly, a plain read of
// the key gives its first line, and no line but the text's own changes.
#include "fuzz_support.h"
#include "platform/ini_file.h"

#include <QList>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t';
}

QByteArray trimmed(QByteArray s) {
    while (!s.isEmpty() && blank(s.front()))
        s.remove(0, 1);
    while (!s.isEmpty() && blank(s.back()))
        s.chop(1);
    return s;
}

// A value as a reader gives it back: blanks around dropped, one pair of quotes, at most 749.
QByteArray readerView(QByteArray value) {
    value = trimmed(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.left(749);
}

// Lines with their ends, as the INI layer splits them (one CR before the LF belongs to the end).
struct Line {
    QByteArray text, end;
    bool operator==(const Line&) const = default;
};
QList<Line> lines(const QByteArray& content) {
    QList<Line> out;
    qsizetype at = content.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < content.size()) {
        const qsizetype lf = content.indexOf('\n', at);
        const qsizetype next = lf < 0 ? content.size() : lf + 1;
        qsizetype textEnd = lf < 0 ? next : lf;
        if (textEnd > at && content[textEnd - 1] == '\r')
            --textEnd;
        out.append({content.mid(at, textEnd - at), content.mid(textEnd, next - textEnd)});
        at = next;
    }
    return out;
}

// Names a reader might take for the target: everything compared as the INI layer compares. A name
// in the file loses only its blanks and tabs (a CR before "]" is part of it); the caller's name is
// trimmed whole.
bool mayBe(const QByteArray& name, const QString& target) {
    return cp1252::text(trimmed(name)).compare(target.trimmed(), Qt::CaseInsensitive) == 0;
}

// "<key>.<n>", n written plainly and 2 or more: a continuation key of the text.
bool continuationOf(const QByteArray& lineKey, const QString& key) {
    const QString name = cp1252::text(trimmed(lineKey)), stem = key.trimmed() + QLatin1Char('.');
    if (!name.startsWith(stem, Qt::CaseInsensitive))
        return false;
    const QString digits = name.mid(stem.size());
    bool isNumber = false;
    const int number = digits.toInt(&isNumber);
    return isNumber && number >= 2 && digits == QString::number(number);
}

// The lines that are not the text's own: its key and continuation keys in a section of its name.
QList<Line> notOwn(const QList<Line>& all, const QString& section, const QString& key) {
    QList<Line> out;
    QByteArray current;
    for (const Line& line : all) {
        const QByteArray t = trimmed(line.text);
        if (t.startsWith('[') && t.indexOf(']') > 0)
            current = trimmed(t.mid(1, t.indexOf(']') - 1));
        else if (const qsizetype eq = line.text.indexOf('=');
                 eq >= 0 && mayBe(current, section) &&
                 (mayBe(trimmed(line.text.left(eq)), key) ||
                  continuationOf(trimmed(line.text.left(eq)), key)))
            continue;
        out.append(line);
    }
    return out;
}

QString name(FuzzedDataProvider& in) {
    return fuzzName(in, "abcABC12._", 6);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const QString section = name(in);
    const QString key = name(in);
    const std::string valueBytes = in.ConsumeRandomLengthString(64);
    const std::string fileBytesIn = in.ConsumeRemainingBytesAsString();
    const QByteArray before(fileBytesIn.data(), qsizetype(fileBytesIn.size()));
    const QString value = cp1252::text(valueBytes);

    static const QString path = scratchPath("roundtrip.ini");
    putBytes(path, before);

    // Every section and key the file names, read before the write.
    struct Entry {
        QString section, key, value;
    };
    QList<Entry> others;
    QByteArray current;
    for (const Line& line : lines(before)) {
        const QByteArray t = trimmed(line.text);
        if (t.startsWith('[') && t.indexOf(']') > 0) {
            current = trimmed(t.mid(1, t.indexOf(']') - 1));
            continue;
        }
        const qsizetype eq = line.text.indexOf('=');
        if (eq < 0 || others.size() >= 16)
            continue;
        const QByteArray k = trimmed(line.text.left(eq));
        if (mayBe(current, section) && mayBe(k, key))
            continue;
        const QString s = cp1252::text(current), kk = cp1252::text(k);
        // A caller's name is trimmed whole, so one that ends in another space (a CR, a no-break
        // space) names another section or key than the file's: no caller can ask for it.
        if (s.trimmed() != s || kk.trimmed() != kk)
            continue;
        others.append({s, kk, ReadIni(s, kk, path)});
    }

    FUZZ_CHECK(WriteIni(section, key, value, path));
    const QByteArray after = fileBytes(path);

    qsizetype cut = value.indexOf(QLatin1Char('\r'));
    const qsizetype lf = value.indexOf(QLatin1Char('\n'));
    if (cut < 0 || (lf >= 0 && lf < cut))
        cut = lf;
    const QByteArray written = cp1252::bytes(value.left(cut < 0 ? value.size() : cut));
    FUZZ_CHECK(cp1252::bytes(ReadIni(section, key, path)) == readerView(written));
    for (const Entry& e : others)
        FUZZ_CHECK(ReadIni(e.section, e.key, path) == e.value);

    // The bytes: the mark kept, the lines before and after the change untouched; at most the
    // written line replaced, and up to two lines added (a section and its key), the line before
    // them gaining a line end if it was the last and had none.
    FUZZ_CHECK(before.startsWith("\xEF\xBB\xBF") == after.startsWith("\xEF\xBB\xBF"));
    const QList<Line> a = lines(before), b = lines(after);
    qsizetype head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    qsizetype tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    const qsizetype changedBefore = a.size() - head - tail, changedAfter = b.size() - head - tail;
    FUZZ_CHECK(changedBefore <= 1);
    FUZZ_CHECK(changedAfter <= 3);
    if (changedBefore == 1 && changedAfter > 1) {
        // The old last line, its text kept, given a line end.
        FUZZ_CHECK(head == a.size() - 1 && b[head].text == a[head].text);
        FUZZ_CHECK(a[head].end.isEmpty() || a[head].end == "\r");
    }

    putBytes(path, before);
    FUZZ_CHECK(writeIniText(section, key, value, path));
    QString text = value;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    FUZZ_CHECK(readIniText(section, key, path) == text);
    FUZZ_CHECK(ReadIni(section, key, path) == text.left(text.indexOf(QStringLiteral("\r\n"))).left(749));
    for (const Entry& e : others)
        if (!(mayBe(cp1252::bytes(e.section), section) && continuationOf(cp1252::bytes(e.key), key)))
            FUZZ_CHECK(ReadIni(e.section, e.key, path) == e.value);

    // The other lines in their order with their bytes; a section added at the end when there was
    // none of that name, the old last line then given a line end if it had none.
    const QList<Line> textBefore = notOwn(a, section, key);
    QList<Line> textAfter = notOwn(lines(fileBytes(path)), section, key);
    bool hadSection = false;
    for (const Line& line : a) {
        const QByteArray t = trimmed(line.text);
        hadSection = hadSection || (t.startsWith('[') && t.indexOf(']') > 0 &&
                                    mayBe(trimmed(t.mid(1, t.indexOf(']') - 1)), section));
    }
    if (!hadSection) {
        FUZZ_CHECK(!textAfter.isEmpty() && textAfter.last().text == '[' + cp1252::bytes(section) + ']');
        textAfter.removeLast();
    }
    FUZZ_CHECK(textAfter.size() == textBefore.size());
    for (qsizetype i = 0; i < textBefore.size(); ++i) {
        FUZZ_CHECK(textAfter[i].text == textBefore[i].text);
        const bool wasLast = i == textBefore.size() - 1 && !a.isEmpty() && a.last() == textBefore[i] &&
                             (textBefore[i].end.isEmpty() || textBefore[i].end == "\r");
        FUZZ_CHECK(textAfter[i].end == textBefore[i].end || wasLast);
    }
    return 0;
}
