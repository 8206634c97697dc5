// The headless window system: windows without a display. The host's events are
// scripted by the test (they become messages at once, as the desktop's would on
// the next pump); the window state, the presented pictures and the display the
// device offers are set and read here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window_system.h"

class CHeadlessWindowSystem : public CWindowSystem {
public:
    struct State {
        std::string caption;  // Shift-JIS
        bool visible = false;
        bool iconic = false;
        bool fullScreen = false;
        bool active = false;
        HMENU menu = nullptr;
        RECT rect;
    };

    CHeadlessWindowSystem();

    int GetScreenWidth() override { return m_ScreenWidth; }
    int GetScreenHeight() override { return m_ScreenHeight; }
    int GetMenuBarHeight() override { return kMenuBarHeight; }
    bool AreButtonsSwapped() override { return m_Swapped; }
    std::vector<int> GetOfferedDepths() override { return m_Depths; }
    int GetDesktopDepth() override { return m_DesktopDepth; }
    bool IsSixteenBit555() override { return m_Is555; }
    std::size_t GetVideoMemory() override { return m_VideoMemory; }

    static constexpr int kMenuBarHeight = 20;

    // The display: screen size (default 1024x768), desktop depth (32), depths
    // offered for full screen ({16, 24, 32}), 16-bit layout (5-6-5), button swap,
    // video memory (none).
    void SetScreenSize(int width, int height);
    void SetDesktopDepth(int depth) { m_DesktopDepth = depth; }
    void SetOfferedDepths(std::vector<int> depths) { m_Depths = std::move(depths); }
    void SetSixteenBit555(bool is555) { m_Is555 = is555; }
    void SetButtonsSwapped(bool swapped) { m_Swapped = swapped; }
    void SetVideoMemory(std::size_t bytes) { m_VideoMemory = bytes; }
    // Top-level windows cannot be created while set (as on a host without a display).
    void FailWindowCreation(bool fail) { m_FailCreation = fail; }

    // Scripted host events for a window (null: the first top-level window).
    // Points are logical client coordinates; outside the client area is allowed.
    void KeyDown(int vk, char32_t character = 0, bool alt = false, HWND hwnd = nullptr);
    void KeyUp(int vk, bool alt = false, HWND hwnd = nullptr);
    void MoveMouse(int x, int y, HWND hwnd = nullptr);
    // button: 1 left, 2 middle, 3 right, 8 and 9 the extra buttons; at the pointer.
    void ButtonDown(int button, HWND hwnd = nullptr);
    void ButtonUp(int button, HWND hwnd = nullptr);
    void Click(int button, HWND hwnd = nullptr);
    void Wheel(int notches, HWND hwnd = nullptr);
    // The pointer leaves the client area for the frame or menu bar.
    void LeaveClient(HWND hwnd = nullptr);
    void Focus(bool focused, HWND hwnd = nullptr);
    void Iconify(bool iconified, HWND hwnd = nullptr);
    void Maximize(HWND hwnd = nullptr);
    void CloseButton(HWND hwnd = nullptr);
    // Chooses a menu command in the window showing the menu: the main window, or
    // its menu-bar window while that is shown.
    void ChooseMenu(UINT id, HWND hwnd = nullptr);

    HWND GetMainWindow();
    HWND GetMenuBarWindow(HWND owner = nullptr);
    State GetState(HWND hwnd = nullptr);
    // The picture as the host shows it: the client picture, or in full screen
    // the screen with the picture scaled and centred. 0x00RRGGBB, top row first.
    bool GetHostPicture(std::vector<std::uint32_t>& pixels, int& width, int& height, HWND hwnd = nullptr);
    bool SaveHostPictureBmp(const std::string& hostPath, HWND hwnd = nullptr);
    int GetPresentCount(HWND hwnd = nullptr);
    // The host cursor is visible (the display counter is 0 or more).
    bool IsCursorVisible() { return GetCursorCount() >= 0; }

protected:
    bool _HostCreate(Window& w) override;
    void _HostDestroy(Window&) override {}
    void _HostSetCaption(Window&) override {}
    void _HostShow(Window& w, int command) override;
    void _HostMove(Window&) override {}
    void _HostSetMenu(Window&) override {}
    void _HostMenuChanged(HMENU) override {}
    void _HostActivate(Window& w) override;
    void _HostSetFullScreen(Window&) override {}
    void _HostCursorVisible(bool) override {}
    bool _HostPointer(Window& w, POINT& point) override;
    POINT _HostClientOrigin(Window& w) override;
    void _HostInvalidate(Window& w, const RECT& rect) override;
    void _HostPump() override {}
    void _HostUnmaximize(Window&) override {}

private:
    struct Host {
        POINT pointer{-1, -1};
        int presents = 0;
    };
    Host* _Host(Window& w) { return static_cast<Host*>(w.host.get()); }
    HWND _Target(HWND hwnd);
    POINT _Pointer(HWND hwnd);

    int m_ScreenWidth = 1024;
    int m_ScreenHeight = 768;
    int m_DesktopDepth = 32;
    std::vector<int> m_Depths{16, 24, 32};
    bool m_Is555 = false;
    bool m_Swapped = false;
    std::size_t m_VideoMemory = 0;
    bool m_FailCreation = false;
};

// The installed window system when the backend is headless, else null.
CHeadlessWindowSystem* GetHeadlessWindowSystem();
