/*
 * Wraps a picture loaded from a file as a surface that can be read and filled but has no device
 * context. Load opens the picture through CImageFileOpener and checks its depth and pitch. It then
 * tries to load a mask file into a separate alpha plane. Pixels, size and fills all go to the
 * opened picture. Release drops both buffers and zeroes pitch and depth, so a failed Load leaves
 * an empty surface.
 */
#include "graphics/alpha_image.h"

#include "engine/bmp_file.h"

CAlphaImage::~CAlphaImage() { Release(); }

bool CAlphaImage::Create(HWND, int, int, bool, bool, int) { return false; }

bool CAlphaImage::Load(const std::string& name, bool colorKey, bool, int) {
    // Clearing first means a failed load leaves nothing of the previous picture.
    Release();
    m_ColorKeyOn = colorKey;
    m_ColorKey = kDefaultColorKey;
    m_Image = std::make_unique<CImageFileOpener>();
    if (!m_Image->Load(name)) {
        Release();
        return false;
    }
    // The reader gives 24-bit pixels, or 32-bit ones for a 32-bit picture; the
    // surface reports what it holds so that the blits read it as it is.
    m_Bpp = 24;
    // Depth stays 24 unless the reader is a CBmpFile, whose own bit count is used.
    if (auto* bmp = dynamic_cast<CBmpFile*>(m_Image->GetReader())) m_Bpp = bmp->GetBitCount();
    int width = 0, height = 0;
    m_Image->GetSize(width, height);
    m_Pitch = m_Image->GetPitch();
    // Rejects any depth other than 24 or 32, an empty picture, or missing pixels. It also rejects
    // rows wider than the pitch: width 100 at 32 bits needs 400 bytes, so a pitch of 300 fails.
    if ((m_Bpp != 24 && m_Bpp != 32) || width < 1 || height < 1 || !m_Image->GetPixels() ||
        static_cast<long long>(width) * (m_Bpp / 8) > m_Pitch) {
        Release();
        return false;
    }
    m_AlphaPlane = std::make_unique<CPixelBuffer>(this);
    // A mask that does not load leaves m_AlphaPlane null, so GetKind reports the colour-key or
    // opaque kind.
    if (!m_AlphaPlane->Load(GetMaskFileName(name))) m_AlphaPlane.reset();
    return true;
}

void CAlphaImage::Release() {
    m_Image.reset();
    m_AlphaPlane.reset();
    m_Pitch = 0;
    m_Bpp = 0;
}

int CAlphaImage::GetKind() {
    if (m_AlphaPlane) return kFamilyAlphaImage * 10 + kKindAlphaPlane;
    return kFamilyAlphaImage * 10 + (m_ColorKeyOn ? kKindColorKey : kKindOpaque);
}

int CAlphaImage::GetBpp() { return m_Bpp; }

void CAlphaImage::Unlock() {
    if (m_LockCount > 0) --m_LockCount;
}

BYTE* CAlphaImage::GetPixels() { return m_Image ? m_Image->GetPixels() : nullptr; }

BYTE* CAlphaImage::GetAlphaPlane() {
    // Creates an empty plane on demand, after which GetKind reports the alpha-plane kind even
    // without a mask file.
    if (!m_AlphaPlane) m_AlphaPlane = std::make_unique<CPixelBuffer>(this);
    return m_AlphaPlane->GetPixels();
}

void CAlphaImage::GetSize(int& width, int& height) {
    width = height = 0;
    if (m_Image) m_Image->GetSize(width, height);
}

void CAlphaImage::FillRect(COLORREF color, int left, int top, int right, int bottom) {
    int width = 0, height = 0;
    GetSize(width, height);
    RECT rows{left, top, right, bottom};
    // Rows are flipped to match the bottom-up storage before filling.
    MapRectToRows(rows);
    _FillMemoryRows(GetPixels(), m_Pitch, m_Bpp, width, height, color, rows);
}

void CAlphaImage::Fill(COLORREF color) {
    int width = 0, height = 0;
    GetSize(width, height);
    // The whole surface needs no flip, since flipping the full rectangle gives the same rows.
    _FillMemoryRows(GetPixels(), m_Pitch, m_Bpp, width, height, color, RECT{0, 0, width, height});
}

bool CAlphaImage::CopyAlphaPlane(const RECT&, CSurfaceBase*, const RECT&) { return false; }

void CAlphaImage::MapRectToRows(RECT& rect) {
    int width = 0, height = 0;
    GetSize(width, height);
    _FlipRows(rect, height);
}
