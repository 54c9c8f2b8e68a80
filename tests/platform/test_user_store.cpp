/*
 * Holds the user store to the file QSettings keeps. For fixed files, generated files and a file
 * QSettings itself wrote, readSettingsIni must give the keys, types and values QSettings reads.
 * UserStore's readInt must give the numbers QSettings gives, and its writeInt must leave byte for
 * byte the file QSettings's setValue leaves. Each case puts the same bytes in two places, lets
 * QSettings work on one and the store on the other, then compares them. Writing a value the file
 * already holds must not replace the file, and a pellix.conf that links to a missing file is
 * written through the link.
 */
#include "platform/qsettings_ini.h"
#include "platform/user_store.h"
#include "support/file_events.h"
#include "support/message_recorder.h"
#include "support/test_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QRandomGenerator>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

namespace {

// UserStore is given only the directory, and the tests expect it to use pellix.conf inside it.
QString confIn(const QTemporaryDir& dir) {
    return dir.path() + QStringLiteral("/pellix.conf");
}

// QVERIFY and QCOMPARE leave only this helper on failure, not the calling test, but the failure is
// still recorded.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file as the test output shows it: control characters and bytes past ASCII escaped.
QByteArray shown(const QByteArray& bytes) {
    // A backslash is doubled before anything else is escaped, so a written "\x" can't be confused
    // with an escape. The uchar casts keep bytes past 0x7F from reading as negative chars. For
    // example, byte 0xE9 shows as "\xe9" and CR as "\x0d", padded to two hex digits by
    // rightJustified.
    QByteArray out;
    for (const char c : bytes) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (uchar(c) < 0x20 || uchar(c) >= 0x7F)
            out += "\\x" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

// Every key of the file as QSettings reads it, with its value. QSettings's value() cannot be asked
// for a key with an empty part ("Group/" from a line "=1"): such a key is listed without a value.
bool isAskable(const QString& key) {
    // A key is not askable when a part is empty: empty, starting or ending with a slash, or
    // holding "//", as "Settings/" does when it comes from a line "=1".
    return !key.isEmpty() && !key.startsWith(u'/') && !key.endsWith(u'/') &&
           !key.contains(QStringLiteral("//"));
}

SettingsValues readByQSettings(const QString& path) {
    const QSettings settings(path, QSettings::IniFormat);
    SettingsValues values;
    for (const QString& key : settings.allKeys())
        values.insert(key, isAskable(key) ? settings.value(key) : QVariant());
    return values;
}

QString describe(const QVariant& value) {
    QString text;
    // QDebug writes the variant's type as well as its value, so a failure message shows both.
    QDebug(&text) << value;
    return text;
}

// The first key whose value differs (type and value), or empty when none does. Keys QSettings
// lists without a value compare by name only.
QString firstDifference(const SettingsValues& ours, const SettingsValues& theirs) {
    // The key lists must match first, in the order each map gives them, before any value is looked
    // at.
    if (ours.keys() != theirs.keys())
        return QStringLiteral("keys %1 against QSettings's %2")
            .arg(ours.keys().join(QLatin1Char('|')), theirs.keys().join(QLatin1Char('|')));
    for (auto it = theirs.cbegin(); it != theirs.cend(); ++it) {
        // Unaskable keys hold a null value on the QSettings side, so only their names are
        // compared.
        if (!isAskable(it.key()))
            continue;
        const QVariant& mine = ours[it.key()];
        // The type check is needed because QVariant's == compares numbers across types, so an int
        // and a double holding the same number would otherwise pass as equal.
        if (mine.typeId() != it.value().typeId() || mine != it.value())
            return QStringLiteral("%1: %2 against QSettings's %3")
                .arg(it.key(), describe(mine), describe(it.value()));
    }
    return {};
}

// QSettings writes a value that is not text (a number read from an "@Variant" form) as plain
// text, which then reads back as that text.
bool sameAfterWriting(const QVariant& before, const QVariant& after) {
    // For example, an int 3000 that came from an "@Variant" form passes when it reads back as the
    // string "3000".
    if (before.typeId() == after.typeId() && before == after)
        return true;
    return after.typeId() == QMetaType::QString && before.toString() == after.toString();
}

// A file QSettings wrote with values of every kind it keeps.
QByteArray writtenByQSettings() {
    // The directory is removed when this function returns, so the bytes are read before that.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kinds.conf"));
    {
        // QSettings writes its file when it is destroyed at the end of this block, which comes
        // before bytesOf reads it.
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Settings/MainLeft"), 3000);
        settings.setValue(QStringLiteral("Settings/MainTop"), QStringLiteral("@at"));
        settings.setValue(QStringLiteral("Kinds/Double"), 2.5);
        settings.setValue(QStringLiteral("Kinds/Float"), 1.25f);
        settings.setValue(QStringLiteral("Kinds/Bool"), true);
        settings.setValue(QStringLiteral("Kinds/LongLong"), Q_INT64_C(-9000000000));
        settings.setValue(QStringLiteral("Kinds/Bytes"), QByteArray("a\x01\xe9\xff,;=\"\\ z"));
        settings.setValue(QStringLiteral("Kinds/Null"), QString(QChar::Null) + QStringLiteral("1f"));
        settings.setValue(
            QStringLiteral("Kinds/Text"),
            QStringLiteral(" blanks ; comma, equals= \"quoted\" back\\slash\ttab\nline \u00e9\u20ac"
                           "\U0001F600 "));
        settings.setValue(
            QStringLiteral("Kinds/List"),
            QStringList{QStringLiteral("a"), QString(), QStringLiteral("@b"), QStringLiteral(" c ")});
        settings.setValue(QStringLiteral("Kinds/EmptyList"), QStringList());
        settings.setValue(QStringLiteral("Kinds/Variants"),
                          QVariantList{1, QStringLiteral("x"), QRect(1, 2, 3, 4)});
        settings.setValue(QStringLiteral("Kinds/OneVariant"), QVariantList{7});
        settings.setValue(QStringLiteral("Kinds/Rect"), QRect(-1, 2, 30, 40));
        settings.setValue(QStringLiteral("Kinds/Size"), QSize(5, 6));
        settings.setValue(QStringLiteral("Kinds/Point"), QPoint(-7, 8));
        settings.setValue(QStringLiteral("Kinds/DateTime"),
                          QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 999), Qt::UTC));
        settings.setValue(QStringLiteral("Kinds/Date"), QDate(1999, 12, 31));
        settings.setValue(QStringLiteral("Kinds/Invalid"), QVariant());
        settings.setValue(QStringLiteral("Kinds/Key with blanks/and a slash"), 1);
        // A group named General is one QSettings escapes when it writes, unlike the top-level key
        // below, which it keeps in its own General section.
        settings.setValue(QStringLiteral("General/g"), 2);
        settings.setValue(QStringLiteral("top"), QStringLiteral("general"));
        // A group and a key outside ASCII, which QSettings writes in an escaped form.
        settings.setValue(QStringLiteral("\u00c9t\u00e9/\u0101"), 3);
    }
    return bytesOf(path);
}

