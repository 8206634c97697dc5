/*
 * Implements the bitmap and device-context half of the GDI layer over plain memory.
 * CreateDIBSection allocates a zero-filled bitmap and describes its layout in a GdiPixels.
 * SelectObject moves bitmaps and fonts into a context and keeps each object's m_Selections count;
 * DeleteDC gives those counts back, and DeleteObject checks them before freeing. GetDCPixels
 * resolves what a context draws into, and SetDIBitsToDevice clips a picture against that and
 * writes it pixel by pixel through WriteGdiPixel.
 */
#include "platform/gdi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/gdi_objects.h"

namespace {

// Largest side we accept for a bitmap; keeps every size computation small.
constexpr std::int64_t kMaxSide = 1 << 15;

// Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits are 9 bytes, and (9 + 3) & ~3 =
// 12.
std::int64_t RowBytes(std::int64_t width, int bitCount) { return (width * (bitCount / 8) + 3) & ~std::int64_t{3}; }

// A pixel DC's target needs memory, a positive size and a format WriteGdiPixel handles, and its
// pitch must hold a whole row: 100 pixels at 24 bits need a pitch of at least 300.
bool ValidTarget(const GdiPixels& p) {
    if (!p.bits || p.width <= 0 || p.height <= 0) return false;
    int bytes = 0;
    switch (p.bpp) {
        case 15:
        case 16:
            bytes = 2;
            break;
        case 24:
            bytes = 3;
            break;
        case 32:
            bytes = 4;
            break;
        default:
            return false;
    }
    return static_cast<std::int64_t>(p.width) * bytes <= p.pitch;
}

// 5-5-5 pixels take 2 bytes like 5-6-5 ones; 24 gives 3 and 32 gives 4.
int BytesPerPixel(int bpp) { return bpp == 15 ? 2 : bpp / 8; }

}  // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void*, DWORD) {
    // Cleared first so the caller sees null on every failure path.
    if (bits) *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB) return nullptr;
    if (h.biBitCount != 24 && h.biBitCount != 32) return nullptr;
    std::int64_t width = h.biWidth;
    // Negated in 64 bits so that the smallest LONG does not overflow; the header's own sign
    // becomes bottomUp below.
    std::int64_t height = h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight;
    // With both sides at most kMaxSide, pitch * height stays well inside 64 bits and each field
    // fits the int members of GdiPixels.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    std::int64_t pitch = RowBytes(width, h.biBitCount);
    auto bitmap = std::make_unique<CGdiBitmap>();
    // Value-initialised nothrow allocation gives zero-filled pixels, and a failed allocation
    // yields null instead of throwing.
    bitmap->m_Memory.reset(new (std::nothrow) BYTE[static_cast<std::size_t>(pitch * height)]());
    if (!bitmap->m_Memory) return nullptr;
    bitmap->m_Pixels = GdiPixels{bitmap->m_Memory.get(), static_cast<int>(width), static_cast<int>(height),
                                 static_cast<int>(pitch), h.biBitCount, h.biHeight > 0};
    if (bits) *bits = bitmap->m_Memory.get();
    return bitmap.release();
}

// The context's own empty bitmap stands selected at first; SelectObject returns it on the first
// swap, and GetDCPixels finds no pixels in it.
HDC CreateCompatibleDC(HDC) {
    HDC dc = new HDC__;
    dc->m_Bitmap = &dc->m_EmptyBitmap;
    return dc;
}

HDC CreatePixelDC(const GdiPixels& target) {
    if (!ValidTarget(target)) return nullptr;
    HDC dc = new HDC__;
    // Only the description is copied; the memory it points at stays the caller's.
    dc->m_Target = target;
    return dc;
}

BOOL DeleteDC(HDC dc) {
    if (!dc) return FALSE;
    // Selection counts are given back so that the bitmap and font can be deleted; the context's
    // own empty bitmap never carries a count.
    if (dc->m_Bitmap && dc->m_Bitmap != &dc->m_EmptyBitmap) --dc->m_Bitmap->m_Selections;
    if (dc->m_Font) --dc->m_Font->m_Selections;
    delete dc;
    return TRUE;
}

