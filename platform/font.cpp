/*
 * Implements GDI text over the shared font cache. Fonts are GDI objects holding a shared
 * CFontInstance, and a device context with no font selected falls back to one lazily built stock
 * font. Measuring, drawing and metrics each hold the cache's recursive lock while they turn
 * Shift-JIS into code points and fetch glyphs. TextOutA lays the text out even when the context
 * has no valid pixels; it paints only when GetDCPixels gives a picture that ValidPixels accepts.
 */
#include "platform/font.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/encoding.h"
#include "platform/font_cache.h"
#include "platform/gdi_objects.h"

namespace {

// Longest face name read from the caller.
constexpr std::size_t kMaxFaceBytes = 127;

// Null when the selected object is not a font, so text calls on such a context return FALSE.
CFontInstance* SelectedInstance(HDC dc) {
    HGDIOBJ font = dc->m_Font ? dc->m_Font : GetStockFontObject();
    if (!font || font->m_Kind != HGDIOBJ__::EKind::Font) return nullptr;
    return static_cast<CGdiFontObject*>(font)->m_Instance.get();
}

bool ValidPixels(const GdiPixels& p) {
    // Only 15, 16, 24 and 32 bits per pixel are accepted; the pitch must hold a whole row, e.g.
    // 100 pixels at 24 bpp need a pitch of at least 300 bytes.
    int bytes = p.bpp == 15 || p.bpp == 16 ? 2 : p.bpp == 24 ? 3 : p.bpp == 32 ? 4 : 0;
    return p.bits && bytes && p.width > 0 && p.height > 0 &&
           static_cast<std::int64_t>(p.width) * bytes <= p.pitch;
}

// Used only after ValidPixels has accepted the depth, so bpp / 8 is 3 or 4 here.
int PixelBytes(int bpp) { return bpp == 15 || bpp == 16 ? 2 : bpp / 8; }

// Writes one colour over the columns left..right-1 of picture row y, cut to the picture.
void FillSpan(const GdiPixels& p, std::int64_t y, std::int64_t left, std::int64_t right, COLORREF color) {
    if (y < 0 || y >= p.height) return;
    left = std::max<std::int64_t>(left, 0);
    right = std::min<std::int64_t>(right, p.width);
    if (left >= right) return;
    // A bottom-up picture stores its last row first, so row y lives at memory row height - 1 - y.
    std::int64_t memRow = p.bottomUp ? p.height - 1 - y : y;
    int bytes = PixelBytes(p.bpp);
    BYTE* d = p.bits + memRow * p.pitch + left * bytes;
    for (std::int64_t x = left; x < right; ++x, d += bytes) {
        WriteGdiPixel(d, p.bpp, GetBValue(color), GetGValue(color), GetRValue(color));
    }
}

// Draws the set bits of a glyph with its bitmap's top-left corner at (x, y).
void DrawGlyph(const GdiPixels& p, const FontGlyph& g, std::int64_t x, std::int64_t y, COLORREF color) {
    const int bytes = PixelBytes(p.bpp);
    // Clips the glyph to the picture: a 10-column glyph at x = -3 on a 100-wide picture draws
    // columns 3..9 at picture x 0..6.
    const std::int64_t c0 = std::max<std::int64_t>(0, -x);
    const std::int64_t c1 = std::min<std::int64_t>(g.width, p.width - x);
    const std::int64_t r0 = std::max<std::int64_t>(0, -y);
    const std::int64_t r1 = std::min<std::int64_t>(g.rows, p.height - y);
    for (std::int64_t r = r0; r < r1; ++r) {
        const std::uint8_t* row = &g.bits[static_cast<std::size_t>(r) * g.pitch];
        std::int64_t py = y + r;
        std::int64_t memRow = p.bottomUp ? p.height - 1 - py : py;
        BYTE* line = p.bits + memRow * p.pitch;
        for (std::int64_t c = c0; c < c1; ++c) {
            // Glyph rows are 1 bit per pixel, most significant bit first: column 10 is byte 1,
            // mask 0x20.
            if (row[c >> 3] & (0x80 >> (c & 7))) {
                WriteGdiPixel(line + (x + c) * bytes, p.bpp, GetBValue(color), GetGValue(color), GetRValue(color));
            }
        }
    }
}

}  // namespace

HGDIOBJ GetStockFontObject() {
    // Built once on first use and never deleted; m_Stock marks it as the shared default.
    static CGdiFontObject* stock = [] {
        auto* font = new CGdiFontObject;
        font->m_Stock = true;
        FontRequest request;
        request.height = 16;
        request.face = Utf8ToSjis("ＭＳ ゴシック");
        font->m_Instance = CFontCache::Get().Open(request);
        return font;
    }();
    return stock;
}

