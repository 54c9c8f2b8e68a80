#pragma once
#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <sys/inotify.h>
#include <unistd.h>

// What the file system saw happen to one file, from inotify on its folder: how often the file was
// opened and how often it was replaced (a file renamed or linked onto its name, as every atomic
// write does; or made there).
// Counts are taken by `take()`, each covering what happened since the one before.
class FileEvents {
  public:
    struct Counts {
        int openings = 0;
        int replacements = 0;
    };

    explicit FileEvents(const QString& filePath)
        : m_name(QFileInfo(filePath).fileName().toLocal8Bit()),
          m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFileInfo(filePath).absolutePath().toLocal8Bit().constData(),
                              IN_OPEN | IN_CLOSE | IN_MOVED_TO | IN_CREATE);
    }
    ~FileEvents() {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;

    bool isWatching() const { return m_fd >= 0; }

    // Events are queued as the calls that cause them return, so nothing needs waiting for. The
    // closings are watched too, though not counted: the kernel merges an event with the one queued
    // just before it when both are the same, which two openings in a row would be.
    Counts take() {
        Counts counts;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                return counts;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && QByteArray(event->name) == m_name) {
                    if (event->mask & IN_OPEN)
                        ++counts.openings;
                    if (event->mask & (IN_MOVED_TO | IN_CREATE))
                        ++counts.replacements;
                }
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
    }

  private:
    QByteArray m_name;
    int m_fd;
};
