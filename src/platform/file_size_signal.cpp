#include "platform/file_size_signal.h"

#include <csignal>

namespace {
void takeNoAction(int) {}
} // namespace

void ignoreFileSizeSignal() {
    // Caught by a handler that does nothing rather than set to be ignored: an ignored signal stays
    // ignored in every program started from here (telnet's terminal, a system tool), while a caught
    // one is back at its default there. The write that raised it fails with EFBIG all the same.
    struct sigaction action = {};
    action.sa_handler = takeNoAction;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
}
