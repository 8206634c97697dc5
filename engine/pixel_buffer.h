// The alpha plane of a surface: one opacity byte per pixel (three equal bytes
// per pixel for 24-bit owners), in the owner's row order, read from a mask file.
#pragma once

#include <string>
#include <vector>

#include "engine/pixel_buffer_owner.h"
#include "platform/wintypes.h"

class CPixelBuffer {
public:
    explicit CPixelBuffer(CPixelBufferOwner* owner) : m_Owner(owner) {}
    virtual ~CPixelBuffer() = default;
    CPixelBuffer(const CPixelBuffer&) = delete;
    CPixelBuffer& operator=(const CPixelBuffer&) = delete;

    // Reads the mask file (one byte per pixel, top row first) into a new plane in
    // the owner's row order: top-down for DirectDraw surfaces (kinds 21 to 23),
    // bottom-up for the others. The file's first width x height bytes are used;
    // pixels beyond a shorter file stay opaque (255). False (and no plane) when
    // it does not open.
    virtual bool Load(const std::string& name);
    virtual void Free() { m_Plane.clear(); }
    // The plane, allocated all opaque (255) when there is none yet; null for an
    // owner of a depth that has no plane.
    virtual BYTE* GetPixels();

    // A fresh all-opaque plane of the owner's size (x3 at 24 bits), with 16 bytes
    // of slack; no plane for other depths.
    void Allocate();
    bool HasPlane() const { return !m_Plane.empty(); }
    std::size_t GetPlaneSize() const { return m_Plane.empty() ? 0 : m_Plane.size() - kSlack; }
    CPixelBufferOwner* GetOwner() const { return m_Owner; }

private:
    static constexpr std::size_t kSlack = 16;
    CPixelBufferOwner* m_Owner;
    std::vector<BYTE> m_Plane;
};
