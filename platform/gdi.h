// GDI stand-in: DIB sections (bitmaps over plain memory), memory device contexts
// that draw into the bitmap selected into them or into pixel memory owned by a
// display surface, and SetDIBitsToDevice, which converts 24- and 32-bit
// pictures into the target's 15-, 16-, 24- or 32-bit pixels by truncation.
#pragma once

#include "platform/wintypes.h"

inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAPINFOHEADER {
    DWORD biSize = 0;
    LONG biWidth = 0;
    LONG biHeight = 0;  // positive: rows stored bottom-up; negative: top-down
    WORD biPlanes = 0;
    WORD biBitCount = 0;
    DWORD biCompression = 0;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

// The header of an uncompressed picture: positive height for bottom-up rows.
BITMAPINFO MakeBitmapInfo(LONG width, LONG height, WORD bitCount);

// What GetObject reports of a bitmap.
struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 0;
    WORD bmBitsPixel = 0;
    void* bmBits = nullptr;
};

// Pixel memory a device context draws into.
struct GdiPixels {
    BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;     // bytes from one memory row to the next
    int bpp = 0;       // 15 (5-5-5), 16 (5-6-5), 24 (B, G, R) or 32 (0x00RRGGBB)
    bool bottomUp = false;  // memory row 0 is the bottom row of the picture
};

// A bitmap over zero-filled memory: 24 or 32 bits, uncompressed, one plane,
// width and height non-zero (a negative height stores rows top-down). bits
// receives the pixels. The device context and section arguments are not used.
// Null for anything else or when the memory cannot be had.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset);

// A memory device context with no bitmap selected (it draws nothing until one is).
HDC CreateCompatibleDC(HDC dc);
// A device context that draws into pixel memory owned by the caller, which must
// outlive it; null when the description is not usable.
HDC CreatePixelDC(const GdiPixels& target);
BOOL DeleteDC(HDC dc);

// Selects a bitmap into a memory device context and returns the one it replaces
// (the context's own empty bitmap the first time; selecting that back empties
// the context). Null on failure (a bitmap already selected elsewhere, a pixel DC).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Frees a GDI object; FALSE while it is selected into a device context.
BOOL DeleteObject(HGDIOBJ object);
// Fills a BITMAP for a bitmap; returns the bytes written, 0 on failure.
int GetObject(HGDIOBJ object, int size, void* out);

// What dc currently draws into; false when it has no pixels.
bool GetDCPixels(HDC dc, GdiPixels& out);

// Draws a 24- or 32-bit picture into dc. The source rectangle (xSrc, ySrc,
// width, height) is in the picture's own orientation (for a bottom-up picture
// ySrc counts rows from the bottom), and its top row lands on row yDest of the
// target. bits holds scanLines memory rows starting at startScan; rows outside
// them, and anything outside the target, are left alone. Colours are truncated
// to the target's format: 5-5-5 takes the top 5 bits of each channel, 5-6-5 the
// top 5, 6 and 5, 32 bits writes 0x00RRGGBB. Returns the rows drawn.
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage);
