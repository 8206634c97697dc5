/*
 * Keeps two text windows as children of one widget and passes every appearance setting to both, so
 * either one can show the next text with the same look. SetText switches between them: the window
 * in use fades out over 10 updates while the other gets the new text and starts typing. m_Current
 * indexes the window that is typing now. Clear hides both windows and sets m_Current back to 0,
 * and the typing and busy queries read only the current window.
 */
#include "screens/text_panel.h"

#include "platform/encoding.h"

CTextPanel::CTextPanel() {
    // Converted once and kept static, so the c_str pointer handed to SetFont stays valid for the
    // rest of the program.
    static const std::string face = Utf8ToSjis("ＭＳ ゴシック");
    for (CTextWindow& window : m_Windows) m_Widget.AddChild(&window);
    SetPosition(6, 368);
    SetFont(face.c_str(), 24, 0, 0, true);
    SetLineSpacing(4);
    SetColor(0xFFFFFF);
    SetLineWidth(26);
    SetWidth2(3);
    SetEffectKind(1);
}

CTextPanel::~CTextPanel() { m_Widget.RemoveAllChildren(); }

void CTextPanel::SetClipRect(int left, int top, int right, int bottom) {
    for (CTextWindow& window : m_Windows) window.SetClipRect(left, top, right, bottom);
}

void CTextPanel::SetPosition(int x, int y) {
    for (CTextWindow& window : m_Windows) window.SetPosition(x, y);
}

void CTextPanel::SetFont(const char* face, int height, int width, int weight, bool shadow) {
    for (CTextWindow& window : m_Windows) window.SetFont(face, height, width, weight, shadow);
}

void CTextPanel::SetLineSpacing(int pixels) {
    for (CTextWindow& window : m_Windows) window.SetLineSpacing(pixels);
}

void CTextPanel::SetColor(COLORREF color) {
    for (CTextWindow& window : m_Windows) window.SetColor(color);
}

void CTextPanel::SetLineWidth(int characters) {
    for (CTextWindow& window : m_Windows) window.SetLineWidth(characters);
}

void CTextPanel::SetWidth2(int n) {
    for (CTextWindow& window : m_Windows) window.SetWidth2(n);
}

void CTextPanel::SetEffectKind(int kind) {
    for (CTextWindow& window : m_Windows) window.SetEffectKind(kind);
}

void CTextPanel::SetTypingInterval(int updates) {
    for (CTextWindow& window : m_Windows) window.SetTypingInterval(updates);
}

void CTextPanel::SetEffectDuration(int updates) {
    for (CTextWindow& window : m_Windows) window.SetEffectDuration(updates);
}

void CTextPanel::Clear() {
    for (CTextWindow& window : m_Windows) window.HideAll();
    m_Current = 0;
    m_Links.clear();
}

void CTextPanel::SetText(const char* text) {
    m_Windows[m_Current].FadeOutAll(10);
    // Flips between 0 and 1. From 0, the new text goes to window 1 while window 0 fades.
    m_Current = 1 - m_Current;
    m_Links.clear();
    m_Windows[m_Current].SetText(text ? text : "");
    m_Windows[m_Current].StartTyping();
}

void CTextPanel::ShowAllNow() {
    // Cuts the fading window off at once instead of letting its fade finish.
    m_Windows[1 - m_Current].HideAll();
    m_Windows[m_Current].ShowAllNow();
}

bool CTextPanel::IsTyping() { return m_Windows[m_Current].IsTyping(); }

bool CTextPanel::IsBusy() { return m_Windows[m_Current].IsBusy(); }
