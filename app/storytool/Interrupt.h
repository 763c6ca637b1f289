#pragma once
// SIGINT and SIGTERM during a run: the first asks the run to stop at the next point
// it checks (so temporary folders are removed and the store is closed); a second one
// ends the process at once.

namespace storytool {

void CatchInterrupts();
// The signal that asked the run to stop, or 0.
int InterruptSignal();
// "SIGINT" or "SIGTERM".
const char* InterruptName(int signal);

}  // namespace storytool