namespace {

// A font goes into any device context; the first selection replaces the stock font.
HGDIOBJ SelectFont(HDC dc, HGDIOBJ font) {
    // With no font selected yet the stock font stands as the previous one, so selecting it first
    // changes nothing.
    HGDIOBJ previous = dc->m_Font ? dc->m_Font : GetStockFontObject();
    if (font == previous) return previous;
    if (dc->m_Font) --dc->m_Font->m_Selections;
    // A font, unlike a bitmap, may sit in several contexts at once; each selection is counted.
    ++font->m_Selections;
    dc->m_Font = font;
    return previous;
}

}  // namespace

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (!dc || !object) return nullptr;
    if (object->m_Kind == HGDIOBJ__::EKind::Font) return SelectFont(dc, object);
    // A pixel DC has no m_Bitmap, so it takes no bitmap; objects of any other kind fail here as
    // well.
    if (!dc->m_Bitmap || object->m_Kind != HGDIOBJ__::EKind::Bitmap) return nullptr;
    auto* bitmap = static_cast<CGdiBitmap*>(object);
    CGdiBitmap* previous = dc->m_Bitmap;
    if (bitmap == previous) return previous;
    // own means the context's empty bitmap is being selected back, which empties the context and
    // is never counted.
    bool own = bitmap == &dc->m_EmptyBitmap;
    // A bitmap is selected into one device context at a time.
    if (!own && bitmap->m_Selections > 0) return nullptr;
    if (previous != &dc->m_EmptyBitmap) --previous->m_Selections;
    if (!own) ++bitmap->m_Selections;
    dc->m_Bitmap = bitmap;
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    // Refused while selected anywhere, so a context is not left pointing at a freed object.
    if (!object || object->m_Selections > 0) return FALSE;
    // The stock font reports success but stays alive.
    if (object->m_Kind == HGDIOBJ__::EKind::Font && static_cast<CGdiFontObject*>(object)->m_Stock) return TRUE;
    delete object;
    return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* out) {
    if (!object || object->m_Kind != HGDIOBJ__::EKind::Bitmap) return 0;
    if (!out || size < static_cast<int>(sizeof(BITMAP))) return 0;
    const GdiPixels& p = static_cast<CGdiBitmap*>(object)->m_Pixels;
    BITMAP bm;
    bm.bmWidth = p.width;
    bm.bmHeight = p.height;
    bm.bmWidthBytes = p.pitch;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(p.bpp);
    bm.bmBits = p.bits;
    std::memcpy(out, &bm, sizeof bm);
    return sizeof bm;
}

bool GetDCPixels(HDC dc, GdiPixels& out) {
    out = GdiPixels{};
    if (!dc) return false;
    // A memory DC draws into its selected bitmap, whose null bits while empty make this false; a
    // pixel DC draws into m_Target.
    const GdiPixels& p = dc->m_Bitmap ? dc->m_Bitmap->m_Pixels : dc->m_Target;
    if (!p.bits) return false;
    out = p;
    return true;
}

int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage) {
    GdiPixels target;
    if (!GetDCPixels(dc, target) || !bits || !info || usage != DIB_RGB_COLORS) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB) return 0;
    if (h.biBitCount != 24 && h.biBitCount != 32) return 0;
    std::int64_t picWidth = h.biWidth;
    bool bottomUp = h.biHeight > 0;
    std::int64_t picHeight = bottomUp ? h.biHeight : -static_cast<std::int64_t>(h.biHeight);
    if (picWidth <= 0 || picHeight <= 0 || picWidth > kMaxSide || picHeight > kMaxSide) return 0;
    std::int64_t srcPitch = RowBytes(picWidth, h.biBitCount);
    int srcBytes = h.biBitCount / 8;
    int dstBytes = BytesPerPixel(target.bpp);
    const BYTE* src = static_cast<const BYTE*>(bits);
    // The memory rows present in bits run from startScan to startScan + scanLines; 64 bits keep
    // the sum from wrapping.
    std::int64_t firstRow = startScan;
    std::int64_t endRow = firstRow + scanLines;

    // Columns of the source rectangle that land inside both the picture and the target.
    std::int64_t cBegin = std::max<std::int64_t>({0, -static_cast<std::int64_t>(xDest), -static_cast<std::int64_t>(xSrc)});
    std::int64_t cEnd = std::min<std::int64_t>({static_cast<std::int64_t>(width),
                                                static_cast<std::int64_t>(target.width) - xDest, picWidth - xSrc});
    if (cBegin >= cEnd) return 0;
    // Rows of the source rectangle that land inside the target.
    std::int64_t rBegin = std::max<std::int64_t>(0, -static_cast<std::int64_t>(yDest));
    std::int64_t rEnd = std::min<std::int64_t>(static_cast<std::int64_t>(height),
                                               static_cast<std::int64_t>(target.height) - yDest);
    int drawn = 0;
    for (std::int64_t r = rBegin; r < rEnd; ++r) {
        std::int64_t dy = static_cast<std::int64_t>(yDest) + r;
        // Memory row of the picture that is row r of the source rectangle from its top.
        std::int64_t memRow = bottomUp ? static_cast<std::int64_t>(ySrc) + static_cast<std::int64_t>(height) - 1 - r
                                       : static_cast<std::int64_t>(ySrc) + r;
        // Rows outside the picture or outside the supplied scan lines are skipped and not counted
        // in the result.
        if (memRow < 0 || memRow >= picHeight || memRow < firstRow || memRow >= endRow) continue;
        // bits starts at memory row startScan, so the offset counts from firstRow.
        const BYTE* s = src + (memRow - firstRow) * srcPitch + (xSrc + cBegin) * srcBytes;
        // The target row is flipped the same way when its memory runs bottom-up.
        std::int64_t dstMemRow = target.bottomUp ? target.height - 1 - dy : dy;
        BYTE* d = target.bits + dstMemRow * target.pitch + (xDest + cBegin) * dstBytes;
        // The source bytes are B, G, R; a 32-bit source's fourth byte is stepped over.
        for (std::int64_t c = cBegin; c < cEnd; ++c, s += srcBytes, d += dstBytes) WriteGdiPixel(d, target.bpp, s[0], s[1], s[2]);
        ++drawn;
    }
    return drawn;
}

BITMAPINFO MakeBitmapInfo(LONG width, LONG height, WORD bitCount) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitCount;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}
