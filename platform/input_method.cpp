/*
 * Turns the host's preedit and commit events into posted IME messages, each paired with a snapshot
 * of the composition it describes. A host event updates the context's live state and queues a
 * Pending copy as its message is posted. When the window system hands a composition message out,
 * OnHandOut pops pending entries up to the matching one and makes its snapshot the applied state
 * that the getters read. One recursive mutex guards every context, because SetOpen calls Cancel,
 * and the change and commit handlers call OnPreeditStart, while already holding it.
 */
#include "platform/input_method.h"

#include <algorithm>

#include "platform/encoding.h"
#include "platform/imm.h"
#include "platform/window_system.h"

namespace {

// Composition messages carry the flags a host input method sends with them.
constexpr LPARAM kChangeFlags = GCS_COMPSTR | GCS_COMPATTR | GCS_COMPCLAUSE | GCS_CURSORPOS | GCS_DELTASTART;
// A commit reports only the result; OnCommit clears the composition and cursor before posting.
constexpr LPARAM kCommitFlags = GCS_RESULTSTR | GCS_RESULTCLAUSE;
// Composition states waiting for their message, per window.
constexpr std::size_t kMaxPending = 1024;

bool IsCompositionMessage(UINT msg) {
    return msg == WM_IME_STARTCOMPOSITION || msg == WM_IME_COMPOSITION || msg == WM_IME_ENDCOMPOSITION;
}

// UTF-8 to Shift-JIS, dropping what CP932 cannot hold, cut at a whole character.
std::string ToSjis(const std::string& utf8) {
    std::string sjis = Utf8ToSjis(utf8);
    // The text is converted first and cut afterwards, so the limit counts Shift-JIS bytes: 3000
    // two-byte kana become 6000 bytes and are cut to the first 2048 characters.
    sjis.resize(SjisPrefixLength(sjis, CInputMethod::kMaxTextBytes));
    return sjis;
}

// The UTF-8 bytes of the first count characters.
std::size_t Utf8PrefixBytes(const std::string& utf8, int count) {
    std::size_t i = 0;
    for (int n = 0; n < count && i < utf8.size(); ++n) {
        // Steps over a lead byte and then any continuation bytes (10xxxxxx): for "aé", a count of
        // 1 gives 1 byte and a count of 2 gives 3.
        ++i;
        while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

}  // namespace

CInputMethod::Context* CInputMethod::_Find(HWND hwnd) {
    if (!hwnd || !m_Windows.GetThread(hwnd)) return nullptr;
    // operator[] creates a closed, idle context the first time a live window is looked up.
    return &m_Contexts[hwnd];
}

bool CInputMethod::IsOpen(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Context* c = _Find(hwnd);
    return c && c->open;
}

void CInputMethod::SetOpen(HWND hwnd, bool open) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Context* c = _Find(hwnd);
    if (!c) return;
    if (!open && c->composing) Cancel(hwnd);
    c->open = open;
    _HostSetOpen(hwnd, open);
}

std::string CInputMethod::GetComposition(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Context* c = _Find(hwnd);
    return c ? c->applied.composition : std::string();
}

int CInputMethod::GetCursor(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Context* c = _Find(hwnd);
    return c ? c->applied.cursor : 0;
}

std::string CInputMethod::GetResult(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Context* c = _Find(hwnd);
    return c ? c->applied.result : std::string();
}

void CInputMethod::_Post(HWND hwnd, Context& c, UINT msg, LPARAM flags) {
    // Once 1024 snapshots are waiting, the oldest is dropped, so the queue stays bounded when
    // messages are never handed out.
    if (c.pending.size() >= kMaxPending) c.pending.pop_front();
    c.pending.push_back(Pending{msg, c.live});
    // When the post fails, its snapshot is withdrawn, so the queue holds only states whose message
    // is on its way.
    if (!PostMessageA(hwnd, msg, 0, flags)) c.pending.pop_back();
}

void CInputMethod::_End(HWND hwnd, Context& c) {
    c.live.composition.clear();
    c.live.cursor = 0;
    _Post(hwnd, c, WM_IME_ENDCOMPOSITION, 0);
    c.composing = false;
}

void CInputMethod::Cancel(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (!_Find(hwnd)) return;
    // The host may answer the reset with its own end of the preedit.
    _HostReset(hwnd);
    // Looked up again because the host's reset may already have ended the composition through
    // OnPreeditEnd, re-entering under the recursive lock.
    Context* c = _Find(hwnd);
    if (c && c->composing) {
        c->live.result.clear();
        _End(hwnd, *c);
    }
}

void CInputMethod::OnPreeditStart(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Context* c = _Find(hwnd);
    if (!c || !c->open || c->composing) return;
    c->composing = true;
    // A fresh live state means a new composition never carries over the previous result or cursor.
    c->live = State{};
    _Post(hwnd, *c, WM_IME_STARTCOMPOSITION, 0);
}

void CInputMethod::OnPreeditChanged(HWND hwnd, const std::string& utf8, int cursorChars) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Context* c = _Find(hwnd);
    if (!c || !c->open) return;
    if (!c->composing) {
        // An empty preedit outside a composition is the tail of one that ended.
        if (utf8.empty()) return;
        OnPreeditStart(hwnd);
    }
    c->live.composition = ToSjis(utf8);
    // The cursor is found by converting the UTF-8 before it: for the preedit "あい" with a cursor of
    // 1, "あ" gives 2 bytes. It is then clamped to the composition, which may have been cut.
    std::string before = ToSjis(utf8.substr(0, Utf8PrefixBytes(utf8, std::max(cursorChars, 0))));
    c->live.cursor = static_cast<int>(std::min(before.size(), c->live.composition.size()));
    c->live.result.clear();
    _Post(hwnd, *c, WM_IME_COMPOSITION, kChangeFlags);
}

void CInputMethod::OnPreeditEnd(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Context* c = _Find(hwnd);
    if (!c || !c->composing) return;
    c->live.result.clear();
    _End(hwnd, *c);
}

void CInputMethod::OnCommit(HWND hwnd, const std::string& utf8) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    Context* c = _Find(hwnd);
    if (!c || !c->open) return;
    std::string result = ToSjis(utf8);
    // A commit that Shift-JIS cannot hold at all is ignored, and no start or end is posted for it.
    if (result.empty()) return;
    if (!c->composing) OnPreeditStart(hwnd);
    c->live.composition.clear();
    c->live.cursor = 0;
    c->live.result = result;
    _Post(hwnd, *c, WM_IME_COMPOSITION, kCommitFlags);
    // The result message is posted before the end, so the engine reads the result while the
    // composition is still open.
    _End(hwnd, *c);
}

void CInputMethod::OnHandOut(const MSG& msg) {
    if (!IsCompositionMessage(msg.message)) return;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    auto it = m_Contexts.find(msg.hwnd);
    if (it == m_Contexts.end()) return;
    Context& c = it->second;
    // Messages leave the queue in the order they were posted.
    while (!c.pending.empty()) {
        Pending p = std::move(c.pending.front());
        c.pending.pop_front();
        // Snapshots whose messages never reached hand-out are discarded until one of the same kind
        // is found.
        if (p.message == msg.message) {
            c.applied = std::move(p.state);
            break;
        }
    }
}

void CInputMethod::OnWindowDestroyed(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // The host's cleanup runs only for windows that had a context.
    if (m_Contexts.erase(hwnd)) _HostDestroy(hwnd);
}
