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
// Paths (paths.h): engine paths keep the Windows form on the pseudo-drive "Z:\"
//   (the host root); GetFullPathName resolves and cleans them and may return
//   more than MAX_PATH bytes.
// Files and drives (files.h, drives.h): engine paths (Shift-JIS, "\" or "/")
//   resolve to host files name by name; a name that does not exist exactly is
//   matched ignoring ASCII case through a cached folder listing. A folder never
//   opens as a file. FindFirstFileA takes "*" and "?" and reports names sorted.
//   Saves rely on MoveFileExA replacing the target in one atomic rename. The
//   drive table gives Z: as the host root and DRIVE_CDROM letters from D: for
//   optical media: the desktop reads the mount table, the headless table is
//   scripted (CHeadlessDrives) and counts probes. SetErrorMode is recorded only.
// GDI (gdi.h): bitmaps over zero-filled memory (24/32-bit DIB sections), memory
//   device contexts drawing into the selected bitmap or into pixel memory a
//   display surface owns (CreatePixelDC), and SetDIBitsToDevice, which converts
//   24/32-bit pictures into 15/16/24/32-bit pixels by truncation, exactly as a
//   COLORREF converts (colour keys rely on it). Pure memory work, the same for
//   both backends.
// CPU (cpu.h): ProbeCpuFeatures reads MMX/SSE/SSE2 from CPUID on x86 and reports
//   none elsewhere; the engine caches it in CCpuInfo, which tests pin.
// Single instance (instance_lock.h): a flock'ed lock file named after a text.
// Dialogs (dialogs.h): blocking message boxes (IDOK/IDYES/IDNO/IDRETRY/IDCANCEL)
//   and a folder chooser. Headless: answers are scripted; an unscripted box is
//   reported to a handler (tests fail on it) and gets its first button.
#pragma once

#include "platform/backend.h"
#include "platform/cpu.h"
#include "platform/dialogs.h"
#include "platform/drives.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/instance_lock.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/wintypes.h"
