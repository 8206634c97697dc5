// A surface of the display device: the primary surface, the back buffer and
// most pictures. Off-screen surfaces take the display's pixel format, are made
// in video memory when asked and possible (else in system memory), and come
// back after a mode change or a loss by restoring or re-creating themselves
// from what they remember (size and memory, or the picture file they were
// loaded from). Every live surface is in one process-wide list, so that the
// display manager can restore them all.
#pragma once

#include <memory>
#include <string>

#include "engine/pixel_buffer.h"
#include "graphics/surface_base.h"
#include "platform/direct_draw.h"

class CChangeDisplayDDraw;

class CSurface : public CSurfaceBase {
public:
    // Pictures larger than this on a side are refused.
    static constexpr int kMaxSide = 16384;

    // Takes the calling thread's display changer.
    CSurface();
    ~CSurface() override;
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    // Width and height 0 make the primary surface; otherwise an off-screen
    // surface in the display's format (window and bpp are not used).
    bool Create(HWND window, int width, int height, bool colorKey, bool systemMemory, int bpp) override;
    // Loads a picture and its mask ("alp") into an off-screen surface.
    bool Load(const std::string& name, bool colorKey, bool systemMemory, int bpp) override;
    void Release() override;
    // A 24-bit bottom-up BMP written through the file front; nothing without pixels.
    void SaveBmp(const std::string& name) override;
    int GetKind() override;
    int GetBpp() override { return m_Depth; }
    void GetSize(int& width, int& height) override {
        width = m_Width;
        height = m_Height;
    }
    COLORREF GetColorKey() override { return m_ColorKey; }
    void SetColorKey(COLORREF key) override;
    bool IsValid() override { return m_Surface != nullptr; }
    int Lock() override;
    void Unlock() override;
    BYTE* GetPixels() override;
    BYTE* GetAlphaPlane() override;
    HDC GetDC() override;
    void ReleaseDC(HDC dc) override;
    int GetPitch() override { return m_Surface ? m_Desc.lPitch : 0; }
    // Clipped to the surface.
    void FillRect(COLORREF color, int left, int top, int right, int bottom) override;
    void Fill(COLORREF color) override { FillRect(color, 0, 0, m_Width, m_Height); }
    bool CopyAlphaPlane(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect) override;
    void MapRectToRows(RECT&) override {}

    bool CreatePrimary3D();
    void BltHardware(CSurfaceBase* src, int x, int y, int clipLeft, int clipTop, int clipRight, int clipBottom);
    void BltHardware(CSurfaceBase* src, int x, int y);
    void BltHardware(const RECT& dstRect, CSurfaceBase* src, const RECT& srcRect, const RECT& clip);
    // After a display change or a loss: true when the contents were lost and
    // the surface was restored or re-created (the caller draws it again).
    bool Restore();
    bool Recreate();

    static bool RestoreAllSurfaces();
    static void RecreateAllSurfaces();
    // Live surfaces in the process-wide list.
    static std::size_t GetSurfaceCount();

    bool IsPrimary() const { return m_Primary; }
    bool IsSystemMemory() const { return m_SystemMemory; }
    bool IsLoadedFromFile() const { return m_Loaded; }
    bool IsLost() const { return m_Surface && m_Surface->IsLost(); }
    int GetLockCount() const { return m_LockCount; }
    IDirectDrawSurface7* GetDirectDrawSurface() const { return m_Surface; }
    // The pixel format of the window layer for this surface's depth.
    EPixelFormat GetPixelFormat() const;

private:
    bool _CreatePrimary(bool for3D);
    bool _CreateOffscreen(int width, int height, bool colorKey, bool systemMemory);
    bool _ReadPixelFormat();
    bool _LoadPicture(const std::string& name, bool colorKey, bool systemMemory);
    void _Register();
    void _Unregister();

    CChangeDisplayDDraw* m_Changer = nullptr;
    IDirectDrawSurface7* m_Surface = nullptr;
    bool m_ColorKeyOn = false;
    COLORREF m_ColorKey = kDefaultColorKey;
    std::unique_ptr<CPixelBuffer> m_AlphaPlane;
    DDSURFACEDESC2 m_Desc;
    int m_LockCount = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_Depth = 0;
    bool m_Primary = false;
    bool m_SystemMemory = false;
    bool m_Loaded = false;
    std::string m_FileName;
    DWORD m_Masks[3] = {};
    int m_Shifts[3] = {};
    int m_Widths[3] = {};
    bool m_Registered = false;
};
