/*
 * Registers the standard control class names with the window system. LISTBOX gets a procedure that
 * keeps its lines and selection in a shared map and paints them itself. The other classes get a
 * procedure that only stores text and ignores closing. The file also tracks focus per thread and
 * input-context changes per window. All three maps share one mutex. Painting copies a list box's
 * data under the lock and draws after releasing it, so no drawing or presenting call runs while
 * the lock is held. ForgetWindowControls empties every map at once.
 */
#include "platform/window_controls.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/encoding.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/system.h"
#include "platform/window_system.h"

namespace {

// IsSystemControlClass matches these names against a class name ignoring ASCII case.
constexpr const char* kControlClasses[] = {"BUTTON", "COMBOBOX", "EDIT", "LISTBOX", "MDICLIENT", "SCROLLBAR",
                                           "STATIC"};

// lines holds the Shift-JIS text as it was sent; selection is an index into lines, or -1 for none.
struct SListBox {
    std::vector<std::string> lines;
    int selection = -1;
};

std::mutex g_Lock;
std::map<HWND, SListBox> g_ListBoxes;
// Focus is kept per thread id, so each thread has its own focus window.
std::map<DWORD, HWND> g_Focus;
// Windows whose input context was changed; the others have their default one.
std::map<HWND, HIMC> g_Contexts;

// Equal only when both strings end together, so "EDIT" does not match "EDITX".
bool SameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

constexpr int kLineHeight = 14;

// Draws the list into the window's picture: black lines on white, the selected
// one white on blue, scrolled so that the selection (or the end) is in view.
void PaintListBox(HWND hwnd) {
    RECT client;
    if (!GetClientRect(hwnd, &client)) return;
    int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;
    std::vector<std::string> lines;
    int selection = -1;
    {
        std::lock_guard<std::mutex> lock(g_Lock);
        auto it = g_ListBoxes.find(hwnd);
        if (it == g_ListBoxes.end()) return;
        lines = it->second.lines;
        selection = it->second.selection;
    }
    // Starts as white in the X8R8G8B8 layout presented below.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFF);
    GdiPixels target;
    target.bits = reinterpret_cast<BYTE*>(pixels.data());
    target.width = width;
    target.height = height;
    target.pitch = width * 4;
    target.bpp = 32;
    if (HDC dc = CreatePixelDC(target)) {
        // Created once, on the first paint, and shared by every list box. The face name is
        // converted because the call takes Shift-JIS.
        static HFONT font = CreateFontA(-12, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 0,
                                        Utf8ToSjis("ＭＳ ゴシック").c_str());
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        // At least one line counts as visible, even in a window shorter than a line.
        int visible = std::max(1, height / kLineHeight);
        int last = selection >= 0 ? selection : static_cast<int>(lines.size()) - 1;
        int first = std::max(0, last - visible + 1);
        for (int i = first; i < static_cast<int>(lines.size()) && (i - first) * kLineHeight < height; ++i) {
            int y = (i - first) * kLineHeight;
            bool selected = i == selection;
            // The selected line's rows are filled blue before its text is drawn over them, clipped
            // to the window's height.
            if (selected)
                for (int row = y; row < std::min(height, y + kLineHeight); ++row)
                    std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(row) * width, width, 0x0000A0u);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, selected ? 0xFFFFFF : 0x000000);
            // Text sits 2 pixels in and 1 pixel down within its 14-pixel line.
            TextOutA(dc, 2, y + 1, lines[i].c_str(), static_cast<int>(lines[i].size()));
        }
        if (old) SelectObject(dc, old);
        DeleteDC(dc);
    }
    PresentToWindow(hwnd, reinterpret_cast<const BYTE*>(pixels.data()), width * 4, EPixelFormat::X8R8G8B8, width,
                    height, client);
}

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // These messages change the data under the lock and repaint only after releasing it.
    // PaintListBox takes the same non-recursive mutex itself.
    if (msg == LB_ADDSTRING || msg == LB_RESETCONTENT || msg == LB_SETCURSEL) {
        LRESULT result = 0;
        {
            std::lock_guard<std::mutex> lock(g_Lock);
            // operator[] creates the record on first use, so a list box needs no setup message.
            SListBox& box = g_ListBoxes[hwnd];
            switch (msg) {
                case LB_ADDSTRING:
                    box.lines.emplace_back(lParam ? reinterpret_cast<const char*>(lParam) : "");
                    result = static_cast<LRESULT>(box.lines.size() - 1);
                    break;
                case LB_RESETCONTENT:
                    box.lines.clear();
                    box.selection = -1;
                    break;
                default:
                    // An index past the end, including -1 passed as an unsigned WPARAM, clears the
                    // selection and returns LB_ERR.
                    if (static_cast<std::size_t>(wParam) >= box.lines.size()) {
                        box.selection = -1;
                        result = LB_ERR;
                    } else {
                        box.selection = static_cast<int>(wParam);
                        result = box.selection;
                    }
                    break;
            }
        }
        PaintListBox(hwnd);
        return result;
    }
    // WM_PAINT repaints, then goes on to the default handling below.
    if (msg == WM_PAINT) PaintListBox(hwnd);
    {
        std::lock_guard<std::mutex> lock(g_Lock);
        SListBox& box = g_ListBoxes[hwnd];
        switch (msg) {
            case LB_GETCOUNT:
                return static_cast<LRESULT>(box.lines.size());
            case LB_GETCURSEL:
                return box.selection;
            case LB_GETTEXT: {
                if (static_cast<std::size_t>(wParam) >= box.lines.size() || !lParam) return LB_ERR;
                const std::string& line = box.lines[wParam];
                std::memcpy(reinterpret_cast<char*>(lParam), line.c_str(), line.size() + 1);
                return static_cast<LRESULT>(line.size());
            }
            default:
                break;
        }
        // WM_DESTROY drops the record; the message still reaches DefWindowProcA.
        if (msg == WM_DESTROY) g_ListBoxes.erase(hwnd);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The caption is taken from lParam; a null one becomes an empty caption in SetWindowTextA.
    if (msg == WM_SETTEXT) return SetWindowTextA(hwnd, reinterpret_cast<const char*>(lParam));
    // Closing a control does not destroy it; its parent decides.
    if (msg == WM_CLOSE) return 0;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

bool IsSystemControlClass(const char* className) {
    if (!className) return false;
    for (const char* name : kControlClasses)
        if (SameName(name, className)) return true;
    return false;
}

void RegisterSystemControlClasses() {
    // Into the window system in use each time (a fresh one has no classes);
    // a class registered already stays as it is.
    for (const char* name : kControlClasses) {
        WNDCLASSEXA wc;
        wc.lpszClassName = name;
        // Only LISTBOX gets the list procedure. The table's names are all upper case, so an exact
        // compare is enough here.
        wc.lpfnWndProc = std::strcmp(name, "LISTBOX") == 0 ? ListBoxProc : ControlProc;
        wc.hbrBackground = GetStockBrush(0);  // the white stock brush
        RegisterClassExA(&wc);
    }
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

BOOL IsDialogMessageA(HWND, MSG*) { return FALSE; }

HWND SetFocus(HWND hwnd) {
    // Null is allowed and clears the focus. An unknown window is refused and leaves the focus
    // unchanged.
    if (hwnd && !IsWindow(hwnd)) return nullptr;
    std::lock_guard<std::mutex> lock(g_Lock);
    HWND& focus = g_Focus[GetCurrentThreadId()];
    HWND previous = focus;
    focus = hwnd;
    return previous;
}

HWND GetFocus() {
    std::lock_guard<std::mutex> lock(g_Lock);
    auto it = g_Focus.find(GetCurrentThreadId());
    // A focus window that has since been destroyed reads as null, though its entry stays in the
    // map.
    return it != g_Focus.end() && IsWindow(it->second) ? it->second : nullptr;
}

BOOL UpdateWindow(HWND hwnd) { return IsWindow(hwnd); }

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) { return IsWindow(hwnd); }

BOOL AnimateWindow(HWND hwnd, DWORD, DWORD flags) {
    if (!IsWindow(hwnd)) return FALSE;
    ShowWindow(hwnd, (flags & AW_HIDE) ? SW_HIDE : SW_SHOW);
    if (flags & AW_ACTIVATE) SetActiveWindow(hwnd);
    return TRUE;
}

// Presents a client-sized picture of one X8R8G8B8 colour. Returns FALSE for an unknown window or
// an empty client area.
BOOL FillWindow(HWND hwnd, std::uint32_t colour) {
    RECT client;
    if (!GetClientRect(hwnd, &client)) return FALSE;
    int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return FALSE;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour);
    return PresentToWindow(hwnd, reinterpret_cast<const BYTE*>(pixels.data()), width * 4, EPixelFormat::X8R8G8B8,
                           width, height, client);
}

