#pragma once
#include "platform/file_size_signal.h"

#include <csignal>
#include <sys/resource.h>

// Makes every write that grows a file past `bytes` fail (as a full disk would) while it lives;
// it works for root too, which folder permissions do not stop. SIGXFSZ is left to the program's own
// start-up handling, from its default as a shell leaves it.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_DFL);
        ignoreFileSizeSignal();
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit m_old{};
};
