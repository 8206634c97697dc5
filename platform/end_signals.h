// The signals that end a program from outside: SIGTERM (what a desktop session
// sends when it ends, and `kill`), SIGINT (Ctrl-C in the terminal that started
// it) and SIGHUP (that terminal closed). They are caught and only remembered;
// the program's frame loop asks and ends as a player's confirmed close does, so
// everything it writes at exit is written. A modal box does not hold that up:
// the dialogs watch the wake-up descriptor below, close an open box as its
// Cancel or No, and answer a box asked for after the signal the same way
// without showing it.
#pragma once

// Installs the handlers (again, when something replaced them). Async-signal-safe
// handlers: they set one lock-free flag and write one byte to a non-blocking
// pipe, nothing else.
void CatchEndSignals();
// Whether one of the signals arrived since the start (or the last forget).
bool IsEndSignalled();
// Forgets a signal that arrived, and empties the pipe (tests).
void ForgetEndSignal();
// The pipe's reading end: it becomes readable when a signal arrives. -1 until
// CatchEndSignals made it. A watcher reads what it holds (DrainEndSignalWake)
// and then asks IsEndSignalled.
int GetEndSignalWakeFd();
void DrainEndSignalWake();
