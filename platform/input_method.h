// The input-method bridge behind imm.h: one input context per window of the
// window system, which owns this service. The host's composition events
// (preedit start, change and end, commit) become the composition messages the
// engine expects, posted to the window: WM_IME_STARTCOMPOSITION,
// WM_IME_COMPOSITION (GCS_COMPSTR and GCS_CURSORPOS for a change, GCS_RESULTSTR
// for a commit) and WM_IME_ENDCOMPOSITION, with Shift-JIS strings and byte
// offsets. A commit always ends its composition (one that arrives with no
// composition open gets a start first, as the simple input method's plain
// commits do); an end without a commit leaves an empty result. What
// ImmGetCompositionStringA reads is the state each message described when it
// was posted, made current as the message is handed out, so queued events never
// overwrite one another. Contexts are closed until the engine opens them; a
// closed context ignores host events. Characters Shift-JIS cannot hold are dropped.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/window.h"
#include "platform/wintypes.h"

class CWindowSystem;

class CInputMethod {
public:
    explicit CInputMethod(CWindowSystem& windows) : m_Windows(windows) {}
    virtual ~CInputMethod() = default;
    CInputMethod(const CInputMethod&) = delete;
    CInputMethod& operator=(const CInputMethod&) = delete;

    // --- the engine's side (imm.cpp) ---
    bool IsOpen(HWND hwnd);
    // Closing cancels a composition in progress.
    void SetOpen(HWND hwnd, bool open);
    // The composition, its cursor (bytes) and the last result, as the most
    // recently handed-out composition message described them.
    std::string GetComposition(HWND hwnd);
    int GetCursor(HWND hwnd);
    std::string GetResult(HWND hwnd);
    // Resets the host's context; a composition in progress ends with no result.
    void Cancel(HWND hwnd);

    // --- host events (UTF-8 text; cursor in characters) ---
    void OnPreeditStart(HWND hwnd);
    void OnPreeditChanged(HWND hwnd, const std::string& utf8, int cursorChars);
    void OnPreeditEnd(HWND hwnd);
    void OnCommit(HWND hwnd, const std::string& utf8);

    // --- the window system ---
    // A message left a queue: composition messages make their state current.
    void OnHandOut(const MSG& msg);
    void OnWindowDestroyed(HWND hwnd);

    // Largest composition or result kept, in bytes (never cut inside a character).
    static constexpr std::size_t kMaxTextBytes = 4096;

protected:
    // The host's part: route keys through its context or not; drop any preedit.
    virtual void _HostSetOpen(HWND hwnd, bool open) = 0;
    virtual void _HostReset(HWND hwnd) = 0;
    virtual void _HostDestroy(HWND) {}

    CWindowSystem& m_Windows;

private:
    struct State {
        std::string composition;  // Shift-JIS
        int cursor = 0;           // bytes into the composition
        std::string result;       // Shift-JIS
    };
    struct Pending {
        UINT message = 0;
        State state;
    };
    struct Context {
        bool open = false;
        bool composing = false;
        State live;     // as the host last reported
        State applied;  // as the engine sees it
        std::deque<Pending> pending;
    };
    // The context of a live window; null otherwise.
    Context* _Find(HWND hwnd);
    void _Post(HWND hwnd, Context& c, UINT msg, LPARAM flags);
    void _End(HWND hwnd, Context& c);

    std::recursive_mutex m_Lock;
    std::map<HWND, Context> m_Contexts;
};

std::unique_ptr<CInputMethod> CreateDesktopInputMethod(CWindowSystem& windows);
std::unique_ptr<CInputMethod> CreateHeadlessInputMethod(CWindowSystem& windows);
