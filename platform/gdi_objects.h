// The GDI objects behind the handles of gdi.h. Private to platform/: other GDI
// pieces (fonts, text output) add their own object kinds and device-context
// state here.
#pragma once

#include <cstddef>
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

struct HDC__ {
    // Memory DC: the selected bitmap (its own empty one at first). Pixel DC: the
    // caller's memory in m_Target and no bitmap.
    CGdiBitmap m_EmptyBitmap;
    CGdiBitmap* m_Bitmap = nullptr;
    GdiPixels m_Target;
    // The selected font, for text output.
    HGDIOBJ m_Font = nullptr;
};
