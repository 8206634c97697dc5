/*
 * Plays the host side of the window system without a display. Test calls for keys, mouse, focus,
 * menus and the close button become the same OnHost notifications a host would send, aimed at the
 * given window or the main one. Each window's Host keeps the last pointer position and counts
 * invalidations as presents. A window's picture can be read back, scaled to the screen size when
 * the window is full screen, and saved as a 24-bit BMP.
 */
#include "platform/headless/headless_window_system.h"

#include <cstdio>
#include <memory>

#include "platform/backend.h"

CHeadlessWindowSystem::CHeadlessWindowSystem() = default;

std::unique_ptr<CWindowSystem> CreateHeadlessWindowSystem() { return std::make_unique<CHeadlessWindowSystem>(); }

CHeadlessWindowSystem* GetHeadlessWindowSystem() {
    if (!GetBackend().IsHeadless()) return nullptr;
    return static_cast<CHeadlessWindowSystem*>(&GetWindowSystem());
}

void CHeadlessWindowSystem::SetScreenSize(int width, int height) {
    // A zero or negative size is ignored, and the previous screen size stays.
    if (width > 0 && height > 0) {
        m_ScreenWidth = width;
        m_ScreenHeight = height;
    }
}

bool CHeadlessWindowSystem::_HostCreate(Window& w) {
    // Scripted creation failure applies only to windows that are not menu-bar overlays.
    if (m_FailCreation && !w.menuBarWindow) return false;
    // Every created window gets a fresh Host, which _Host later reads back for the pointer and the
    // present count.
    w.host = std::make_shared<Host>();
    return true;
}

void CHeadlessWindowSystem::_HostShow(Window& w, int command) {
    if (w.menuBarWindow) return;
    // The host answers a minimise or restore request with its state change.
    if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) OnHostIconified(w.handle, true);
    // Other show commands leave the iconic state as it is.
    if (command == SW_RESTORE || command == SW_SHOWNORMAL) OnHostIconified(w.handle, false);
}

void CHeadlessWindowSystem::_HostActivate(Window& w) {
    // A menu-bar overlay lives inside its owner and takes no focus of its own.
    if (w.menuBarWindow) return;
    HWND previous = GetActive();
    // Activating the window that is already active sends nothing. Otherwise the old window loses
    // focus before the new one gains it.
    if (previous == w.handle) return;
    if (previous) OnHostFocus(previous, false);
    OnHostFocus(w.handle, true);
}

bool CHeadlessWindowSystem::_HostPointer(Window& w, POINT& point) {
    point = _Host(w)->pointer;
    return true;
}

POINT CHeadlessWindowSystem::_HostClientOrigin(Window& w) {
    // For a window with its own menu bar, the client area starts kMenuBarHeight below the window's
    // top: a window at (100,50) with a height of 20 has its client origin at (100,70).
    if (w.fullScreen) return POINT{0, 0};
    return POINT{w.rect.left, w.rect.top + ((w.menu && !w.menuBarWindow) ? kMenuBarHeight : 0)};
}

// Each invalidation counts as one present; the rectangle itself is not kept.
void CHeadlessWindowSystem::_HostInvalidate(Window& w, const RECT&) { ++_Host(w)->presents; }

HWND CHeadlessWindowSystem::_Target(HWND hwnd) { return hwnd ? hwnd : GetMainWindow(); }

HWND CHeadlessWindowSystem::GetMainWindow() {
    HWND found = nullptr;
    // The first non-overlay window that _ForEachWindow visits counts as the main window; the
    // result is null when there is none.
    _ForEachWindow([&](Window& w) {
        if (!found && !w.menuBarWindow) found = w.handle;
    });
    return found;
}

HWND CHeadlessWindowSystem::GetMenuBarWindow(HWND owner) {
    owner = _Target(owner);
    HWND found = nullptr;
    _ForEachWindow([&](Window& w) {
        if (!found && w.menuBarWindow && w.owner == owner) found = w.handle;
    });
    return found;
}

POINT CHeadlessWindowSystem::_Pointer(HWND hwnd) {
    // (-1,-1) is returned for an unknown handle, and it is also the position LeaveClient stores.
    POINT p{-1, -1};
    With(hwnd, [&](Window& w) { p = _Host(w)->pointer; });
    return p;
}

void CHeadlessWindowSystem::KeyDown(int vk, char32_t character, bool alt, HWND hwnd) {
    OnHostKey(_Target(hwnd), vk, true, character, alt);
}

void CHeadlessWindowSystem::KeyUp(int vk, bool alt, HWND hwnd) { OnHostKey(_Target(hwnd), vk, false, 0, alt); }

void CHeadlessWindowSystem::MoveMouse(int x, int y, HWND hwnd) {
    hwnd = _Target(hwnd);
    // The pointer is stored before the motion is sent, so later button and wheel events, which
    // read it through _Pointer, use this position.
    With(hwnd, [&](Window& w) { _Host(w)->pointer = POINT{x, y}; });
    OnHostMotion(hwnd, POINT{x, y});
}

void CHeadlessWindowSystem::ButtonDown(int button, HWND hwnd) {
    hwnd = _Target(hwnd);
    OnHostButton(hwnd, button, true, _Pointer(hwnd));
}

