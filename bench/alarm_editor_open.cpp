// The alarm schedule editor on an alarm file at the record bound, as a whole: its opening (the file
// opened, every title listed, record 1 shown), one save step (a record written in place after the
// backup, the file read again), and its closing; then the process's peak memory. Usage:
//   bench_alarm_editor [records] [runs]
// (records: AlarmFile::MaxRecords by default). With "new", File > New Alarm File instead, on a
// NewFile.KWZ of each number of records given (500, 4000 and MaxRecords by default):
//   bench_alarm_editor new [records...]
// No transport is ticked, so nothing is sent.
#include "alarms/alarm_editor.h"
#include "alarms/alarm_fields.h"
#include "alarms/alarm_file.h"
#include "platform/ini_file.h"
#include "shell/app_context.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {
QByteArray scheduleOf(int records) {
    QByteArray bytes;
    bytes.reserve(qsizetype(records) * AlarmRecord::Size);
    AlarmFields f = newRecordFields(QStringLiteral("127.0.0.2"));
    f.day = QStringLiteral("Monday");
    for (int k = 1; k <= records; ++k) {
        f.title = QStringLiteral("Alarm number %1").arg(k);
        f.hour = k % 24;
        bytes += recordFromFields(f).bytes();
    }
    return bytes;
}

long peakMegabytes() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void writeSchedule(const QString& path, int records) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(scheduleOf(records)) < 0)
        std::abort();
}

// A program folder whose data.ini names `alarms` and ticks no transport.
void writeDataIni(const QString& folder, const QString& alarms) {
    const QString dataIni = folder + QStringLiteral("/data.ini");
    WriteIni(QStringLiteral("CommMethod"), QStringLiteral("Ethernet"), QStringLiteral("0"), dataIni);
    WriteIni(QStringLiteral("CommMethod"), QStringLiteral("Serial"), QStringLiteral("0"), dataIni);
    WriteIni(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), QStringLiteral("127.0.0.2"), dataIni);
    WriteIni(QStringLiteral("Alarm"), QStringLiteral("AlarmDir"), alarms, dataIni);
}

// The editor open on a file of one record; New Alarm File on a NewFile.KWZ of `records` records.
void timeNewAlarmFile(int records) {
    QTemporaryDir folder;
    const QString other = folder.path() + QStringLiteral("/other.kwz");
    const QString newFile = folder.path() + QStringLiteral("/NewFile.KWZ");
    writeSchedule(other, 1);
    writeSchedule(newFile, records);
    writeDataIni(folder.path(), other);
    QDir::setCurrent(folder.path());
    AppContext context(folder.path());
    AlarmEditor editor;
    editor.openScreen();
    editor.show();
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    editor.findChild<QAction*>(QStringLiteral("mnuNewFile"))->trigger();
    const qint64 newMs = clock.elapsed();
    if (QFileInfo(newFile).size() != AlarmRecord::Size || editor.recordCount() != 1)
        std::abort();
    editor.closeScreen();
    std::printf("New Alarm File on %d records: %lld ms, peak %ld MB\n", records,
                static_cast<long long>(newMs), peakMegabytes());
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellix"));
    const QStringList args = QApplication::arguments();
    if (args.value(1) == QLatin1String("new")) {
        QList<int> counts;
        for (qsizetype i = 2; i < args.size(); ++i)
            counts << args[i].toInt();
        if (counts.isEmpty())
            counts = {500, 4000, AlarmFile::MaxRecords};
        for (int records : counts)
            timeNewAlarmFile(records);
        return 0;
    }
    const int records = args.size() > 1 ? args[1].toInt() : AlarmFile::MaxRecords;
    const int runs = std::max(1, args.value(2).toInt());

    QTemporaryDir folder;
    const QString alarms = folder.path() + QStringLiteral("/bound.kwz");
    writeSchedule(alarms, records);
    writeDataIni(folder.path(), alarms);
    QDir::setCurrent(folder.path()); // the backup goes beside it
    AppContext context(folder.path());

    for (int run = 1; run <= runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        AlarmEditor editor;
        editor.openScreen();
        editor.show();
        QApplication::processEvents();
        const qint64 openedMs = clock.restart();

        auto* title = editor.findChild<QLineEdit*>(QStringLiteral("txtCap(0)"));
        title->setText(QStringLiteral("changed %1").arg(run));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(title, &enter); // the save step
        const qint64 savedMs = clock.restart();

        editor.closeScreen();
        const qint64 closedMs = clock.elapsed();
        std::printf("%d records, run %d: opened in %lld ms, save step %lld ms, closed in %lld ms, "
                    "peak %ld MB\n",
                    editor.recordCount(), run, static_cast<long long>(openedMs),
                    static_cast<long long>(savedMs), static_cast<long long>(closedMs), peakMegabytes());
    }
    return 0;
}
