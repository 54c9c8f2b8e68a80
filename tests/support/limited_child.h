#pragma once
// Runs a step as the program runs it when a shell with a file-size limit (`ulimit -f`) started it:
// in a child process whose SIGXFSZ is at its default (as a shell leaves it) and whose files may not
// grow past the limit, after the program's own start-up handling of that signal. So a test sees
// what the operator would: the step ends, or the signal ends the process in the middle of a write.
#include "platform/file_size_signal.h"
#include "support/message_recorder.h"

#include <QByteArray>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

struct LimitedRun {
    bool ended = false; // the step ran to its end and the child exited normally
    int signal = 0;     // the signal that ended the child instead, if any
    QStringList told;   // the text of each message box the step showed, in order
};

// `step` runs in the child on a copy of this process: what it changes in memory stays there, what
// it writes to files is seen here.
inline LimitedRun runUnderFileSizeLimit(rlim_t bytes, const std::function<void()>& step) {
    LimitedRun run;
    int channel[2];
    if (::pipe(channel) != 0)
        return run;
    std::fflush(nullptr); // nothing buffered here is written twice
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return run;
    }
    if (child == 0) {
        ::close(channel[0]);
        std::signal(SIGXFSZ, SIG_DFL);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGXFSZ);
        sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        ignoreFileSizeSignal(); // as the program's start does
        QByteArray texts;
        {
            MessageRecorder messages;
            step();
            for (const auto& message : messages.messages)
                texts += message.text.toUtf8() + '\0';
        }
        const char* next = texts.constData();
        qsizetype left = texts.size();
        while (left > 0) {
            const ssize_t written = ::write(channel[1], next, size_t(left));
            if (written <= 0)
                ::_exit(3);
            next += written;
            left -= written;
        }
        ::_exit(0); // no exit handlers of the test's own process
    }
    ::close(channel[1]);
    QByteArray texts;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            texts.append(buffer, got);
        else if (errno != EINTR)
            break;
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (texts.endsWith('\0'))
        texts.chop(1);
    if (!texts.isEmpty())
        for (const QByteArray& text : texts.split('\0'))
            run.told << QString::fromUtf8(text);
    return run;
}
