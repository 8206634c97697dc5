/*
 * Serialises the BMP file and info headers field by field into one 54-byte buffer and writes it
 * with a single call. Also brackets a thread's COM initialisation.
 */
#include "update/bitmap_headers.h"

#include <cstdint>
#include <vector>

#include "update/file.h"
#include "update/thread_store.h"

namespace trevlin {

namespace {

// Least significant byte first: 0x4D42 with 2 bytes gives 42 4D.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

bool WriteBitmapHeaders(const std::string& path, const BITMAPFILEHEADER& f, const BITMAPINFOHEADER& i) {
    std::vector<std::uint8_t> bytes;
    Put(bytes, f.bfType, 2);
    Put(bytes, f.bfSize, 4);
    Put(bytes, f.bfReserved1, 2);
    Put(bytes, f.bfReserved2, 2);
    Put(bytes, f.bfOffBits, 4);
    Put(bytes, i.biSize, 4);
    // Signed fields keep their two's-complement bits: a height of -600 is written as A8 FD FF FF.
    Put(bytes, static_cast<std::uint32_t>(i.biWidth), 4);
    Put(bytes, static_cast<std::uint32_t>(i.biHeight), 4);
    Put(bytes, i.biPlanes, 2);
    Put(bytes, i.biBitCount, 2);
    Put(bytes, i.biCompression, 4);
    Put(bytes, i.biSizeImage, 4);
    Put(bytes, static_cast<std::uint32_t>(i.biXPelsPerMeter), 4);
    Put(bytes, static_cast<std::uint32_t>(i.biYPelsPerMeter), 4);
    Put(bytes, i.biClrUsed, 4);
    Put(bytes, i.biClrImportant, 4);
    CFile file;
    if (!file.Create(path, true)) return false;
    // Success needs every byte reported written; the file is closed either way.
    bool written = file.Write(bytes.data(), 1, static_cast<std::uint32_t>(bytes.size())) == bytes.size();
    file.Close();
    return written;
}

CComInitializer::CComInitializer() : m_Initialized(ComInitialize()) {}

// Uninitialises only when initialisation succeeded, keeping the calls paired.
CComInitializer::~CComInitializer() {
    if (m_Initialized) ComUninitialize();
}

}  // namespace trevlin
