// The GDI objects behind the handles of gdi.h. Private to platform/: other GDI
// pieces (fonts, text output) add their own object kinds and device-context
// state here.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

#include "platform/gdi.h"

struct HGDIOBJ__ {
    enum class EKind { Bitmap, Font };
    explicit HGDIOBJ__(EKind kind) : m_Kind(kind) {}
    virtual ~HGDIOBJ__() = default;
    HGDIOBJ__(const HGDIOBJ__&) = delete;
    HGDIOBJ__& operator=(const HGDIOBJ__&) = delete;

    EKind m_Kind;
    int m_Selections = 0;  // device contexts it is selected into
};

// A bitmap: its pixels and how they are laid out. A context's own empty bitmap
// has no pixels.
class CGdiBitmap : public HGDIOBJ__ {
public:
    CGdiBitmap() : HGDIOBJ__(EKind::Bitmap) {}
    std::unique_ptr<BYTE[]> m_Memory;
    GdiPixels m_Pixels;
};

class CFontInstance;

// A font: what CreateFontA was asked for, and the sized face that draws it.
class CGdiFontObject : public HGDIOBJ__ {
public:
    CGdiFontObject() : HGDIOBJ__(EKind::Font) {}
    std::shared_ptr<CFontInstance> m_Instance;
    bool m_Stock = false;  // the device contexts' initial font; never deleted
};

// The font a device context starts with (the default face at 16 pixels); shared,
// counts no selections and survives DeleteObject.
HGDIOBJ GetStockFontObject();

struct HDC__ {
    // Memory DC: the selected bitmap (its own empty one at first). Pixel DC: the
    // caller's memory in m_Target and no bitmap. Screen DC (GetDC): neither; it
    // measures text and draws nothing.
    CGdiBitmap m_EmptyBitmap;
    CGdiBitmap* m_Bitmap = nullptr;
    GdiPixels m_Target;
    // The selected font, for text output (the stock font at first, selected lazily).
    HGDIOBJ m_Font = nullptr;
    // Text state, with GDI's initial values.
    COLORREF m_TextColor = 0x000000;
    COLORREF m_BkColor = 0xFFFFFF;
    int m_BkMode = 2;  // OPAQUE
};

// One pixel (B, G, R) written in a target format: 5-5-5 and 5-6-5 keep the top
// bits of each channel, 24 bits stores B, G, R, 32 bits 0x00RRGGBB.
inline void WriteGdiPixel(BYTE* out, int bpp, BYTE b, BYTE g, BYTE r) {
    switch (bpp) {
        case 15: {
            WORD v = static_cast<WORD>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
            std::memcpy(out, &v, 2);
            break;
        }
        case 16: {
            WORD v = static_cast<WORD>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
            std::memcpy(out, &v, 2);
            break;
        }
        case 24:
            out[0] = b;
            out[1] = g;
            out[2] = r;
            break;
        default: {
            DWORD v = (static_cast<DWORD>(r) << 16) | (static_cast<DWORD>(g) << 8) | b;
            std::memcpy(out, &v, 4);
            break;
        }
    }
}
