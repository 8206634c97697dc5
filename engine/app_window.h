// The application's top-level window: its class description (which the program
// adjusts before creation), the window and, when the class names a menu, the
// separate menu-bar window that stands in for the menu while the main window
// shows none (full screen). One window procedure serves both; messages go to
// the window's own hook, then to the ordered handler list, then to the default
// handling below.
#pragma once

#include "engine/handler_list.h"
#include "platform/window.h"
#include "platform/wintypes.h"

// What a program may set before its window is created: the class record, the
// caption (Shift-JIS) and the window style.
struct CWindowDesc {
    WNDCLASSEXA wc;
    char caption[256] = {};
    DWORD style = 0;
    DWORD exStyle = 0;
};

class CWindowBase {
public:
    virtual ~CWindowBase() = default;
    virtual void SetupWindowClass(CWindowDesc* desc) = 0;
    virtual bool Create() = 0;
    virtual void OnCreated() = 0;
    virtual void SetFrame(DWORD style, bool centre, int x, int y, bool withMenu) = 0;
    virtual void AdjustSize() = 0;
    virtual bool IsActive() = 0;
    virtual bool IsMinimized() = 0;
    virtual void Activate() = 0;
    virtual void Minimize() = 0;
    virtual void GetClientRect(RECT* rect) = 0;
    virtual bool HasMenu() = 0;
    virtual HMENU GetMenu() = 0;
    virtual HWND GetMenuWindow() = 0;
    virtual int GetMenuHeight() = 0;
    virtual void EnableMenuCommand(UINT id, bool enable) = 0;
    virtual void ShowMenuWindow() = 0;
    virtual void HideMenuWindow() = 0;
    virtual void GetMenuWindowSize(RECT* rect) = 0;
    virtual LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

class CAppWindow : public CWindowBase {
public:
    static constexpr const char* kClassName = "DizoDAV_Application";
    static constexpr DWORD kDefaultStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

    CAppWindow();
    ~CAppWindow() override;
    CAppWindow(const CAppWindow&) = delete;
    CAppWindow& operator=(const CAppWindow&) = delete;

    void SetupWindowClass(CWindowDesc*) override {}
    // Registers the class when needed and creates the 640x480 window (plus the
    // menu bar when the class names a menu). False when either fails.
    bool Create() override;
    void OnCreated() override {}
    void SetFrame(DWORD style, bool centre, int x, int y, bool withMenu) override;
    void AdjustSize() override {}
    bool IsActive() override { return m_Active; }
    bool IsMinimized() override { return m_Minimized; }
    void Activate() override;
    void Minimize() override;
    void GetClientRect(RECT* rect) override;
    bool HasMenu() override { return m_Menu != nullptr; }
    HMENU GetMenu() override { return m_Menu; }
    HWND GetMenuWindow() override { return m_MenuWindow; }
    int GetMenuHeight() override { return m_MenuHeight; }
    void EnableMenuCommand(UINT id, bool enable) override;
    void ShowMenuWindow() override;
    void HideMenuWindow() override;
    void GetMenuWindowSize(RECT* rect) override;
    LRESULT OnWindowMessage(UINT, WPARAM, LPARAM) override { return 0; }

    CWindowDesc* GetDesc() { return &m_Desc; }
    HWND GetHWnd() const { return m_Hwnd; }
    CHandlerList* GetHandlerList() { return &m_Handlers; }
    bool IsMenuWindowShown() const { return m_MenuShown; }

    static LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    HWND _CreateMenuWindow(HMENU menu);
    LRESULT _DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT _Dispatch(HWND target, UINT msg, WPARAM wParam, LPARAM lParam, bool& consumed);

    CWindowDesc m_Desc;
    int m_X = 0;
    int m_Y = 0;
    int m_Width = 0;
    int m_Height = 0;
    HWND m_Parent = nullptr;
    HWND m_Hwnd = nullptr;
    CHandlerList m_Handlers;
    bool m_MenuShown = false;
    HWND m_MenuWindow = nullptr;
    RECT m_MenuWindowRect;
    bool m_Active = true;
    bool m_Minimized = false;
    RECT m_ClientRect;
    int m_MenuHeight = 0;
    HMENU m_Menu = nullptr;
};
