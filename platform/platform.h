// The platform layer: what the engine needs of the host, by area. The backend
// (platform/gtk for the desktop, platform/headless for tests and smoke runs) is
// installed once at start-up (backend.h). Each area has its own header with free
// functions or a service object; an area whose behaviour differs between the two
// backends creates its implementation on first use from GetBackend().IsHeadless()
// (desktop code under platform/gtk, headless code and its test controls under
// platform/headless). Include the area headers directly; this header includes
// them all.
//
// System (system.h): GetTickCount/timeGetTime are one 32-bit millisecond clock
//   that wraps; the engine relies on unsigned differences across the wrap.
//   Sleep blocks (headless: advances the stepped clock). timeGetDevCaps reports
//   the backend's minimum period (1 ms on the desktop). Thread ids are the
//   host's; priorities are recorded per thread. GetModuleFileNameA gives the
//   program's engine path.
// Encodings (encoding.h): the engine speaks Shift-JIS (CP932) only; every
//   conversion to and from the host's UTF-8 goes through this helper.
// Paths and files (paths.h, files.h): engine paths keep the Windows form on the
//   pseudo-drive "Z:\" (the host root); GetFullPathName resolves and cleans them
//   and may return more than MAX_PATH bytes.
// Single instance (instance_lock.h): a flock'ed lock file named after a text.
// Dialogs (dialogs.h): blocking message boxes (IDOK/IDYES/IDNO/IDRETRY/IDCANCEL)
//   and a folder chooser. Headless: answers are scripted; an unscripted box is
//   reported to a handler (tests fail on it) and gets its first button.
#pragma once

#include "platform/backend.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/wintypes.h"
