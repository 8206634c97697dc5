// Text input: the input context of a window, for Japanese composition. The
// context is closed until opened; while open, the host's input method sees the
// keys first (keys it takes arrive as VK_PROCESSKEY) and its composition comes
// as WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION and WM_IME_ENDCOMPOSITION.
// ImmGetCompositionStringA reads what the message being handled describes:
// the composition (GCS_COMPSTR) with its cursor (GCS_CURSORPOS, in bytes) and
// the committed text (GCS_RESULTSTR), Shift-JIS.
#pragma once

#include "platform/wintypes.h"

struct HIMC__;
using HIMC = HIMC__*;

// ImmGetCompositionStringA indexes and WM_IME_COMPOSITION flags.
inline constexpr DWORD GCS_COMPREADSTR = 0x0001;
inline constexpr DWORD GCS_COMPREADATTR = 0x0002;
inline constexpr DWORD GCS_COMPREADCLAUSE = 0x0004;
inline constexpr DWORD GCS_COMPSTR = 0x0008;
inline constexpr DWORD GCS_COMPATTR = 0x0010;
inline constexpr DWORD GCS_COMPCLAUSE = 0x0020;
inline constexpr DWORD GCS_CURSORPOS = 0x0080;
inline constexpr DWORD GCS_DELTASTART = 0x0100;
inline constexpr DWORD GCS_RESULTREADSTR = 0x0200;
inline constexpr DWORD GCS_RESULTREADCLAUSE = 0x0400;
inline constexpr DWORD GCS_RESULTSTR = 0x0800;
inline constexpr DWORD GCS_RESULTCLAUSE = 0x1000;

// ImmNotifyIME actions and values.
inline constexpr DWORD NI_COMPOSITIONSTR = 0x0015;
inline constexpr DWORD CPS_COMPLETE = 0x0001;
inline constexpr DWORD CPS_CONVERT = 0x0002;
inline constexpr DWORD CPS_REVERT = 0x0003;
inline constexpr DWORD CPS_CANCEL = 0x0004;

// WM_IME_NOTIFY commands.
inline constexpr WPARAM IMN_CLOSESTATUSWINDOW = 0x0001;
inline constexpr WPARAM IMN_OPENSTATUSWINDOW = 0x0002;
inline constexpr WPARAM IMN_CHANGECANDIDATE = 0x0003;
inline constexpr WPARAM IMN_CLOSECANDIDATE = 0x0004;
inline constexpr WPARAM IMN_OPENCANDIDATE = 0x0005;
inline constexpr WPARAM IMN_SETCONVERSIONMODE = 0x0006;
inline constexpr WPARAM IMN_SETOPENSTATUS = 0x0008;

// Composition attribute bytes (GCS_COMPATTR).
inline constexpr BYTE ATTR_INPUT = 0x00;

inline constexpr LONG IMM_ERROR_NODATA = -1;
inline constexpr LONG IMM_ERROR_GENERAL = -2;

// The window's context; null for an unknown window. Release it when done.
HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
BOOL ImmGetOpenStatus(HIMC context);
// Opening routes the keys through the host's input method; closing cancels a
// composition in progress.
BOOL ImmSetOpenStatus(HIMC context, BOOL open);
// GCS_COMPSTR, GCS_RESULTSTR: the bytes (the count only when buffer is null or
// bufferLength 0; at most bufferLength copied, never half a character).
// GCS_COMPATTR: one ATTR_INPUT per composition byte. GCS_CURSORPOS: the cursor.
// IMM_ERROR_GENERAL for a bad context or index.
LONG ImmGetCompositionStringA(HIMC context, DWORD index, void* buffer, DWORD bufferLength);
// NI_COMPOSITIONSTR with the index CPS_CANCEL drops the composition (the host's context is
// reset and a composition in progress ends with no result). FALSE for anything else.
BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value);
