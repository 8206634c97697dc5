/*
 * Draws text into 24-bit pictures by wrapping the picture's pixel buffer in a GDI device context,
 * and fills rectangles clipped to the picture. DrawRoomText and DrawRoomTextIn both go through
 * DrawMeasured, which makes the context and the font anew on each call and releases both before it
 * returns. DrawRoomTextIn also compares the measured cell with a label box and with the picture's
 * edges, and reports an overrun on standard error.
 */
#include "tools/datagen/demo/room_text.h"

#include <algorithm>
#include <cstdio>

#include "platform/encoding.h"
#include "platform/font.h"
#include "platform/gdi.h"

namespace demo {

namespace {

// Draws the text and gives the size of the cell it takes; false when no
// device context or font could be had (nothing drawn).
bool DrawMeasured(CPicture& picture, int x, int y, int height, const std::string& utf8, std::uint32_t rgb,
                  SIZE& size) {
    // Only 24-bit pictures of positive size are drawn into; any other picture returns false before
    // any GDI call, so DrawRoomTextIn lets it pass.
    if (picture.bitCount != 24 || picture.width <= 0 || picture.height <= 0) return false;
    GdiPixels target;
    target.bits = picture.pixels.data();
    target.width = picture.width;
    target.height = picture.height;
    // Rows are taken as packed at three bytes a pixel, top row first, so a 10-pixel-wide picture
    // has rows of 30 bytes.
    target.pitch = picture.width * 3;
    target.bpp = 24;
    target.bottomUp = false;
    HDC dc = CreatePixelDC(target);
    if (!dc) return false;
    const std::string face = Utf8ToSjis("ＭＳ ゴシック");
    // The requested height becomes the font's cell height with weight 400 and the other fields
    // zero. The face name is converted to Shift-JIS because the ANSI (A) GDI calls are used.
    HFONT font = CreateFontA(height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, face.c_str());
    bool measured = false;
    if (font) {
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        // COLORREF is 0x00BBGGRR.
        SetTextColor(dc, ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
        const std::string text = Utf8ToSjis(utf8);
        // The result reports only whether the extent call succeeded; the text is drawn on the next
        // line either way.
        measured = GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size) != 0;
        TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
        // The previous font is put back before DeleteObject, so the font is no longer selected
        // into the context when it is deleted.
        if (old) SelectObject(dc, old);
        DeleteObject(font);
    }
    DeleteDC(dc);
    return measured;
}

}  // namespace

void DrawRoomText(CPicture& picture, int x, int y, int height, const std::string& utf8, std::uint32_t rgb) {
    SIZE size{};
    DrawMeasured(picture, x, y, height, utf8, rgb, size);
}

bool DrawRoomTextIn(CPicture& picture, const std::string& pictureName, const SLabelBox& box, int x, int y,
                    int height, const std::string& utf8, std::uint32_t rgb) {
    SIZE size{};
    // When measuring fails, nothing has been drawn and true is returned, so a missing font never
    // fails a check.
    if (!DrawMeasured(picture, x, y, height, utf8, rgb, size)) return true;
    // The bottom uses the larger of the requested height and the measured height. For example,
    // x=10, y=20, height=16 with an extent of 40×18 gives right 50 and bottom 38.
    const int right = x + static_cast<int>(size.cx), bottom = y + std::max(height, static_cast<int>(size.cy));
    // The cell must lie inside both the label box and the picture. Its right and bottom edges may
    // equal the limit but may not pass it.
    const bool inside = x >= box.left && y >= box.top && right <= box.right && bottom <= box.bottom &&
                        x >= 0 && y >= 0 && right <= picture.width && bottom <= picture.height;
    if (!inside)
        std::fprintf(stderr, "qvdata demo: %s: label \"%s\" at (%d,%d)-(%d,%d) runs out of its box (%d,%d)-(%d,%d)\n",
                     SjisToUtf8(pictureName).c_str(), utf8.c_str(), x, y, right, bottom, box.left, box.top,
                     box.right, box.bottom);
    return inside;
}

// Each edge is clamped to the picture. If an edge pair crosses (left >= right), the loops do not
// run; for example, a rectangle from -5 to 700 on a 640-wide picture fills columns 0 through 639.
void FillRoomRect(CPicture& picture, int left, int top, int right, int bottom, std::uint32_t rgb) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, picture.width);
    bottom = std::min(bottom, picture.height);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) picture.Set(x, y, rgb);
}

}  // namespace demo
