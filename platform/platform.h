// The platform layer: what the engine needs of the host, by area. The backend
// (platform/gtk for the desktop, platform/headless for tests and smoke runs) is
// installed once at start-up (backend.h). Each area has its own header with free
// functions or a service object; an area whose behaviour differs between the two
// backends creates its implementation on first use from GetBackend().IsHeadless()
// (desktop code under platform/gtk, headless code and its test controls under
// platform/headless). Include the area headers directly; this header includes
// them all.
//
// The areas are built as three libraries: the core (every area but sound and
// movies) on GTK, Xlib, FreeType and fontconfig; sound on SDL2; movies on
// FFmpeg. A program that plays neither (the updater) links the core alone.
//
// System (system.h): GetTickCount/timeGetTime are one 32-bit millisecond clock
//   that wraps; the engine relies on unsigned differences across the wrap.
//   Sleep blocks (headless: advances the stepped clock). timeGetDevCaps reports
//   the backend's minimum period (1 ms on the desktop). Thread ids are the
//   host's; priorities are recorded per thread. GetModuleFileNameA gives the
//   program's engine path.
// End signals (end_signals.h): SIGTERM, SIGINT and SIGHUP are caught and only
//   remembered; the game's frame loop asks each frame and ends as a confirmed
//   close does. The sound library is told to install no handlers of its own.
//   A signal also closes any open modal box as its No or Cancel (the desktop
//   backend watches a pipe the handler writes to), and boxes asked for after it
//   answer so at once without showing.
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
// Dialogs built in code (dialog_box.h): modal dialogs from a template of group
//   boxes, check boxes, edit boxes and push buttons, and a procedure that gets
//   WM_INITDIALOG once, then WM_COMMAND with the control id per click, and works
//   only through CDialog. The close box is IDCANCEL; the result is the value
//   given to End (IDCANCEL when no dialog can be shown). Desktop: a GTK window
//   laid out from dialog units. Headless: scripted clicks, checks and typing,
//   every dialog's controls and result recorded.
// Text (font.h, imm.h, input_method.h): fonts by face name and cell height
//   through fontconfig ("ＭＳ ゴシック" -> IPAGothic, "ＭＳ Ｐゴシック" -> IPAPGothic),
//   drawn by FreeType in monochrome into any device context (baseline at
//   y + ascent, clipped) and measured over Shift-JIS; fixed-pitch faces advance by
//   whole half-width cells. Input contexts belong to the window system: while the
//   engine has a window's context open, the host's input method sees its keys
//   first (taken keys arrive as VK_PROCESSKEY) and its preedit and commits arrive
//   as WM_IME_STARTCOMPOSITION/COMPOSITION/ENDCOMPOSITION; ImmGetCompositionStringA
//   reads the state of the message being handled. Desktop: a GTK IM context per
//   window. Headless: CHeadlessInputMethod scripts them.
// Window and messages (window.h, window_system.h): top-level windows with
//   caption, a menu bar built from the resource table and a full-screen menu
//   overlay; host events translated into the engine's messages (focus ->
//   WM_ACTIVATE, iconify -> SC_MINIMIZE + WM_SIZE, a window-manager maximise
//   undone and sent as SC_MAXIMIZE, the close button -> WM_CLOSE with the window
//   kept); the pointer in logical 640x480 client coordinates, mapped back through
//   full-screen scaling; the cursor counter; a 32-bit client picture shown
//   scaled with its aspect kept. One queue per thread: the engine relies on one
//   message per Peek, merged mouse moves, and a key-state table that follows the
//   handed-out messages. Headless: CHeadlessWindowSystem scripts input and display
//   and exposes the window state and pictures.
// Display (direct_draw.h): a device with surfaces in the display's pixel format,
//   emulated full screen at the depths the host offers, and lost/restore on mode
//   changes and on minimising while exclusive.
// Sound (audio.h, audio_mixer.h): DirectSoundCreate gives a device whose primary
//   buffer is the mix format (44.1 kHz S16 stereo) and whose volume is the
//   master volume. Secondary PCM buffers (1-2 channels, 8/16-bit, any rate) are
//   resampled, scaled and summed by our own mixer; their play cursors move only
//   as the output pulls frames. Desktop: SDL's audio device, or a silent
//   real-time pump when there is none. Headless (headless/headless_audio.h):
//   tests step the mix or run it in real time, capture it, take the device away
//   and lose buffers. The engine writes only ahead of the write cursor, retries
//   once after DSERR_BUFFERLOST, and runs silent when DirectSoundCreate fails.
// Movies (movie.h): CMoviePipeline opens a movie by engine path (a host file,
//   never an archive member) and decodes it on its own streaming thread into
//   bottom-up RGB24 frames and mix-format sound played under the master volume.
//   Its clock is the audio played when the output runs in real time, otherwise
//   GetTickCount, so headless runs follow the stepped clock. A connected
//   renderer receives frames on the streaming thread when they fall due; a
//   player can instead pull the frame current at the position. At the end the
//   position stays at the duration (or an earlier stop time) and the state
//   stays running; Seek(0) plays again. A seek shows the picture at the new
//   time at once, decoded from the key picture before it. An end-of-stream
//   callback tells a player once the end is reached.
// COM (com.h): CoInitialize and CoUninitialize only count.
// CPU (cpu.h): ProbeCpuFeatures reads MMX/SSE/SSE2 from CPUID on x86 and reports
//   none elsewhere; the engine caches it in CCpuInfo, which tests pin.
// Single instance (instance_lock.h): a flock'ed lock file named after a text.
// Dialogs (dialogs.h): blocking message boxes (IDOK/IDYES/IDNO/IDRETRY/IDCANCEL)
//   and a folder chooser. Headless: answers are scripted; an unscripted box is
//   reported to a handler (tests fail on it) and gets its first button.
// Files by handle (file_handles.h, file_copy.h, in_place_writer.h,
//   file_attributes.h, folders.h): share modes held with flock against every
//   other opener; a copy written beside its target and renamed over it (never
//   half a file), or, where the folder takes no new file, written in place over
//   a kept copy of the old bytes that a failed write puts back; read-only is the
//   missing owner write bit, hidden a leading "." or the folder's ".hidden" list.
// User folders and registry (shell_folders.h, registry.h): application data
//   is the XDG data folder; registry keys are folders under the XDG config
//   folder with their values in a file.
// Programs (process.h): started from Windows-form command lines (posix_spawn).
// CPU identity (cpu_identity.h): vendor, brand and time-stamp counter.
// Debugger output (debug_output.h): standard error, in UTF-8.
#pragma once

#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "platform/backend.h"
#include "platform/com.h"
#include "platform/cpu.h"
#include "platform/cpu_identity.h"
#include "platform/debug_output.h"
#include "platform/direct_draw.h"
#include "platform/dialog_box.h"
#include "platform/dialogs.h"
#include "platform/drives.h"
#include "platform/encoding.h"
#include "platform/end_signals.h"
#include "platform/file_attributes.h"
#include "platform/file_copy.h"
#include "platform/file_handles.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/imm.h"
#include "platform/input_method.h"
#include "platform/instance_lock.h"
#include "platform/movie.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/shell_folders.h"
#include "platform/system.h"
#include "platform/window.h"
#include "platform/window_system.h"
#include "platform/wintypes.h"
