// The signals that end a program from outside: SIGTERM (what a desktop session
// sends when it ends, and `kill`), SIGINT (Ctrl-C in the terminal that started
// it) and SIGHUP (that terminal closed). They are caught and only remembered;
// the program's frame loop asks and ends as a player's confirmed close does, so
// everything it writes at exit is written.
#pragma once

// Installs the handlers (again, when something replaced them). Async-signal-safe
// handlers: they set one lock-free flag and nothing else.
void CatchEndSignals();
// Whether one of the signals arrived since the start (or the last forget).
bool IsEndSignalled();
// Forgets a signal that arrived (tests).
void ForgetEndSignal();
