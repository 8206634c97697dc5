// A message revealed character by character. SetText lays the string out in
// lines of a fixed width counted in single-byte columns (two per full-width
// character, which never splits), "/n" breaking a line; every character becomes
// its own text layer with one of six appearance effects. StartTyping reveals
// one character every typing-interval updates; ShowAllNow reveals the rest at
// once. The window owns its layers and collects their dirty rectangles the way
// a widget collects its children's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/display_part.h"
#include "graphics/gdi_font.h"
#include "graphics/update_region.h"
#include "platform/wintypes.h"

class CTextLayer;

class CTextWindow : public CDisplayPart {
public:
    // Effect kinds of the character layers.
    static constexpr int kEffectPlain = 0;
    static constexpr int kEffectFade = 1;
    static constexpr int kEffectZoom = 2;
    static constexpr int kEffectGrow = 3;
    static constexpr int kEffectZoomFade = 4;
    static constexpr int kEffectGrowFade = 5;

    // A character layer of the kind; kinds outside 0..5 make a plain one.
    static std::unique_ptr<CTextLayer> CreateCharLayer(int kind);

    CTextWindow();
    ~CTextWindow() override;
    CTextWindow(const CTextWindow&) = delete;
    CTextWindow& operator=(const CTextWindow&) = delete;

    void Update() override;
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override;
    void DrawAll(CSurfaceBase* target) override;
    int GetDirtyRectCount() override;
    void GetDirtyRect(RECT& rect, int index) override;
    void SetClipRect(int left, int top, int right, int bottom) override;
    void SetPosition(int x, int y) override;
    void GetClipRect(RECT& rect) override { rect = m_ClipRect; }
    void GetPosition(int& x, int& y) override;
    // The window's opacity (0..256), laid over every character's own (its
    // appearance effect or fade) and kept for the characters of later texts.
    void SetAlpha(int alpha) override;
    int GetAlpha() override { return m_Alpha; }

    // Face (Shift-JIS), cell height, width, weight; fixed pitch.
    virtual void SetFont(const char* face, int height, int width, int weight, bool shadow);
    virtual void SetLineSpacing(int pixels);
    virtual void SetColor(COLORREF color);
    // Full-width characters per line.
    virtual void SetLineWidth(int characters);
    // Kept and not used by the window.
    virtual void SetWidth2(int n);
    virtual void SetEffectKind(int kind);
    virtual void SetTypingInterval(int updates) { m_TypingInterval = updates; }
    virtual void SetEffectDuration(int updates) { m_EffectDuration = updates; }
    virtual void SetTransparent(bool on);
    virtual void SetBackColor(COLORREF color);
    // Styles one character of the next SetText (line and index in the line, from 0).
    virtual void SetCharColor(int line, int index, COLORREF color);
    virtual void SetCharStyle(int line, int index, int kind, COLORREF color);
    // Lays the text out into hidden character layers and stops typing.
    virtual void SetText(const char* text);
    virtual void StartTyping();
    virtual void FadeOutAll(int frames);
    virtual void HideAll();
    virtual void ShowAllNow();
    virtual bool IsTyping() { return m_Typing != 0; }
    // While typing: some character is not shown yet or still in its effect.
    virtual bool IsBusy();
    virtual bool GetTextExtent(const char* text, int& width, int& height);

    int GetLayerCount() const { return static_cast<int>(m_Layers.size()); }
    CTextLayer* GetLayer(int index) const;
    const std::vector<int>& GetLineLengths() const { return m_LineLengths; }
    CGdiFont& GetFont() { return m_Font; }
    int GetLineWidth() const { return m_LineWidth; }
    int GetWidth2() const { return m_Width2; }
    int GetEffectKind() const { return m_EffectKind; }

private:
    struct Override {
        BYTE hasKind = 0;
        BYTE hasColor = 0;
        int kind = 0;
        COLORREF color = 0;
        int line = 0;
        int index = 0;
    };

    // Adds every layer's dirty rectangles to the window's own region.
    void _MarkLayers();
    // Gathers the layers' rectangles once until the next draw.
    void _Collect();
    CTextLayer* _AddCharLayer(const char* bytes, int length, int x, int y, int kind, COLORREF color);
    void _DeleteLayers();

    CGdiFont m_Font;
    COLORREF m_TextColor = 0xFFFFFF;
    BYTE m_Shadow = 1;
    int m_TypingInterval = 3;
    int m_EffectDuration = 10;
    int m_EffectKind = kEffectPlain;
    int m_Left = 0;
    int m_Top = 0;
    int m_LineWidth = 28;
    int m_Width2 = 3;
    int m_LineSpacing = 3;
    std::vector<std::unique_ptr<CTextLayer>> m_Layers;
    std::vector<int> m_LineLengths;
    std::vector<Override> m_Overrides;
    BYTE m_Transparent = 1;
    COLORREF m_BackColor = 0xFFFFFF;
    BYTE m_Typing = 0;
    int m_NextIndex = 0;
    int m_Counter = 0;
    BYTE m_Collected = 0;
    CUpdateRegion m_Region;
    RECT m_ClipRect = kScreenRect;
    int m_Alpha = 256;
};
