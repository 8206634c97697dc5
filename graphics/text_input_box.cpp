/*
 * Implements the input box. The constructor joins two text windows and a caret frame under one
 * widget and registers for the application's messages. OnMessage sends key presses to byte-wise
 * editing of m_Text and input-method messages to the composition handling. The composition is kept
 * in m_Composition, with its own cursor, and shown in a second window placed at the insertion
 * point. The caret's x is the half-width cell size times a byte count, so every byte is taken as
 * one half-width column. Activate and Deactivate switch message handling and post kImeOpenMessage,
 * which OnMessage handles even while inactive.
 */
#include "graphics/text_input_box.h"

#include <algorithm>

#include "engine/app_manager.h"
#include "platform/encoding.h"
#include "platform/imm.h"
#include "platform/window.h"

namespace {

const std::string& DefaultFace() {
    // Converted once, on first use, because the text windows take Shift-JIS.
    static const std::string face = Utf8ToSjis("ＭＳ ゴシック");
    return face;
}

const std::string& FullWidthSpace() {
    // Measured in SetFont to get the full-width cell, whose height sizes the caret.
    static const std::string space = Utf8ToSjis("　");
    return space;
}

// The window's input context for the length of a scope.
class CImeContext {
public:
    // The context is released in the destructor only when one was obtained, so every early return
    // in a handler still releases it.
    explicit CImeContext(HWND hwnd) : m_Hwnd(hwnd), m_Context(ImmGetContext(hwnd)) {}
    ~CImeContext() {
        if (m_Context) ImmReleaseContext(m_Hwnd, m_Context);
    }
    CImeContext(const CImeContext&) = delete;
    CImeContext& operator=(const CImeContext&) = delete;
    HIMC Get() const { return m_Context; }
    std::string Read(DWORD index) const {
        // The first call, with no buffer, returns the size in bytes; the second fills the buffer.
        // The count is clamped so that an error or an odd count cannot resize past the data.
        LONG size = ImmGetCompositionStringA(m_Context, index, nullptr, 0);
        if (size <= 0) return std::string();
        std::string bytes(static_cast<std::size_t>(size), '\0');
        LONG got = ImmGetCompositionStringA(m_Context, index, bytes.data(), static_cast<DWORD>(size));
        bytes.resize(static_cast<std::size_t>(std::clamp<LONG>(got, 0, size)));
        return bytes;
    }

private:
    HWND m_Hwnd;
    HIMC m_Context;
};

}  // namespace

// The plain effect and zero typing interval let _ShowText show text whole. SetFont must run before
// SetPosition, since it sets m_HalfWidth, which SetPosition uses.
CTextInputBox::CTextInputBox() {
    CAppManager::AddMessageHandler(this);
    for (CTextWindow* window : {&m_TextWindow, &m_CompositionWindow}) {
        window->SetEffectKind(CTextWindow::kEffectPlain);
        window->SetTypingInterval(0);
    }
    m_CompositionWindow.SetTransparent(false);
    m_CompositionWindow.SetBackColor(0xFFFFFF);
    m_Widget.AddChild(&m_TextWindow);
    m_Widget.AddChild(&m_CompositionWindow);
    m_Widget.AddChild(&m_Caret);
    SetFont(DefaultFace().c_str(), 24, 0, 0, true);
    SetColor(0xFFFFFF);
    SetCompositionColor(0x0000FF);
    SetCaretColor(0x000000);
    SetMaxLength(200);
    SetText("");
    SetPosition(0, 0);
}

CTextInputBox::~CTextInputBox() {
    // The children are members declared after m_Widget, so they are destroyed before it; the
    // widget drops its pointers to them first.
    CAppManager::RemoveMessageHandler(this);
    m_Widget.RemoveAllChildren();
}

namespace {

// The scan state after byte i: 0 a single-byte character, 1 a lead byte, 2 the
// byte after a lead byte.
int ByteStateAt(const std::string& text, int i) {
    // The scan must start at byte 0 because a trail byte can have a lead byte's value. Two
    // lead-range bytes give states 1 then 2, and the second is read as a trail byte.
    int state = 0;
    for (int k = 0; k <= i; ++k) {
        const bool lead = IsShiftJisLeadByte(static_cast<unsigned char>(text[static_cast<std::size_t>(k)]));
        state = state == 1 ? 2 : lead ? 1 : 0;
    }
    return state;
}

}  // namespace

