// Opening a message screen with a long stored message, as a whole: from its menu item to the first
// paint of the message box, and its closing (which writes the message back). Prints both in ms for
// each run. Usage:
//   bench_open_screen <menu item> <characters> <word|words|lines> [runs]
// e.g. bench_open_screen mnuMMDisplay 1000000 word 3. The message goes in the screen's first stored
// message (or the status board's title heading); no transport is ticked, so nothing is sent.
#include "app/program_screens.h"
#include "platform/ini_file.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

// `size` characters: one unbroken word, words of a few letters, or lines of a few words.
QString messageOf(qsizetype size, const QString& shape) {
    if (shape == QLatin1String("word"))
        return QString(size, QLatin1Char('W'));
    const QString piece = shape == QLatin1String("lines") ? QStringLiteral("a line of words\r\n")
                                                          : QStringLiteral("some words ");
    QString text;
    text.reserve(size + piece.size());
    while (text.size() < size)
        text += piece;
    text.truncate(size);
    return text;
}

struct Place {
    const char* menuItem;
    const char* section;
    const char* key;
};
constexpr Place Places[] = {{"mnuMMDisplay", "MM", "Message1"},
                            {"mnuStandardMarquee", "TZF", "Message1"},
                            {"mnuFlexTitle", "TZF", "Message1"},
                            {"mnuMatrix1", "DL", "Matrix1_2"}};

// Notes when the first paint of a shown box has ended and then closes the screen it is on.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(const QElapsedTimer& clock) : m_clock(clock) {}
    qint64 shownMs = -1;
    qint64 closingFromMs = -1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint || shownMs >= 0 || !widget || !widget->isVisible())
            return false;
        if (!qobject_cast<QPlainTextEdit*>(widget->parent()) && !widget->inherits("QLineEdit"))
            return false;
        // Shown once this paint of the whole screen has ended.
        shownMs = 0;
        QWidget* screen = widget->window();
        QTimer::singleShot(0, screen, [this, screen] {
            shownMs = closingFromMs = m_clock.elapsed();
            screen->close();
        });
        return false;
    }

  private:
    const QElapsedTimer& m_clock;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellix"));
    const QStringList args = QApplication::arguments();
    const Place* place = nullptr;
    for (const Place& p : Places)
        if (args.value(1) == QLatin1String(p.menuItem))
            place = &p;
    if (!place || args.size() < 4) {
        std::fprintf(stderr, "usage: bench_open_screen <mnuMMDisplay|mnuStandardMarquee|mnuFlexTitle|"
                             "mnuMatrix1> <characters> <word|words|lines> [runs]\n");
        return 2;
    }
    const qsizetype size = args[2].toLongLong();
    const int runs = std::max(1, args.value(4).toInt());

    QTemporaryDir folder;
    const QString dataIni = folder.path() + QStringLiteral("/data.ini");
    QFile data(dataIni);
    if (!data.open(QIODevice::WriteOnly))
        std::abort();
    data.write("[CommMethod]\nETHERNET=0\nSERIAL=0\nMMTYPE=KWZ - All\nREMOTEIP=127.0.0.2\n");
    data.close();
    const QString message = messageOf(size, args[3]);
    if (!writeIniText(QString::fromLatin1(place->section), QString::fromLatin1(place->key), message, dataIni))
        std::abort();

    AppContext context(folder.path());
    MainWindow window(programScreens());
    window.show();
    QAction* item = window.menuItem(QString::fromLatin1(place->menuItem));
    if (!item)
        std::abort();

    for (int run = 1; run <= runs; ++run) {
        QElapsedTimer clock;
        FirstPaint paint(clock);
        application.installEventFilter(&paint);
        clock.start();
        item->trigger(); // returns once the screen has closed
        const qint64 closedMs = clock.elapsed();
        application.removeEventFilter(&paint);
        std::printf("%s, %lld characters (%s), run %d: shown in %lld ms, closed in %lld ms\n",
                    place->menuItem, static_cast<long long>(size), qPrintable(args[3]), run,
                    static_cast<long long>(paint.shownMs),
                    static_cast<long long>(closedMs - paint.closingFromMs));
    }
    return 0;
}
