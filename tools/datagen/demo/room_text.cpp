#include "tools/datagen/demo/room_text.h"

#include <algorithm>

#include "platform/encoding.h"
#include "platform/font.h"
#include "platform/gdi.h"

namespace demo {

void DrawRoomText(CPicture& picture, int x, int y, int height, const std::string& utf8, std::uint32_t rgb) {
    if (picture.bitCount != 24 || picture.width <= 0 || picture.height <= 0) return;
    GdiPixels target;
    target.bits = picture.pixels.data();
    target.width = picture.width;
    target.height = picture.height;
    target.pitch = picture.width * 3;
    target.bpp = 24;
    target.bottomUp = false;
    HDC dc = CreatePixelDC(target);
    if (!dc) return;
    const std::string face = Utf8ToSjis("ＭＳ ゴシック");
    HFONT font = CreateFontA(height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, face.c_str());
    if (font) {
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        // COLORREF is 0x00BBGGRR.
        SetTextColor(dc, ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
        const std::string text = Utf8ToSjis(utf8);
        TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
        if (old) SelectObject(dc, old);
        DeleteObject(font);
    }
    DeleteDC(dc);
}

void FillRoomRect(CPicture& picture, int left, int top, int right, int bottom, std::uint32_t rgb) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, picture.width);
    bottom = std::min(bottom, picture.height);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) picture.Set(x, y, rgb);
}

}  // namespace demo
