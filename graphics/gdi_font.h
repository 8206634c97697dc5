// One GDI font and the text operations the text layers need: measuring a
// Shift-JIS string and drawing it into a device context. Every operation on a
// font that does not exist (never created, or its creation failed) is false.
#pragma once

#include <string>

#include "platform/wintypes.h"

class CGdiFont {
public:
    // Longest face name kept, in bytes (Shift-JIS, never split inside a character).
    static constexpr int kMaxFaceBytes = 127;

    CGdiFont() = default;
    ~CGdiFont();
    CGdiFont(const CGdiFont&) = delete;
    CGdiFont& operator=(const CGdiFont&) = delete;

    // Replaces the font with a Shift-JIS, non-anti-aliased one. On success every
    // argument is kept (for a copy at another size); on failure there is no font.
    bool Create(int height, int width, int weight, bool italic, bool underline, bool strikeOut, int pitchAndFamily,
                const char* face);
    // Measures text with the screen's device context.
    bool GetTextExtent(const char* text, int& width, int& height);
    // Draws text at (x, y) (the top of the cell) on a transparent background, in
    // the context's text colour or in the given one.
    bool DrawText(HDC dc, int x, int y, const char* text);
    bool DrawTextColor(HDC dc, int x, int y, const char* text, COLORREF color);
    void Delete();

    HFONT GetHandle() const { return m_Font; }
    bool IsValid() const { return m_Font != nullptr; }
    int GetHeight() const { return m_Height; }
    int GetWidth() const { return m_Width; }
    int GetWeight() const { return m_Weight; }
    bool IsItalic() const { return m_Italic != 0; }
    bool IsUnderline() const { return m_Underline != 0; }
    bool IsStrikeOut() const { return m_StrikeOut != 0; }
    int GetPitchAndFamily() const { return m_PitchAndFamily; }
    const char* GetFaceName() const { return m_FaceName; }

private:
    bool _Draw(HDC dc, int x, int y, const char* text, const COLORREF* color);

    HFONT m_Font = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_Weight = 0;
    BYTE m_Italic = 0;
    BYTE m_Underline = 0;
    BYTE m_StrikeOut = 0;
    int m_PitchAndFamily = 0;
    char m_FaceName[kMaxFaceBytes + 1] = {};
};
