/*
 * Keeps the first SIGINT or SIGTERM in one flag, which the run polls through InterruptSignal.
 * CatchInterrupts must be called first; until then the signals keep the action they had.
 */
#include "app/storytool/Interrupt.h"

#include <signal.h>

namespace storytool {
namespace {

volatile sig_atomic_t caught = 0;

void OnInterrupt(int signal) {
    if (caught) {
        // Asked twice: the player is not listening, so go now.
        ::signal(signal, SIG_DFL);
        // The signal is blocked while its own handler runs, so the raised one takes effect, with
        // the default action, as the handler returns.
        raise(signal);
        return;
    }
    caught = signal;
}

}  // namespace

void CatchInterrupts() {
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int InterruptSignal() {
    return caught;
}

const char* InterruptName(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

}  // namespace storytool
