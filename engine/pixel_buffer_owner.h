// What an alpha plane needs of the surface that owns it: its kind (family x 10 +
// transparency; family 2 keeps its rows top-down, the others bottom-up), its
// depth and its size. The surface interface implements it.
#pragma once

class CPixelBufferOwner {
public:
    virtual ~CPixelBufferOwner() = default;
    virtual int GetKind() = 0;
    // 15, 16, 24 or 32; 0 when the surface has no pixel format.
    virtual int GetBpp() = 0;
    virtual void GetSize(int& width, int& height) = 0;
};
