// The program's start and quit on a data.ini at the largest size read (MaxIniFileSize, less 64 KB
// for the keys the start adds, so that the start and the quit each read, change and replace the
// whole file), of one shape, as a whole process: prints the time from the start to the end of the
// quit and the peak resident memory. Usage:
//   bench_ini_bound [keys|lines|long|sections]
// keys (the default, the costliest): one [CommMethod] section of short keys, which every read and
// write of that section walks; lines: line ends only; long: one line; sections: section lines only.
// The file is written in a temporary folder, a piece at a time, so that only the program's own
// cost shows in the peak. Run it in a private network namespace, as the program itself:
//   QT_QPA_PLATFORM=offscreen unshare -rn build/bench/bench_ini_bound keys
#include "app/program_screens.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

struct Shape {
    const char* name;
    QByteArray head, unit;
};

// The file: the head, then the unit again and again, then line ends up to the size.
bool writeShape(const QString& path, const Shape& shape, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(shape.head) != shape.head.size())
        return false;
    qint64 left = size - shape.head.size();
    const qsizetype units = (qsizetype(1) << 20) / shape.unit.size();
    const QByteArray piece = shape.unit.repeated(units);
    while (left >= shape.unit.size()) {
        const QByteArray part = left >= piece.size() ? piece : shape.unit.repeated(left / shape.unit.size());
        if (file.write(part) != part.size())
            return false;
        left -= part.size();
    }
    return file.write(QByteArray(left, '\n')) == left && file.size() == size;
}

// A message (a file not read, say) is printed, not shown: nothing waits on a box.
class PrintedMessages : public MessageSink {
  public:
    int count = 0;
    void show(MessageIcon, const QString&, const QString& text) override {
        ++count;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellix"));

    const Shape shapes[] = {{"keys", "[CommMethod]\n", "k=v\n"},
                            {"lines", "", "\n"},
                            {"long", "[CommMethod]\nREMOTEIP=", "x"},
                            {"sections", "", "[a]\n"}};
    const QString wanted = QApplication::arguments().value(1, QStringLiteral("keys"));
    const Shape* shape = nullptr;
    for (const Shape& s : shapes)
        if (wanted == QLatin1String(s.name))
            shape = &s;
    if (!shape) {
        std::fprintf(stderr, "usage: bench_ini_bound [keys|lines|long|sections]\n");
        return 2;
    }
    QTemporaryDir folder;
    const QString dataIni = folder.path() + QStringLiteral("/data.ini");
    if (!folder.isValid() || !writeShape(dataIni, *shape, MaxIniFileSize - 64 * 1024)) {
        std::fprintf(stderr, "bench_ini_bound: cannot write %s\n", qPrintable(dataIni));
        return 1;
    }

    PrintedMessages messages;
    setMessageSink(&messages);
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    {
        AppContext context(folder.path());
        MainWindow window(programScreens());
        window.show();
        QTimer::singleShot(0, &window, &QWidget::close);
        status = QApplication::exec();
    }
    const qint64 ms = clock.elapsed();
    rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    setMessageSink(nullptr);
    std::printf("%s: %lld MB, start and quit %lld ms, peak resident %ld MB%s\n", shape->name,
                MaxIniFileSize >> 20, ms, usage.ru_maxrss / 1024, messages.count ? " (with messages)" : "");
    return messages.count ? 1 : status;
}
