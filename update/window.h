// The framework's windows: a description says how to register and create one;
// one window procedure routes every message to the object kept in the window's
// user data; hooks see messages before the default handling. The system's
// control classes are never registered: windows of those classes are
// subclassed instead, so their messages reach the object first. Every window
// detaches the input method while it exists.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "platform/imm.h"
#include "platform/window.h"
#include "platform/wintypes.h"
#include "update/critical_section.h"

namespace trevlin {

class CChangeDisplay;

struct CWindowDesc {
    WNDCLASSEXA m_Class;
    std::string m_ClassName;  // m_Class points at it
    WORD m_MenuId = 0;        // the menu resource; 0: none
    std::string m_Title;
    DWORD m_Style = 0;
    DWORD m_ExStyle = 0;
    int m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;
    HWND m_Parent = nullptr;
    bool m_Centre = false;
    bool m_ClientSize = false;  // width and height are the client size
    bool m_TakeFocus = false;
    int m_ControlId = 0;        // the id of a system control
};

class CMessageHook {
public:
    virtual ~CMessageHook() = default;
    // Non-zero: handled.
    virtual LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

class CMessageHookList {
public:
    void Add(CMessageHook* hook);
    // Every occurrence.
    void Remove(CMessageHook* hook);
    void Clear();
    // The first non-zero result of the hooks in order; when none handles it, 0
    // unless callDefault, else the previous procedure or the default one.
    LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, WNDPROC previous, bool callDefault);

private:
    std::list<CMessageHook*> m_Hooks;
    CCriticalSection m_Lock;
};

// Detaches the window's input context for its life and gives it back after.
class CImeDetach {
public:
    explicit CImeDetach(HWND hwnd);
    ~CImeDetach();
    CImeDetach(const CImeDetach&) = delete;
    CImeDetach& operator=(const CImeDetach&) = delete;

private:
    HWND m_Window;
    HIMC m_Previous = nullptr;
};

class CWindow {
public:
    CWindow();
    virtual ~CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    virtual bool Create(const CWindowDesc& desc);
    virtual void Destroy();
    virtual bool AnimateShow(DWORD milliseconds);
    virtual bool Show();
    virtual bool AnimateHide(DWORD milliseconds);
    virtual bool Hide();
    virtual void SetStyle(DWORD style);
    virtual void SetExStyle(DWORD style);
    virtual void Move(int x, int y);
    virtual void SetClientSize(int width, int height);
    virtual void SetSize(int width, int height);
    virtual void SetTitle(const std::string& text);
    virtual std::string GetTitle();
    virtual void RestoreStyle();
    virtual void RestoreExStyle();
    virtual void RestorePosition();
    virtual void RestoreSize();
    virtual HWND GetHWnd() const { return m_Window; }
    virtual void GetClientSize(int& width, int& height);
    virtual bool IsActive();
    virtual bool IsIconic();
    virtual bool HasMenu() const { return m_Desc.m_MenuId != 0; }
    virtual void SetFocus();
    virtual CImeDetach* GetImeDetach() const { return m_ImeDetach.get(); }
    virtual void AddHook(CMessageHook* hook) { m_Hooks.Add(hook); }
    virtual void RemoveHook(CMessageHook* hook) { m_Hooks.Remove(hook); }
    virtual LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual bool SetFullScreen(int depth);
    virtual bool IsFullScreenCapable(int depth);
    virtual void SetDisplayChangerKind(int kind) { CreateDisplayChanger(kind); }
    virtual bool IsFullScreen();
    virtual int GetFullScreenDepth() const { return m_Depth; }
    virtual LRESULT OnUserMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void CreateDisplayChanger(int kind);
    virtual void ReleaseDisplayChanger();
    virtual void OnFullScreenChanged(int depth);

    const CWindowDesc& GetDesc() const { return m_Desc; }
    bool IsSubclassed() const { return m_PreviousProc != nullptr; }
    CChangeDisplay* GetDisplayChanger() const { return m_Changer.get(); }

    // The one procedure of every framework window.
    static LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

protected:
    // The outer size of the described client size with the window's style.
    void _OuterSize(int& width, int& height, bool menu);
    void _CentredPosition(int width, int height, int& x, int& y);
    bool _Create(const CWindowDesc& desc);
    void _Destroy();
    bool _ChangeMode(int depth, bool paint);

    HWND m_Window = nullptr;
    CWindowDesc m_Desc;
    std::unique_ptr<CImeDetach> m_ImeDetach;
    CMessageHookList m_Hooks;
    WNDPROC m_PreviousProc = nullptr;
    std::unique_ptr<CChangeDisplay> m_Changer;
    int m_Depth = 0;
    CCriticalSection m_Lock;
};

// Makes a description's class record point at its own strings.
void BindWindowDesc(CWindowDesc& desc);

}  // namespace trevlin
