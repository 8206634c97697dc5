#include "transitions/white_flash_effect.h"

#include <cstddef>
#include <cstring>

namespace {

// Writes the pixel value to the first `count` pixels of row, `kBytes` each.
template <int kBytes>
void FillRow(BYTE* row, int count, DWORD value) {
    for (int x = 0; x < count; ++x) std::memcpy(row + static_cast<std::ptrdiff_t>(x) * kBytes, &value, kBytes);
}

}  // namespace

// The whole target turns white, not only the destination: the target's Fill,
// done here on its locked pixels as one filled row copied into the others.
void CWhiteFlashEffect::Compose(CSurfaceBase* target, CSurfaceBase*, CSurfaceBase*, RECT, RECT, RECT, RECT, int) {
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    int width = 0, height = 0;
    target->GetSize(width, height);
    const int bpp = target->GetBpp(), bytes = BytesPerPixel(bpp), pitch = target->GetPitch();
    BYTE* pixels = target->GetPixels();
    if (!pixels || bytes == 0 || width < 1 || height < 1 || static_cast<long long>(width) * bytes > pitch) {
        target->Fill(kWhite);
        return;
    }
    const DWORD value = ColorToPixel(kWhite, bpp);
    switch (bytes) {
        case 2:
            FillRow<2>(pixels, width, value);
            break;
        case 3:
            FillRow<3>(pixels, width, value);
            break;
        default:
            FillRow<4>(pixels, width, value);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bytes;
    for (int y = 1; y < height; ++y) std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * pitch, pixels, rowBytes);
}
