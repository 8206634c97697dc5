/*
 * Registers the main window's menu, with its labels converted by Utf8ToSjis, and an icon whose
 * pixels are computed at start-up rather than read from a file.
 */
#include "game/resources.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/encoding.h"
#include "platform/window.h"

namespace {

struct MenuEntry {
    UINT id;
    const char* text;  // UTF-8
};
constexpr MenuEntry kMainMenu[] = {
    {IDM_EXIT, "終了(&X)"},
    {IDM_SYSTEM_SETTINGS, "システム設定(&S)"},
};

// A 32x32 icon: a rose disc with a white ring, drawn here rather than stored.
std::vector<std::uint32_t> DrawIcon(int size) {
    // Pixels start at 0, so points outside the disc stay empty.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size * size), 0);
    // For size 32 the centre is 15.5, so the shapes are symmetric on pixel centres.
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double dx = x - c, dy = y - c, d2 = dx * dx + dy * dy;
            double r = size / 2.0;
            std::uint32_t p = 0;
            // Later tests overwrite earlier ones. The ring lies between 0.40 and 0.62 of the
            // radius, and the stroke follows the lower-right diagonal where dx and dy differ by
            // under 2.5.
            if (d2 <= r * r) p = 0xFFD04A7Au;
            if (d2 <= (r * 0.62) * (r * 0.62) && d2 >= (r * 0.40) * (r * 0.40)) p = 0xFFFFFFFFu;
            if (dx > r * 0.2 && dy > r * 0.2 && dx < r * 0.62 && dy < r * 0.62 && std::fabs(dx - dy) < 2.5)
                p = 0xFFFFFFFFu;
            pixels[static_cast<std::size_t>(y * size + x)] = p;
        }
    return pixels;
}

}  // namespace

void RegisterGameResources() {
    std::vector<MENUITEMDESC> items;
    // The converted strings are stored in each item.
    for (const auto& e : kMainMenu) items.push_back(MENUITEMDESC{e.id, Utf8ToSjis(e.text)});
    RegisterMenuResource(IDR_MAIN_MENU, items);
    RegisterIconResource(IDI_MAIN_ICON, 32, 32, DrawIcon(32));
}
