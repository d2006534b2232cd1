#pragma once

namespace platform {

// The signals that ask a program to end: SIGTERM, SIGHUP (a desktop session ending) and SIGINT. While
// installed they end nothing by themselves; they are kept for the main loop, which closes its window
// as the window's close button does, so the program ends its own way. Installing again changes
// nothing; uninstalling puts back what was there before.
void installQuitSignals();
void uninstallQuitSignals();
// The signal that asked to quit since the last call; 0 for none.
int takeQuitSignal();
// "SIGTERM", "SIGHUP" or "SIGINT".
const char* quitSignalName(int sig);

} // namespace platform
