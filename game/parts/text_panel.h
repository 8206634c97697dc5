// The message text of the adventure scene and its story scenes: two text
// windows in one widget, one of them current, so that a new text types in
// while the old one fades. Constructed without arguments and set up as the
// message window uses it; its owner holds it by value. The destructor takes
// the windows out of the widget without deleting them (they are members).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/glossary.h"
#include "graphics/text_window.h"
#include "graphics/widget.h"

// One character of a panel text as its window lays it out: where its bytes
// are, its line, its index within the line and its column in bytes.
struct PanelChar {
    int offset = 0;
    int length = 0;
    int line = 0;
    int index = 0;
    int column = 0;
};
// Lays text out as the text window does: lines of 2 x lineWidth byte columns,
// "/n" breaking a line, a double-byte character never split. A trailing lead
// byte without its second byte ends the text.
std::vector<PanelChar> LayOutPanelText(const char* text, int lineWidth);

class CTextPanel : public CDisplayPart {
public:
    // A dictionary word found in the text: its rectangle and its number.
    struct WordLink {
        std::int32_t left, top, right, bottom, word;
    };

    CTextPanel();
    ~CTextPanel() override;
    CTextPanel(const CTextPanel&) = delete;
    CTextPanel& operator=(const CTextPanel&) = delete;

    void Update() override { m_Widget.Update(); }
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override {
        m_Widget.Draw(target, left, top, right, bottom);
    }
    void DrawAll(CSurfaceBase* target) override { m_Widget.DrawAll(target); }
    int GetDirtyRectCount() override { return m_Widget.GetDirtyRectCount(); }
    void GetDirtyRect(RECT& rect, int index) override { m_Widget.GetDirtyRect(rect, index); }
    void SetClipRect(int left, int top, int right, int bottom) override;
    void SetPosition(int x, int y) override;
    // Applies to both windows.
    void SetAlpha(int alpha) override;
    int GetAlpha() override { return m_Windows[m_Current].GetAlpha(); }
    void GetPosition(int& x, int& y) override { m_Windows[0].GetPosition(x, y); }

    // Each applies to both windows.
    void SetFont(const char* face, int height, int width, int weight, bool shadow);
    void SetLineSpacing(int pixels);
    void SetColor(COLORREF color);
    void SetLineWidth(int characters);
    void SetWidth2(int n);
    void SetEffectKind(int kind);
    void SetTypingInterval(int updates);
    void SetEffectDuration(int updates);

    // Hides both windows' characters, window 0 current, no word links.
    void Clear();
    // The current window fades out over 10 updates, the other becomes current
    // and types the text ("/n" breaks a line).
    void SetText(const char* text);
    void ShowAllNow();
    // The previous window is emptied and the current one starts revealing.
    void Show();
    bool IsTyping();
    bool IsBusy();

    CTextWindow& GetCurrentWindow() { return m_Windows[m_Current]; }
    CTextWindow& GetWindow(int index) { return m_Windows[index == 0 ? 0 : 1]; }
    int GetCurrentIndex() const { return m_Current; }

    // Word links: off until the owner turns them on. With them on and the
    // system-voice data installed, SetText colours every glossary word of the
    // text red and records a rectangle per occurrence and line (the word
    // number is the word's place in the glossary, from 0); Clear empties them.
    void SetWordLinks(bool on) { m_WordLinks = on; }
    bool HasWordLinks() const { return m_WordLinks; }
    const std::vector<WordLink>& GetLinks() const { return m_Links; }
    // The words looked for (not owned); without one the panel reads
    // "cfg\dic_word.txt" itself the first time it needs it.
    void SetGlossary(const CGlossary* glossary) { m_Glossary = glossary; }
    // Marks the glossary words of text in the current window's next text and
    // rebuilds the links; SetText calls it when links apply.
    void MarkWords(const char* text);

    static constexpr COLORREF kLinkColor = 255;

private:
    CWidget m_Widget;
    CTextWindow m_Windows[2];
    int m_Current = 0;
    bool m_WordLinks = false;
    std::vector<WordLink> m_Links;
    const CGlossary* m_Glossary = nullptr;
    std::unique_ptr<CGlossary> m_OwnGlossary;
    int m_LineWidth = 26;
    int m_LineSpacing = 4;
};