HIMC ImmAssociateContext(HWND hwnd, HIMC context) {
    if (!IsWindow(hwnd)) return nullptr;
    std::lock_guard<std::mutex> lock(g_Lock);
    auto it = g_Contexts.find(hwnd);
    // The previous context is the stored association, else the window's own one from
    // ImmGetContext.
    HIMC own = ImmGetContext(hwnd);
    HIMC previous = it != g_Contexts.end() ? it->second : own;
    // Only changed associations are kept, so a window given back its own
    // context leaves nothing behind.
    if (context == own)
        g_Contexts.erase(hwnd);
    else
        g_Contexts[hwnd] = context;
    return previous;
}

std::vector<std::string> GetListBoxLines(HWND hwnd, int* selection) {
    std::lock_guard<std::mutex> lock(g_Lock);
    auto it = g_ListBoxes.find(hwnd);
    // An unknown window gives no lines and selection -1.
    if (selection) *selection = it != g_ListBoxes.end() ? it->second.selection : -1;
    return it != g_ListBoxes.end() ? it->second.lines : std::vector<std::string>{};
}

// Clears list-box data, focus and input-context associations for every thread and window together.
void ForgetWindowControls() {
    std::lock_guard<std::mutex> lock(g_Lock);
    g_ListBoxes.clear();
    g_Focus.clear();
    g_Contexts.clear();
}