bool CTextInputBox::IsDoubleByteAt(int i) const {
    if (i < 0 || i >= static_cast<int>(m_Text.size())) return false;
    // State 1 also counts, so a lone lead byte at the end is reported as double-byte.
    return ByteStateAt(m_Text, i) != 0;
}

// Backspace and Left step back over the character before the cursor. Taking
// "part of a double-byte character" for it would also step over a lone lead
// byte at the end together with the byte before it, splitting a double-byte
// character there; only a completed pair counts as two bytes.
int CTextInputBox::CharBytesBefore(int cursor) const {
    // Before byte 2 no pair can end, and an offset past the text has no character, so both count
    // 1. For "a" followed by a pair, cursor 3 sees state 2 at byte 2 and steps 2.
    if (cursor < 2 || cursor > static_cast<int>(m_Text.size())) return 1;
    return ByteStateAt(m_Text, cursor - 1) == 2 ? 2 : 1;
}

void CTextInputBox::_ShowText(CTextWindow& window, const std::string& text) {
    // Hiding, then showing everything at once, puts the whole new text up instead of typing it
    // out.
    window.HideAll();
    window.SetText(text.c_str());
    window.StartTyping();
    window.ShowAllNow();
}

void CTextInputBox::_PlaceCaret() {
    int x = 0, y = 0;
    m_TextWindow.GetPosition(x, y);
    // With half width 12, cursor 4 and composition cursor 2 while composing, the caret goes to x +
    // 72.
    const int bytes = m_Cursor + (m_Composing ? m_CompositionCursor : 0);
    m_Caret.SetPosition(x + m_HalfWidth * bytes, y);
}

void CTextInputBox::_PlaceComposition() {
    int x = 0, y = 0;
    m_TextWindow.GetPosition(x, y);
    m_CompositionWindow.SetPosition(x + m_HalfWidth * m_Cursor, y);
}

void CTextInputBox::_ShowCaret() {
    // This restarts the on phase, so the caret is visible right after it moves.
    m_Caret.SetAlpha(256);
    m_BlinkCounter = 0;
}

void CTextInputBox::Update() {
    if (m_CaretBlinking) {
        // Shown while the count runs 0 to 20 (21 updates), hidden from 21 to 40.
        if (m_BlinkCounter > 40) {
            m_Caret.SetAlpha(256);
            // The count restarts at 1 because this update is already the first shown one of the
            // next 21.
            m_BlinkCounter = 1;
        } else {
            if (m_BlinkCounter > 20) m_Caret.SetAlpha(0);
            ++m_BlinkCounter;
        }
    }
    m_Widget.Update();
}

void CTextInputBox::Draw(CSurfaceBase* target, int left, int top, int right, int bottom) {
    m_Widget.Draw(target, left, top, right, bottom);
}

void CTextInputBox::DrawAll(CSurfaceBase* target) {
    // The caret image is refilled with the stored colour on each full draw.
    m_Caret.FillImage(m_CaretColor);
    m_Widget.DrawAll(target);
}

int CTextInputBox::GetDirtyRectCount() { return m_Widget.GetDirtyRectCount(); }

void CTextInputBox::GetDirtyRect(RECT& rect, int index) { m_Widget.GetDirtyRect(rect, index); }

void CTextInputBox::SetClipRect(int left, int top, int right, int bottom) {
    m_TextWindow.SetClipRect(left, top, right, bottom);
    m_CompositionWindow.SetClipRect(left, top, right, bottom);
    m_Caret.SetClipRect(left, top, right, bottom);
}

void CTextInputBox::SetPosition(int x, int y) {
    m_TextWindow.SetPosition(x, y);
    m_CompositionWindow.SetPosition(x + m_HalfWidth * m_Cursor, y);
    _PlaceCaret();
}

void CTextInputBox::SetAlpha(int alpha) {
    m_TextWindow.SetAlpha(alpha);
    m_CompositionWindow.SetAlpha(alpha);
    m_Caret.SetAlpha(alpha);
}

void CTextInputBox::GetClipRect(RECT& rect) { m_TextWindow.GetClipRect(rect); }

void CTextInputBox::GetPosition(int& x, int& y) { m_TextWindow.GetPosition(x, y); }