// A file of lines drawn from pieces that each matter to the reader: groups, keys, blanks, comments,
// quotes, escapes, line ends, lists, the "@" forms, bytes past ASCII.
QByteArray generatedFile(QRandomGenerator& random) {
    // Pieces are joined with nothing between them, so they also form partial tokens: "[Un"
    // followed by "]" closes a group, and "\\" followed by "\n" continues a line.
    static const char* const pieces[] = {"[Settings]",
                                         "[ Settings ]",
                                         "[settings]",
                                         "[General]",
                                         "[%General]",
                                         "[a\\b]",
                                         "[Un",
                                         "]",
                                         "[Other]",
                                         "MainLeft",
                                         "MainTop",
                                         "Main%20Left",
                                         "sub\\key",
                                         "%U00e9",
                                         "%4",
                                         "=",
                                         "==",
                                         " ",
                                         "\t",
                                         "\n",
                                         "\r",
                                         "\r\n",
                                         "\n\r",
                                         ";",
                                         "; note",
                                         "\"",
                                         "'",
                                         "\\",
                                         "\\n",
                                         "\\t",
                                         "\\x41",
                                         "\\x",
                                         "\\101",
                                         "\\0",
                                         "\\\n",
                                         "\\\r\n",
                                         "\\q",
                                         ",",
                                         ", ",
                                         "@",
                                         "@@",
                                         "@Invalid()",
                                         "@ByteArray(a\\xe9)",
                                         "@Rect(1 2 3 4)",
                                         "@Size(1 2)",
                                         "@Point(1  2)",
                                         "@String(s)",
                                         "@Variant(\\0\\0\\0\\x2\\0\\0\\v\\xb8)",
                                         "(",
                                         ")",
                                         "3000",
                                         "-15",
                                         "+7",
                                         " 12 ",
                                         "x",
                                         "\\x20",
                                         "\\040",
                                         "\\x100000",
                                         "\\777777",
                                         "\\0001",
                                         "\"a,b\"",
                                         " ,",
                                         "@Variant(",
                                         "@DateTime(",
                                         "@Rect(1 2) 3 4)",
                                         "@String(a\\0b)",
                                         "[%general]",
                                         "[GENERAL]",
                                         "%U",
                                         "%Ug",
                                         "%zz",
                                         "\xf0\x9f\x98",
                                         "\x80",
                                         "y z",
                                         "\xc3\xa9",
                                         "\xe9",
                                         "\xc3",
                                         "\xef\xbb\xbf",
                                         "\x01",
                                         "%"};
    QByteArray file;
    // bounded's upper limit is exclusive: 1 to 7 lines, each of 1 to 6 pieces, and about one line
    // in four ends in CR LF.
    const int lines = random.bounded(1, 8);
    for (int line = 0; line < lines; ++line) {
        const int count = random.bounded(1, 7);
        for (int i = 0; i < count; ++i)
            file += pieces[random.bounded(int(std::size(pieces)))];
        file += random.bounded(4) == 0 ? "\r\n" : "\n";
    }
    return file;
}

} // namespace

