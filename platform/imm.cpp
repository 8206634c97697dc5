/*
 * Implements the IMM calls over the window system's input method. A context is the window handle
 * itself cast to HIMC, so getting one allocates nothing and releasing one only checks that both
 * values are non-null. Each call that takes a context first checks that the window system still
 * knows its window. It then reads or changes that window's state held by CInputMethod.
 */
#include "platform/imm.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/encoding.h"
#include "platform/input_method.h"
#include "platform/window_system.h"

namespace {

// A context stands for its window.
HWND WindowOf(HIMC context) { return reinterpret_cast<HWND>(context); }

// Copies at most length bytes of text, never half a character; the count copied
// (the whole size when there is nowhere to copy to).
LONG CopyText(const std::string& text, void* buffer, DWORD length) {
    // With no buffer or a zero length this is a size query, so the whole byte count is returned
    // and nothing is copied.
    if (!buffer || length == 0) return static_cast<LONG>(text.size());
    // The cut falls on a character boundary, so fewer than length bytes may be copied: with length
    // 3 and text of two 2-byte characters, only 2 bytes are copied.
    std::size_t n = SjisPrefixLength(text, length);
    std::memcpy(buffer, text.data(), n);
    return static_cast<LONG>(n);
}

}  // namespace

HIMC ImmGetContext(HWND hwnd) {
    // A window the window system has no thread for gets a null context, so every later call with
    // it fails.
    if (!hwnd || !GetWindowSystem().GetThread(hwnd)) return nullptr;
    return reinterpret_cast<HIMC>(hwnd);
}

BOOL ImmReleaseContext(HWND hwnd, HIMC context) { return hwnd && context ? TRUE : FALSE; }

BOOL ImmGetOpenStatus(HIMC context) {
    return context && GetWindowSystem().GetInputMethod().IsOpen(WindowOf(context)) ? TRUE : FALSE;
}

BOOL ImmSetOpenStatus(HIMC context, BOOL open) {
    if (!context || !GetWindowSystem().GetThread(WindowOf(context))) return FALSE;
    GetWindowSystem().GetInputMethod().SetOpen(WindowOf(context), open != FALSE);
    return TRUE;
}

LONG ImmGetCompositionStringA(HIMC context, DWORD index, void* buffer, DWORD bufferLength) {
    if (!context || !GetWindowSystem().GetThread(WindowOf(context))) return IMM_ERROR_GENERAL;
    CInputMethod& im = GetWindowSystem().GetInputMethod();
    HWND hwnd = WindowOf(context);
    switch (index) {
        case GCS_COMPSTR:
            return CopyText(im.GetComposition(hwnd), buffer, bufferLength);
        case GCS_RESULTSTR:
            return CopyText(im.GetResult(hwnd), buffer, bufferLength);
        case GCS_COMPATTR: {
            // Each composition byte gets its own attribute byte, so this copy, unlike the text,
            // may stop at any byte.
            std::string attributes(im.GetComposition(hwnd).size(), static_cast<char>(ATTR_INPUT));
            if (!buffer || bufferLength == 0) return static_cast<LONG>(attributes.size());
            std::size_t n = std::min<std::size_t>(attributes.size(), bufferLength);
            std::memcpy(buffer, attributes.data(), n);
            return static_cast<LONG>(n);
        }
        case GCS_CURSORPOS:
            // The cursor is a byte offset into the composition, returned directly and never
            // written to the buffer.
            return im.GetCursor(hwnd);
        default:
            return IMM_ERROR_GENERAL;
    }
}

BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD) {
    if (!context || !GetWindowSystem().GetThread(WindowOf(context))) return FALSE;
    // Only cancelling is carried out; complete, convert and revert are refused.
    if (action != NI_COMPOSITIONSTR || index != CPS_CANCEL) return FALSE;
    GetWindowSystem().GetInputMethod().Cancel(WindowOf(context));
    return TRUE;
}
