// The debugger output. On this host it is the process's standard error: each
// text is written there at once, Shift-JIS turned into UTF-8 and CR LF line ends
// into LF.
#pragma once

void OutputDebugStringA(const char* text);
