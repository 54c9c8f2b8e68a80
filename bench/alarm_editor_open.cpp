// The alarm schedule editor on an alarm file at the record bound, as a whole: its opening (the file
// opened, every title listed, record 1 shown), one save step (a record written in place after the
// backup, the file read again), and its closing; then the process's peak memory. Usage:
//   bench_alarm_editor [records] [runs]
// (records: AlarmFile::MaxRecords by default). No transport is ticked, so nothing is sent.
#include "alarms/alarm_editor.h"
#include "alarms/alarm_fields.h"
#include "alarms/alarm_file.h"
#include "platform/ini_file.h"
#include "shell/app_context.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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
} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellix"));
    const QStringList args = QApplication::arguments();
    const int records = args.size() > 1 ? args[1].toInt() : AlarmFile::MaxRecords;
    const int runs = std::max(1, args.value(2).toInt());

    QTemporaryDir folder;
    const QString alarms = folder.path() + QStringLiteral("/bound.kwz");
    QFile file(alarms);
    if (!file.open(QIODevice::WriteOnly) || file.write(scheduleOf(records)) < 0)
        std::abort();
    file.close();
    const QString dataIni = folder.path() + QStringLiteral("/data.ini");
    WriteIni(QStringLiteral("CommMethod"), QStringLiteral("Ethernet"), QStringLiteral("0"), dataIni);
    WriteIni(QStringLiteral("CommMethod"), QStringLiteral("Serial"), QStringLiteral("0"), dataIni);
    WriteIni(QStringLiteral("CommMethod"), QStringLiteral("RemoteIP"), QStringLiteral("127.0.0.2"), dataIni);
    WriteIni(QStringLiteral("Alarm"), QStringLiteral("AlarmDir"), alarms, dataIni);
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
