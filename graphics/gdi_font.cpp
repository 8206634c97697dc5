/*
 * Holds one GDI font handle made with CreateFontA in the Shift-JIS character set without
 * antialiasing. The font's parameters are remembered only when creation succeeds. Measuring uses a
 * screen device context, and drawing uses the caller's. Both select the font only for the call and
 * restore the previous object afterwards.
 */
#include "graphics/gdi_font.h"

#include <cstring>
#include <string_view>

#include "platform/encoding.h"
#include "platform/font.h"
#include "platform/gdi.h"

CGdiFont::~CGdiFont() { Delete(); }

bool CGdiFont::Create(int height, int width, int weight, bool italic, bool underline, bool strikeOut,
                      int pitchAndFamily, const char* face) {
    // Any earlier font is deleted first, so a failed Create leaves no font at all.
    Delete();
    // The name is cut before the call, so the font made is the font described.
    char name[kMaxFaceBytes + 1] = {};
    if (face) {
        // strnlen reads at most one byte past the limit, so an unterminated long face is never
        // scanned further.
        std::string_view whole(face, strnlen(face, kMaxFaceBytes + 1));
        std::size_t length = SjisPrefixLength(whole, kMaxFaceBytes);
        std::memcpy(name, face, length);
    }
    m_Font = CreateFontA(height, width, 0, 0, weight, italic, underline, strikeOut, SHIFTJIS_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                         static_cast<DWORD>(pitchAndFamily), name);
    if (!m_Font) return false;
    m_Height = height;
    m_Width = width;
    m_Weight = weight;
    m_Italic = italic;
    m_Underline = underline;
    m_StrikeOut = strikeOut;
    m_PitchAndFamily = pitchAndFamily;
    std::memcpy(m_FaceName, name, sizeof m_FaceName);
    return true;
}

bool CGdiFont::GetTextExtent(const char* text, int& width, int& height) {
    width = height = 0;
    if (!m_Font || !text) return false;
    // A screen device context is enough for measuring. It is released on every path once it has
    // been obtained.
    HDC dc = GetDC(nullptr);
    if (!dc) return false;
    HGDIOBJ previous = SelectObject(dc, m_Font);
    SIZE size;
    bool ok = GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    if (!ok) return false;
    width = size.cx;
    height = size.cy;
    return true;
}

bool CGdiFont::DrawText(HDC dc, int x, int y, const char* text) { return _Draw(dc, x, y, text, nullptr); }

bool CGdiFont::DrawTextColor(HDC dc, int x, int y, const char* text, COLORREF color) {
    return _Draw(dc, x, y, text, &color);
}

bool CGdiFont::_Draw(HDC dc, int x, int y, const char* text, const COLORREF* color) {
    if (!m_Font || !dc || !text) return false;
    HGDIOBJ previous = SelectObject(dc, m_Font);
    // The background is left transparent. The text colour changes only when one is given;
    // otherwise the context's current colour is used.
    SetBkMode(dc, TRANSPARENT);
    if (color) SetTextColor(dc, *color);
    bool ok = TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
    SelectObject(dc, previous);
    return ok;
}

void CGdiFont::Delete() {
    // The handle is cleared after deletion, so repeated Delete calls and the destructor do nothing
    // more.
    if (m_Font) DeleteObject(m_Font);
    m_Font = nullptr;
}