// pellix.conf stays the file QSettings keeps: the store reads what QSettings reads there, and its
// writes leave the bytes QSettings's own writes leave.
class TestUserStore : public QObject {
    Q_OBJECT
  private slots:
    // Each file as QSettings reads it (every key, the window's place as a number), as QSettings
    // writes it after two values changed, and read back by QSettings after the store's write.
    void sameFileAsQSettings_data() {
        // A null array means no file is written at all, while an empty one would still write an
        // empty file.
        QTest::addColumn<QByteArray>("before"); // a null array: no file
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("written by QSettings")
            << QByteArray("[Settings]\nMainHeight=4170\nMainLeft=1500\nMainTop=3000\nMainWidth=7200\n");
        // MainLeft is given twice here, so the store must keep the same one of the two that
        // QSettings keeps.
        QTest::newRow("other groups and keys, out of order, CR LF, a comment")
            << QByteArray("top=1\r\n; a note\r\n[Zed]\r\nb=2\r\na=1\r\n\r\n[Settings]\r\nMainTop = -77 \r\n"
                          "Other=x\r\nMainLeft=9\r\nMainLeft=12\r\n[Alpha]\r\nx=1\r\n[General]\r\nend=2\r\n");
        QTest::newRow("not a number") << QByteArray("[Settings]\nMainTop=twelve\nMainLeft=\n");
        QTest::newRow("a comment after a value")
            << QByteArray("[Settings]\nMainLeft=3000 ; moved by hand\nMainTop=2000;\n");
        QTest::newRow("blanks inside the brackets") << QByteArray("[ Settings ]\nMainLeft=3000\n");
        QTest::newRow("a comment after the group")
            << QByteArray("[Settings] ; comment\nMainLeft=3000\n[Other];x\nk=1\n");
        QTest::newRow("CR line ends") << QByteArray("[Settings]\rMainLeft=3000\rMainTop=45\r[Other]\rk=v\r");
        QTest::newRow("a value continued with a backslash")
            << QByteArray("[Settings]\nMainLeft=30\\\n00\nMainTop=1\\\r\n5\nMainHeight=4\\\r6\n");
        QTest::newRow("blanks, tabs and quotes")
            << QByteArray("[Settings]\n  MainLeft\t=\t3000\t\nMainTop=\" 45 \"\nMainHeight=\"1\"2\n");
        QTest::newRow("a group given twice")
            << QByteArray("[Settings]\nMainLeft=1\nMainTop=5\n[Other]\nk=v\n[Settings]\nMainLeft=2\n");
        QTest::newRow("a byte-order mark") << QByteArray("\xEF\xBB\xBF[Settings]\nMainLeft=3000\n");
        QTest::newRow("a byte-order mark, then a blank")
            << QByteArray("\xEF\xBB\xBF k=1\n[Settings]\nMainLeft=3000\n");
        QTest::newRow("another case is another group")
            << QByteArray("[settings]\nmainleft=3000\nMainTop=1\n");
        QTest::newRow("a list is no number") << QByteArray("[Settings]\nMainLeft=3000, 4000\nMainTop=5,\n");
        QTest::newRow("escapes") << QByteArray("[Settings]\nMainLeft=\\x33\\x30\\x30\\x30\nMainTop=\\61\\t\n"
                                               "Text=a\\tb\\n\\\"c\\\"\\\\ \\q\\x\n");
        QTest::newRow("@ forms") << QByteArray(
            "[Settings]\nMainLeft=@Variant(\\0\\0\\0\\x2\\0\\0\\v\\xb8)\nMainTop=@@x\nR=@Rect(1 2 3 4)\n"
            "B=@ByteArray(a\\xe9)\nI=@Invalid()\nS=@String(x)\nU=@unknown\nL=a,@Size(1 2)\n");
        QTest::newRow("escaped keys and groups")
            << QByteArray("top=0\n[General]\nend=2\n[%General]\ng=3\n[Settings]\nMain%20Left=5\nsub\\x=1\n"
                          "=9\nno equals\n[a\\b]\nc=1\n[Unclosed\nk=8\n");
        QTest::newRow("UTF-8 and other bytes")
            << QByteArray("[Settings]\nK=caf\xc3\xa9 \xe9t\xe9\n\xc3\xa9=1\nMainLeft=\xc3\n");
        QTest::newRow("quotes across a line end")
            << QByteArray("[Settings]\nMainLeft=\"3000\nMainTop=12\"\nMainHeight=1\n");
        // This file is built while the data rows are made, by a real QSettings write.
        QTest::newRow("values of every kind, as QSettings wrote them") << writtenByQSettings();
    }
    void sameFileAsQSettings() {
        QFETCH(QByteArray, before);
        QTemporaryDir ours, theirs;
        // Both directories get the same bytes, so the store and QSettings start from the same
        // file.
        if (!before.isNull()) {
            put(confIn(ours), before);
            put(confIn(theirs), before);
        }
        const SettingsValues read = readByQSettings(confIn(theirs));
        // readSettingsIni parses the bytes directly and must agree with QSettings reading the
        // file.
        const QString readDifference = firstDifference(readSettingsIni(before), read);
        QVERIFY2(readDifference.isEmpty(), qPrintable(readDifference));
        std::optional<int> theirTop, theirLeft;
        {
            QSettings settings(confIn(theirs), QSettings::IniFormat);
            bool ok = false;
            // A number is expected only when QSettings's toInt succeeds, so "twelve", an empty
            // value or a list must all give no value from readInt.
            if (const int n = settings.value(QStringLiteral("Settings/MainTop")).toInt(&ok); ok)
                theirTop = n;
            if (const int n = settings.value(QStringLiteral("Settings/MainLeft")).toInt(&ok); ok)
                theirLeft = n;
            // Both values are set as text, and the bytes QSettings writes for them are what the
            // store's writeInt must match.
            settings.setValue(QStringLiteral("Settings/MainLeft"), QString::number(1234));
            settings.setValue(QStringLiteral("Settings/MainWidth"), QString::number(-15));
        }
        {
            // Each object lives only inside its own block, so each has finished with its file
            // before the bytes are compared.
            UserStore store(ours.path());
            QCOMPARE(store.readInt(QStringLiteral("MainTop")), theirTop);
            QCOMPARE(store.readInt(QStringLiteral("MainLeft")), theirLeft);
            store.writeInt(QStringLiteral("MainLeft"), 1234);
            store.writeInt(QStringLiteral("MainWidth"), -15);
        }
        // Both sides go through shown(), so a mismatch prints readable escapes instead of raw
        // control bytes.
        QCOMPARE(shown(bytesOf(confIn(ours))), shown(bytesOf(confIn(theirs))));

        // Every other key keeps the value QSettings read before.
        SettingsValues expected = read;
        // The two changed keys are expected back as text, since QSettings set them as strings.
        expected.insert(QStringLiteral("Settings/MainLeft"), QStringLiteral("1234"));
        expected.insert(QStringLiteral("Settings/MainWidth"), QStringLiteral("-15"));
        const SettingsValues after = readByQSettings(confIn(ours));
        QCOMPARE(after.keys(), expected.keys());
        // sameAfterWriting lets a value that came from an "@Variant" form come back as its text.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(sameAfterWriting(it.value(), after[it.key()]),
                     qPrintable(it.key() + QLatin1Char(' ') + describe(after[it.key()])));
    }

    // Files made of pieces at random (the same each run): each reads as QSettings reads it, and
    // the store's write leaves the bytes QSettings's write leaves.
    void generatedFilesAsQSettings() {
        // A fixed seed gives the same 500 files on each run, so a failing file can be made again.
        QRandomGenerator random(20240229);
        QTemporaryDir dir;
        for (int n = 0; n < 500; ++n) {
            const QByteArray before = generatedFile(random);
            // QSettings keeps what it read of a path: a new path for each file.
            const QString theirs = dir.filePath(QStringLiteral("theirs%1.conf").arg(n));
            // Each store gets its own numbered directory, since UserStore always uses pellix.conf
            // inside the directory it is given.
            const QString ours = dir.filePath(QString::number(n));
            QVERIFY(QDir().mkdir(ours));
            put(theirs, before);
            put(ours + QStringLiteral("/pellix.conf"), before);
            const QString difference = firstDifference(readSettingsIni(before), readByQSettings(theirs));
            // The failure message includes the generated file, escaped, so the case can be read
            // from the test output.
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QString::fromLatin1(shown(before)) + u' ' + difference));
            {
                QSettings settings(theirs, QSettings::IniFormat);
                UserStore store(ours);
                for (const QString& key : {QStringLiteral("MainLeft"), QStringLiteral("MainTop")}) {
                    bool ok = false;
                    const int number = settings.value(QStringLiteral("Settings/") + key).toInt(&ok);
                    // The same rule as the fixed cases: the store gives a number only when
                    // QSettings's toInt succeeds.
                    QVERIFY2(store.readInt(key) == (ok ? std::optional<int>(number) : std::nullopt),
                             qPrintable(shown(before) + ' ' + key.toLatin1()));
                }
                // Both sides write the same negative number, then close at the end of the block
                // before their bytes are compared.
                settings.setValue(QStringLiteral("Settings/MainWidth"), QStringLiteral("-7654321"));
                store.writeInt(QStringLiteral("MainWidth"), -7654321);
            }
            const QByteArray written = bytesOf(ours + QStringLiteral("/pellix.conf"));
            QVERIFY2(written == bytesOf(theirs), qPrintable(shown(before) + "\nours:   " + shown(written) +
                                                            "\ntheirs: " + shown(bytesOf(theirs))));
        }
    }

    // A value written as the file already gives it leaves the file alone: not rewritten, so a
    // hand-made form stays, and a file that cannot be replaced (a full disk) is no failure.
    void theStoredValueAgainLeavesTheFileAlone_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("as QSettings wrote it") << QByteArray("[Settings]\nMainLeft=3000\nMainTop=45\n");
        QTest::newRow("a comment after the value")
            << QByteArray("[Settings]\nMainLeft=3000 ; moved by hand\nMainTop=45\n");
        // The quotes around 3000 are dropped when read, and the backslash joins "4" and "5" into
        // 45, so both values match what is written.
        QTest::newRow("quoted, continued") << QByteArray("[Settings]\nMainLeft=\"3000\"\nMainTop=4\\\n5\n");
    }
    void theStoredValueAgainLeavesTheFileAlone() {
        QFETCH(QByteArray, before);
        QTemporaryDir dir;
        put(confIn(dir), before);
        // Watches the file from before the store opens it; take() then gives how many times it was
        // replaced, which must be zero.
        FileEvents events(confIn(dir));
        QVERIFY(events.isWatching());
        // Any message recorded while the store works counts as a failure here.
        MessageRecorder messages;
        {
            UserStore store(dir.path());
            store.writeInt(QStringLiteral("MainLeft"), 3000);
            store.writeInt(QStringLiteral("MainTop"), 45);
        }
        QCOMPARE(events.take().replacements, 0);
        // The bytes must stay exactly as they were, so a comment, quotes or a continued line
        // written by hand survive.
        QCOMPARE(bytesOf(confIn(dir)), before);
        QVERIFY(messages.messages.isEmpty());
    }

    // pellix.conf a link to a file not made yet: the store writes the file the link names and
    // keeps the link.
    void linkToAMissingFileIsWrittenThrough() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
        // The link target is relative and is resolved from the link's own directory, so it names
        // real/place.conf, which does not exist yet.
        QVERIFY(QFile::link(QStringLiteral("real/place.conf"), confIn(dir)));
        MessageRecorder messages;
        {
            UserStore store(dir.path());
            // A link to a missing file reads as no value at all, not as an error.
            QCOMPARE(store.readInt(QStringLiteral("MainLeft")), std::nullopt);
            store.writeInt(QStringLiteral("MainLeft"), 1500);
        }
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.messages.value(0).text));
        // After the write pellix.conf must still be a link, not a plain file put in its place.
        QVERIFY(QFileInfo(confIn(dir)).isSymLink());
        // The target gets the same bytes a fresh file would, with one group and one key.
        QCOMPARE(bytesOf(dir.filePath(QStringLiteral("real/place.conf"))),
                 QByteArray("[Settings]\nMainLeft=1500\n"));
        // A new store reads the value back through the link.
        QCOMPARE(UserStore(dir.path()).readInt(QStringLiteral("MainLeft")), 1500);
    }
};

QTEST_GUILESS_MAIN(TestUserStore)
#include "test_user_store.moc"