void CTextInputBox::SetFont(const char* face, int height, int width, int weight, bool shadow) {
    m_TextWindow.SetFont(face, height, width, weight, shadow);
    // Only the committed text takes a shadow.
    m_CompositionWindow.SetFont(face, height, width, weight, false);
    m_TextWindow.GetTextExtent(" ", m_HalfWidth, m_HalfHeight);
    m_TextWindow.GetTextExtent(FullWidthSpace().c_str(), m_FullWidth, m_FullHeight);
    // The caret is rebuilt at the new full-width height, so it is filled again and re-placed.
    m_Caret.CreateImage(kCaretWidth, m_FullHeight);
    m_Caret.FillImage(m_CaretColor);
    _PlaceCaret();
    if (m_CaretBlinking) {
        _ShowCaret();
    } else {
        m_Caret.SetAlpha(0);
    }
}

void CTextInputBox::SetLineSpacing(int pixels) {
    m_TextWindow.SetLineSpacing(pixels);
    m_CompositionWindow.SetLineSpacing(pixels);
}

void CTextInputBox::SetColor(COLORREF color) { m_TextWindow.SetColor(color); }

void CTextInputBox::SetCompositionColor(COLORREF color) { m_CompositionWindow.SetColor(color); }

void CTextInputBox::SetCaretColor(COLORREF color) {
    m_CaretColor = color;
    m_Caret.FillImage(color);
}

void CTextInputBox::SetMaxLength(int characters) {
    m_MaxLength = characters;
    m_TextWindow.SetLineWidth(characters + 1);
    m_CompositionWindow.SetLineWidth(3 * characters);
}

void CTextInputBox::SetWidth2(int n) {
    m_TextWindow.SetWidth2(n);
    m_CompositionWindow.SetWidth2(1);
}

void CTextInputBox::SetCompositionBackColor(COLORREF color) { m_CompositionWindow.SetBackColor(color); }

void CTextInputBox::SetText(const char* text) {
    m_Text = text ? text : "";
    // The cursor stays where it was as far as the new text allows, at a whole character.
    m_Cursor = static_cast<int>(SjisPrefixLength(m_Text, static_cast<std::size_t>(std::max(m_Cursor, 0))));
    _ShowText(m_TextWindow, m_Text);
}

void CTextInputBox::Activate() {
    m_Active = true;
    m_Composing = false;
    m_Cursor = static_cast<int>(m_Text.size());
    m_CompositionCursor = 0;
    _PlaceCaret();
    m_CaretBlinking = true;
    _ShowCaret();
    _ShowText(m_TextWindow, m_Text);
    // Posting lets the message loop open the input method through OnMessage's kImeOpenMessage
    // branch.
    PostMessageA(CAppManager::GetHWnd(), kImeOpenMessage, 0, 1);
}

void CTextInputBox::Deactivate() {
    m_Active = false;
    m_Composing = false;
    // The committed text stays; only the composition and the caret are cleared.
    m_Composition.clear();
    _ShowText(m_CompositionWindow, m_Composition);
    m_Caret.SetAlpha(0);
    m_CaretBlinking = false;
    PostMessageA(CAppManager::GetHWnd(), kImeOpenMessage, 0, 0);
}

bool CTextInputBox::_OnKeyDown(HWND hwnd, WPARAM key) {
    {
        CImeContext ime(hwnd);
        // Every key press reopens a closed input method. The block releases the context before
        // editing starts.
        if (ime.Get() && !ImmGetOpenStatus(ime.Get())) ImmSetOpenStatus(ime.Get(), TRUE);
    }
    // While composing, keys belong to the input method and are reported unhandled.
    if (m_Composing) return false;
    const int length = static_cast<int>(m_Text.size());
    // The cursor is kept within the text so that erase and the byte tests get valid offsets.
    m_Cursor = std::clamp(m_Cursor, 0, length);
    switch (key) {
        case VK_BACK: {
            if (m_Cursor > 0) {
                const int n = CharBytesBefore(m_Cursor);
                m_Text.erase(static_cast<std::size_t>(m_Cursor - n), static_cast<std::size_t>(n));
                m_Cursor -= n;
                _ShowText(m_TextWindow, m_Text);
                _PlaceCaret();
            }
            return true;
        }
        case VK_LEFT:
            _ShowCaret();
            // From cursor 1 the step goes straight to 0; from 2 on it steps back by a whole
            // character.
            m_Cursor = m_Cursor > 1 ? m_Cursor - CharBytesBefore(m_Cursor) : 0;
            _PlaceCaret();
            return true;
        case VK_RIGHT:
            _ShowCaret();
            // A stray lead byte at the end counts as a character that ends with the text.
            m_Cursor = m_Cursor < length ? std::min(m_Cursor + (IsDoubleByteAt(m_Cursor) ? 2 : 1), length) : length;
            _PlaceCaret();
            return true;
        case VK_DELETE:
            if (m_Cursor < length) {
                // A stray lead byte at the end would ask for 2 bytes where only 1 remains, so n
                // becomes 1.
                const int n = std::min(IsDoubleByteAt(m_Cursor) ? 2 : 1, length - m_Cursor);
                m_Text.erase(static_cast<std::size_t>(m_Cursor), static_cast<std::size_t>(n));
                _ShowText(m_TextWindow, m_Text);
            }
            return true;
        default:
            return false;
    }
}

