// Writing the two headers of a BMP file, and the scoped per-thread COM
// initialisation of the framework's shell helpers.
#pragma once

#include <string>

#include "platform/gdi.h"
#include "platform/wintypes.h"

namespace trevlin {

struct BITMAPFILEHEADER {
    WORD bfType = 0x4D42;  // "BM"
    DWORD bfSize = 0;
    WORD bfReserved1 = 0;
    WORD bfReserved2 = 0;
    DWORD bfOffBits = 54;
};

// Creates the file and writes the 14-byte file header and the 40-byte info
// header, little-endian; false when the file cannot be created or written.
bool WriteBitmapHeaders(const std::string& path, const BITMAPFILEHEADER& fileHeader,
                        const BITMAPINFOHEADER& infoHeader);

// COM of the calling thread for the life of the object.
class CComInitializer {
public:
    CComInitializer();
    ~CComInitializer();
    CComInitializer(const CComInitializer&) = delete;
    CComInitializer& operator=(const CComInitializer&) = delete;
    bool IsInitialized() const { return m_Initialized; }

private:
    bool m_Initialized;
};

}  // namespace trevlin
