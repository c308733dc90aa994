// SIGTERM and SIGINT: the handlers only note the signal, and the engine ends at its next message pump or statement
// the way a close without confirmation does. A second signal before that ends the process at once.
#pragma once

// Installs the handlers (once per process; SDL is told to install none of its own).
void InstallEndSignalHandlers();
// The signal that asked the engine to end, or 0.
int PendingEndSignal();
// While a loop the engine cannot look into runs (the desktop's own message box), a signal ends the process at once.
void EndSignalsEndAtOnce(bool atOnce);