void CTextInputBox::_OnEndComposition(HWND hwnd) {
    m_Composing = false;
    m_CompositionCursor = 0;
    std::string result;
    {
        CImeContext ime(hwnd);
        if (ime.Get()) result = ime.Read(GCS_RESULTSTR);
    }
    m_Cursor = std::clamp(m_Cursor, 0, static_cast<int>(m_Text.size()));
    m_Text.insert(static_cast<std::size_t>(m_Cursor), result);
    m_Cursor += static_cast<int>(result.size());
    // Max length 200 allows 400 bytes. If 398 bytes take a 4-byte result, the 402 bytes are cut
    // back to whole characters within 400, and the cursor is pulled in with them.
    const std::size_t limit = static_cast<std::size_t>(std::max(m_MaxLength, 0)) * 2;
    if (m_Text.size() > limit) {
        // Whole characters come off the end until the text fits.
        m_Text.resize(SjisPrefixLength(m_Text, limit));
        m_Cursor = std::min(m_Cursor, static_cast<int>(m_Text.size()));
    }
    _ShowText(m_TextWindow, m_Text);
    m_Composition.clear();
    _ShowText(m_CompositionWindow, m_Composition);
    _PlaceCaret();
}

LRESULT CTextInputBox::OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Handled before the active test, so the messages posted by Activate and Deactivate take
    // effect. Any pending composition is cancelled before the open status changes.
    if (msg == kImeOpenMessage) {
        CImeContext ime(hwnd);
        if (ime.Get()) {
            ImmNotifyIME(ime.Get(), NI_COMPOSITIONSTR, CPS_CANCEL, 0);
            ImmSetOpenStatus(ime.Get(), lParam != 0);
        }
        return 1;
    }
    // An inactive box leaves every other message unhandled.
    if (!m_Active) return 0;
    switch (msg) {
        case WM_KEYDOWN:
            return _OnKeyDown(hwnd, wParam) ? 1 : 0;
        case WM_IME_STARTCOMPOSITION:
            m_Composing = true;
            m_CompositionCursor = 0;
            m_Composition.clear();
            _ShowText(m_CompositionWindow, m_Composition);
            // A new composition starts empty at the current insertion point.
            _PlaceComposition();
            return 0;
        case WM_IME_COMPOSITION: {
            const DWORD flags = static_cast<DWORD>(lParam);
            bool read = false;
            CImeContext ime(hwnd);
            if ((flags & GCS_COMPSTR) && ime.Get()) {
                m_Composition = ime.Read(GCS_COMPSTR);
                _ShowText(m_CompositionWindow, m_Composition);
                read = true;
            }
            // Without a cursor position, the message counts as handled only if the string was read
            // or the clause or attribute flags are set.
            if (!(flags & GCS_CURSORPOS)) return (read || (flags & (GCS_COMPCLAUSE | GCS_COMPREADATTR))) ? 1 : 0;
            // For GCS_CURSORPOS the call returns the position itself. It is clamped to the
            // composition, so 5 against a 4-byte composition gives 4.
            const LONG cursor = ime.Get() ? ImmGetCompositionStringA(ime.Get(), GCS_CURSORPOS, nullptr, 0) : 0;
            m_CompositionCursor = std::clamp<int>(cursor, 0, static_cast<int>(m_Composition.size()));
            _PlaceCaret();
            return 1;
        }
        case WM_IME_ENDCOMPOSITION:
            _OnEndComposition(hwnd);
            return 0;
        case WM_IME_NOTIFY:
            // Only the candidate open, change and close notices are reported as handled.
            return (wParam == IMN_CHANGECANDIDATE || wParam == IMN_CLOSECANDIDATE || wParam == IMN_OPENCANDIDATE) ? 1 : 0;
        default:
            return 0;
    }
}