void CHeadlessWindowSystem::ButtonUp(int button, HWND hwnd) {
    hwnd = _Target(hwnd);
    OnHostButton(hwnd, button, false, _Pointer(hwnd));
}

void CHeadlessWindowSystem::Click(int button, HWND hwnd) {
    ButtonDown(button, hwnd);
    ButtonUp(button, hwnd);
}

void CHeadlessWindowSystem::Wheel(int notches, HWND hwnd) {
    hwnd = _Target(hwnd);
    OnHostWheel(hwnd, notches, _Pointer(hwnd));
}

void CHeadlessWindowSystem::LeaveClient(HWND hwnd) {
    hwnd = _Target(hwnd);
    With(hwnd, [&](Window& w) { _Host(w)->pointer = POINT{-1, -1}; });
    OnHostLeave(hwnd);
}

void CHeadlessWindowSystem::Focus(bool focused, HWND hwnd) { OnHostFocus(_Target(hwnd), focused); }

void CHeadlessWindowSystem::Iconify(bool iconified, HWND hwnd) { OnHostIconified(_Target(hwnd), iconified); }

void CHeadlessWindowSystem::Maximize(HWND hwnd) { OnHostMaximized(_Target(hwnd)); }

void CHeadlessWindowSystem::CloseButton(HWND hwnd) { OnHostClose(_Target(hwnd)); }

void CHeadlessWindowSystem::ChooseMenu(UINT id, HWND hwnd) {
    hwnd = _Target(hwnd);
    HWND bar = GetMenuBarWindow(hwnd);
    // The command goes to the owner's menu-bar overlay only when that overlay is visible and has a
    // menu; otherwise it goes to the window itself.
    if (bar) {
        bool shown = false;
        With(bar, [&](Window& w) { shown = w.visible && w.menu; });
        if (shown) hwnd = bar;
    }
    OnHostMenuCommand(hwnd, id);
}

CHeadlessWindowSystem::State CHeadlessWindowSystem::GetState(HWND hwnd) {
    State s;
    // For an unknown handle, the default-constructed State is returned.
    With(_Target(hwnd), [&](Window& w) {
        s.caption = w.caption;
        s.visible = w.visible;
        s.iconic = w.iconic;
        s.fullScreen = w.fullScreen;
        s.active = w.active;
        s.menu = w.menu;
        s.rect = w.rect;
    });
    return s;
}

int CHeadlessWindowSystem::GetPresentCount(HWND hwnd) {
    int n = 0;
    With(_Target(hwnd), [&](Window& w) { n = _Host(w)->presents; });
    return n;
}

bool CHeadlessWindowSystem::GetHostPicture(std::vector<std::uint32_t>& pixels, int& width, int& height, HWND hwnd) {
    bool ok = false;
    With(_Target(hwnd), [&](Window& w) {
        // An empty picture means nothing has been drawn yet, and false is returned.
        if (w.picture.empty()) return;
        if (!w.fullScreen) {
            pixels = w.picture;
            width = w.pictureWidth;
            height = w.pictureHeight;
        } else {
            width = m_ScreenWidth;
            height = m_ScreenHeight;
            pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
            ScalePicture(w.picture.data(), w.pictureWidth, w.pictureHeight, pixels.data(), width, height);
        }
        ok = true;
    });
    return ok;
}

bool CHeadlessWindowSystem::SaveHostPictureBmp(const std::string& hostPath, HWND hwnd) {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!GetHostPicture(pixels, width, height, hwnd)) return false;
    std::FILE* f = std::fopen(hostPath.c_str(), "wb");
    if (!f) return false;
    // Each BMP row holds three bytes per pixel, padded up to a multiple of four: a width of 5
    // gives 15 bytes, padded to 16.
    const std::uint32_t row = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    // 54 is the 14-byte file header plus the 40-byte info header, so a 5 by 2 picture takes 54 +
    // 16 * 2 = 86 bytes.
    const std::uint32_t size = 54 + row * static_cast<std::uint32_t>(height);
    unsigned char header[54] = {'B', 'M'};
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put32(2, size);
    // Offset 10 holds the pixel start, 14 the info-header size, 18 and 22 the width and height, 26
    // the plane count and 28 the bits per pixel. Compression and the remaining fields stay zero.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    header[26] = 1;
    header[28] = 24;
    bool ok = std::fwrite(header, 1, 54, f) == 54;
    std::vector<unsigned char> line(row, 0);
    // A positive height makes the BMP bottom-up, so rows are written from the last to the first,
    // and a failed write stops the loop.
    for (int y = height - 1; y >= 0 && ok; --y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            // The three low bytes of each pixel are written lowest first, matching BMP's blue,
            // green, red order; the top byte is dropped.
            line[3 * x] = static_cast<unsigned char>(p);
            line[3 * x + 1] = static_cast<unsigned char>(p >> 8);
            line[3 * x + 2] = static_cast<unsigned char>(p >> 16);
        }
        ok = std::fwrite(line.data(), 1, row, f) == row;
    }
    // The file is always closed, and a failed close counts as failure just as a failed write does.
    return std::fclose(f) == 0 && ok;
}