HFONT CreateFontA(int height, int width, int, int, int weight, DWORD italic, DWORD, DWORD, DWORD, DWORD, DWORD,
                  DWORD, DWORD, const char* face) {
    FontRequest request;
    request.height = height;
    request.width = width;
    request.weight = weight;
    request.italic = italic != 0;
    if (face) {
        // strnlen reads at most one byte past the limit, so a longer name is noticed and cut
        // without reading further.
        std::string_view name(face, strnlen(face, kMaxFaceBytes + 1));
        request.face.assign(name.substr(0, SjisPrefixLength(name, kMaxFaceBytes)));
    }
    auto instance = CFontCache::Get().Open(request);
    if (!instance) return nullptr;
    auto* font = new CGdiFontObject;
    font->m_Instance = std::move(instance);
    return font;
}

// Each call makes a fresh context with no pixels; ReleaseDC deletes it.
HDC GetDC(HWND) { return new HDC__; }

int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc) ? 1 : 0; }

int SetBkMode(HDC dc, int mode) {
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = dc->m_BkMode;
    dc->m_BkMode = mode;
    return previous;
}

int GetBkMode(HDC dc) { return dc ? dc->m_BkMode : 0; }

COLORREF SetTextColor(HDC dc, COLORREF color) {
    if (!dc) return CLR_INVALID;
    COLORREF previous = dc->m_TextColor;
    // The top byte of a COLORREF is dropped, so only the red, green and blue bytes are kept.
    dc->m_TextColor = color & 0x00FFFFFF;
    return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    if (!dc) return CLR_INVALID;
    COLORREF previous = dc->m_BkColor;
    dc->m_BkColor = color & 0x00FFFFFF;
    return previous;
}

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size) {
    if (!dc || !size || length < 0 || (length > 0 && !text)) return FALSE;
    // Glyph lookup may render into the instance's shared glyph map, so it runs under the cache's
    // lock.
    std::lock_guard<std::recursive_mutex> lock(CFontCache::Get().GetLock());
    CFontInstance* font = SelectedInstance(dc);
    if (!font) return FALSE;
    std::int64_t width = 0;
    // Length counts bytes; a double-byte Shift-JIS pair becomes one code point with one advance.
    for (char32_t code : SjisToCodePoints(std::string_view(text ? text : "", static_cast<std::size_t>(length)))) {
        const FontGlyph* g = font->GetGlyph(code);
        if (!g) return FALSE;
        width += g->advance;
    }
    // Clamped so that very long text cannot overflow a LONG.
    size->cx = static_cast<LONG>(std::min<std::int64_t>(width, 0x7FFFFFFF));
    size->cy = font->GetHeight();
    return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int length) {
    if (!dc || length < 0 || (length > 0 && !text)) return FALSE;
    std::lock_guard<std::recursive_mutex> lock(CFontCache::Get().GetLock());
    CFontInstance* font = SelectedInstance(dc);
    if (!font) return FALSE;
    std::u32string codes = SjisToCodePoints(std::string_view(text ? text : "", static_cast<std::size_t>(length)));
    GdiPixels pixels;
    const bool drawable = GetDCPixels(dc, pixels) && ValidPixels(pixels);
    // The whole advance is summed first because the background box must be painted under all the
    // glyphs before any glyph is drawn.
    if (drawable && dc->m_BkMode == OPAQUE) {
        std::int64_t width = 0;
        for (char32_t code : codes) {
            const FontGlyph* g = font->GetGlyph(code);
            if (!g) return FALSE;
            width += g->advance;
        }
        // The box covers font height rows from y, and columns x up to x plus the summed advances.
        for (int r = 0; r < font->GetHeight(); ++r) {
            FillSpan(pixels, static_cast<std::int64_t>(y) + r, x, x + width, dc->m_BkColor);
        }
    }
    std::int64_t penX = x;
    // Glyph tops are measured up from the baseline, which sits ascent pixels below y.
    const std::int64_t baseline = static_cast<std::int64_t>(y) + font->GetAscent();
    for (char32_t code : codes) {
        const FontGlyph* g = font->GetGlyph(code);
        if (!g) return FALSE;
        // Blank glyphs such as spaces have no bits and only move the pen.
        if (drawable && !g->bits.empty()) DrawGlyph(pixels, *g, penX + g->left, baseline - g->top, dc->m_TextColor);
        penX += g->advance;
    }
    return TRUE;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    if (!dc || !metrics) return FALSE;
    std::lock_guard<std::recursive_mutex> lock(CFontCache::Get().GetLock());
    CFontInstance* font = SelectedInstance(dc);
    if (!font) return FALSE;
    TEXTMETRICA tm;
    tm.tmHeight = font->GetHeight();
    tm.tmAscent = font->GetAscent();
    tm.tmDescent = font->GetDescent();
    tm.tmAveCharWidth = font->GetAverageWidth();
    tm.tmMaxCharWidth = font->GetMaxWidth();
    tm.tmWeight = font->GetWeight();
    tm.tmItalic = font->IsItalic() ? 1 : 0;
    // GDI sets bit 0 for variable pitch, so a fixed-pitch face reports 0.
    tm.tmPitchAndFamily = font->IsFixedPitch() ? 0 : 1;
    tm.tmCharSet = static_cast<BYTE>(SHIFTJIS_CHARSET);
    *metrics = tm;
    return TRUE;
}
