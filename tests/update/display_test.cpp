// The framework's DirectDraw objects and display changers on the headless
// display: offered depths and video memory are set by the test, mode-change
// pauses are measured on the stepped clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/direct_draw.h"
#include "platform/display_settings.h"
#include "platform/encoding.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/headless_window_system.h"
#include "platform/system.h"
#include "platform/window.h"
#include "update/app_manager.h"
#include "update/change_display.h"
#include "update/debug_print.h"
#include "update/direct_draw.h"
#include "update/direct_draw_surface.h"
#include "update/system_utility.h"

using namespace trevlin;

namespace {

std::vector<std::string> g_Lines;
void Collect(const char* line) { g_Lines.emplace_back(line); }

// Looks for the Shift-JIS form of the text in any collected diagnostic line.
bool Printed(const std::string& part) {
    for (const std::string& l : g_Lines)
        if (l.find(Utf8ToSjis(part)) != std::string::npos) return true;
    return false;
}

LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

// An application whose window is the test's own (its thread never runs).
struct CWindowApp : CAppBase {
    explicit CWindowApp(HWND window) : m_Hwnd(window) {}
    HWND GetHWnd() const override { return m_Hwnd; }
    HWND m_Hwnd;
};

// A plain window, the display reset, and the diagnostics collected.
class DisplayFixture : public testing::Test {
protected:
    // Each test starts on a reset display offering depths 16, 24 and 32 with no video memory, a
    // fresh plain window and an empty line list.
    void SetUp() override {
        ResetDisplay();
        GetHeadlessWindowSystem()->SetOfferedDepths({16, 24, 32});
        GetHeadlessWindowSystem()->SetVideoMemory(0);
        WNDCLASSEXA wc;
        wc.lpfnWndProc = Plain;
        wc.lpszClassName = "DisplayTest";
        RegisterClassExA(&wc);
        m_Window = CreateWindowExA(0, "DisplayTest", "display", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_Window, nullptr);
        g_Lines.clear();
        SetDebugPrintSink(Collect);
    }
    // Order matters: the sink goes first, the window's device is removed before the window is
    // destroyed, then display settings and the display are reset.
    void TearDown() override {
        SetDebugPrintSink(nullptr);
        CDirectDrawManager::Instance().Remove(m_Window);
        DestroyWindow(m_Window);
        ChangeDisplaySettingsA(nullptr, 0);
        ResetDisplay();
    }
    HWND m_Window = nullptr;
};

}  // namespace

TEST_F(DisplayFixture, OneDirectDrawPerWindow) {
    auto& manager = CDirectDrawManager::Instance();
    ASSERT_TRUE(manager.Initialize(m_Window));
    CDirectDraw* first = manager.Find(m_Window);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->GetClipperInterface(), nullptr);
    // A second Initialize for the same window fails with a diagnostic and keeps the first device.
    EXPECT_FALSE(manager.Initialize(m_Window));
    EXPECT_TRUE(Printed("複数作成されようとしました"));
    EXPECT_EQ(manager.Find(m_Window), first);
    manager.Remove(m_Window);
    EXPECT_EQ(manager.Find(m_Window), nullptr);
}

TEST_F(DisplayFixture, SurfacesFallBackToSystemMemoryAndLockOnce) {
    CDirectDraw draw(m_Window);
    ASSERT_NE(draw.GetInterface(), nullptr);
    CDirectDrawSurface surface(&draw);
    // No video memory: the request is retried in system memory, which is never lost.
    ASSERT_TRUE(surface.CreateSurface(64, 32, kSurfaceRgb565, false));
    EXPECT_TRUE(surface.IsSystemMemory());
    LoseAllDisplaySurfaces();
    EXPECT_FALSE(surface.IsLost());

    // The display is 32 bits deep: the surface reports what it got.
    EXPECT_EQ(surface.GetBitsPerPixel(), 32);
    EXPECT_EQ(surface.GetKind(), kSurfaceXrgb8888);

    // Bits exist only while locked; a second Lock and a GetDC both fail while locked, and Unlock
    // sets the pitch back to 0.
    EXPECT_EQ(surface.GetBits(), nullptr);
    ASSERT_TRUE(surface.Lock());
    EXPECT_NE(surface.GetBits(), nullptr);
    EXPECT_GE(surface.GetPitch(), 64 * 4);
    EXPECT_FALSE(surface.Lock());
    EXPECT_TRUE(Printed("Lock中に再度lockしようとしました"));
    EXPECT_EQ(surface.GetDC(), nullptr);
    EXPECT_TRUE(Printed("Lock中にデバイスコンテキストを取得できません"));
    EXPECT_TRUE(surface.Unlock());
    EXPECT_EQ(surface.GetPitch(), 0);

    HDC dc = surface.GetDC();
    ASSERT_NE(dc, nullptr);
    // The DC is returned again while held, and Lock is refused until ReleaseDC.
    EXPECT_EQ(surface.GetDC(), dc);
    EXPECT_FALSE(surface.Lock());
    EXPECT_TRUE(Printed("デバイスコンテキスト取得中にLockはできません"));
    EXPECT_TRUE(surface.ReleaseDC());
    EXPECT_TRUE(surface.Lock());
}

TEST_F(DisplayFixture, VideoMemorySurfacesAreLostAndRestoredTogether) {
    // One MiB of video memory puts both surfaces in video memory, so both are lost together and
    // RestoreAll brings back each surface of that device.
    GetHeadlessWindowSystem()->SetVideoMemory(1 << 20);
    CDirectDraw draw(m_Window);
    CDirectDrawSurface a(&draw), b(&draw);
    ASSERT_TRUE(a.CreateSurface(16, 16, kSurfaceXrgb8888, false));
    ASSERT_TRUE(b.CreateSurface(16, 16, kSurfaceXrgb8888, false));
    EXPECT_FALSE(a.IsSystemMemory());
    LoseAllDisplaySurfaces();
    EXPECT_TRUE(a.IsLost());
    EXPECT_TRUE(b.IsLost());
    CSurfaceRegistry::Instance().RestoreAll(&draw);
    EXPECT_FALSE(a.IsLost());
    EXPECT_FALSE(b.IsLost());
    CSurfaceRegistry::Instance().ReleaseAll(&draw);
    EXPECT_FALSE(a.IsValid());
    EXPECT_FALSE(b.IsValid());
    // Released surfaces stay registered while their objects exist.
    EXPECT_EQ(CSurfaceRegistry::Instance().GetCount(&draw), 2u);
}

namespace {
// A surface whose restore makes another surface of the same device.
class CBreedingSurface : public CDirectDrawSurface {
public:
    using CDirectDrawSurface::CDirectDrawSurface;
    // The first Restore makes a child surface of the same device, which registers during the
    // registry's walk.
    bool Restore() override {
        ++restores;
        if (!child) child = new CBreedingSurface(GetOwner());
        return true;
    }
    int restores = 0;
    CBreedingSurface* child = nullptr;
};
}  // namespace

TEST_F(DisplayFixture, ASurfaceMadeDuringAWalkJoinsAfterIt) {
    CDirectDraw draw(m_Window);
    auto& registry = CSurfaceRegistry::Instance();
    CBreedingSurface parent(&draw);
    registry.RestoreAll(&draw);
    ASSERT_NE(parent.child, nullptr);
    // The child joined during the walk, so it was counted but not restored in it.
    EXPECT_EQ(parent.child->restores, 0);
    EXPECT_EQ(registry.GetCount(&draw), 2u);
    registry.RestoreAll(&draw);
    // The second walk restores the child, which makes a grandchild; deleting both leaves a count
    // of 1.
    EXPECT_EQ(parent.child->restores, 1);
    delete parent.child->child;
    delete parent.child;
    EXPECT_EQ(registry.GetCount(&draw), 1u);
}

TEST_F(DisplayFixture, Win32ChangerPausesResetsAndAsks16For15) {
    CHeadlessBackend* clock = GetHeadlessBackend();
    CChangeDisplayWin32API changer;
    EXPECT_EQ(changer.GetKind(), 1);

    // A 15-bit query is sent as 16 bits with CDS_TEST; 8 fails because it is not offered, and 0 is
    // accepted.
    EXPECT_TRUE(changer.IsModeSupported(640, 480, 15));
    DisplaySettingsRequest asked = GetLastDisplaySettingsRequest();
    EXPECT_EQ(asked.mode.dmBitsPerPel, 16u);
    EXPECT_EQ(asked.flags, CDS_TEST);
    EXPECT_FALSE(changer.IsModeSupported(640, 480, 8));
    EXPECT_TRUE(changer.IsModeSupported(640, 480, 0));

    DWORD before = timeGetTime();
    ASSERT_TRUE(changer.ChangeDisplay(640, 480, 16));
    // The change pauses at least 300 ms on the stepped clock and is applied with CDS_FULLSCREEN.
    EXPECT_GE(timeGetTime() - before, 300u);
    EXPECT_TRUE(changer.IsChanged());
    EXPECT_EQ(GetDisplaySettingsDepth(), 16);
    EXPECT_EQ(GetLastDisplaySettingsRequest().flags, CDS_FULLSCREEN);

    int calls = GetLastDisplaySettingsRequest().calls;
    ASSERT_TRUE(changer.ChangeDisplay(640, 480, 0));  // bits 0: Reset
    EXPECT_FALSE(changer.IsChanged());
    EXPECT_EQ(GetDisplaySettingsDepth(), 0);
    // Bits 0 resets: exactly one more settings call, flagged as a reset, and the depth returns to
    // 0.
    EXPECT_EQ(GetLastDisplaySettingsRequest().calls, calls + 1);
    EXPECT_TRUE(GetLastDisplaySettingsRequest().reset);

    // An unoffered depth fails but counts as changed until reset.
    EXPECT_FALSE(changer.ChangeDisplay(640, 480, 8));
    EXPECT_TRUE(changer.IsChanged());
    (void)clock;
}

TEST_F(DisplayFixture, DirectDrawChangerUsesTheWindowsDeviceAndFallsBack) {
    {
        // This thread has no application window, so the changer cannot use DirectDraw and reports
        // the GetHWnd failure.
        CChangeDisplayDDraw noWindow;  // this thread has no application window
        EXPECT_FALSE(noWindow.UsesDirectDraw());
        EXPECT_TRUE(Printed("CAppManager::GetHWnd()に失敗"));
    }
    CWindowApp app(m_Window);
    CAppManager::Instance().SetApp(&app);
    {
        // With a window but no device, the changer falls back again with its own diagnostic.
        CChangeDisplayDDraw noDevice;
        EXPECT_FALSE(noDevice.UsesDirectDraw());
        EXPECT_TRUE(Printed("DirectDrawインターフェースを取得できません"));
    }
    ASSERT_TRUE(CDirectDrawManager::Instance().Initialize(m_Window));
    {
        CChangeDisplayDDraw changer;
        ASSERT_TRUE(changer.UsesDirectDraw());
        EXPECT_EQ(changer.GetKind(), 2);
        DWORD before = timeGetTime();
        // With a device the change pauses at least 300 ms, sets the depth and makes the window
        // full screen and the device exclusive; Reset undoes both.
        ASSERT_TRUE(changer.ChangeDisplay(640, 480, 24));
        EXPECT_GE(timeGetTime() - before, 300u);
        EXPECT_EQ(GetScreenBitsPerPixel(), 24);
        EXPECT_TRUE(IsWindowFullScreen(m_Window));
        EXPECT_TRUE(CDirectDrawManager::Instance().Find(m_Window)->IsExclusive());
        ASSERT_TRUE(changer.Reset());
        EXPECT_FALSE(IsWindowFullScreen(m_Window));
        EXPECT_FALSE(CDirectDrawManager::Instance().Find(m_Window)->IsExclusive());

        ASSERT_TRUE(changer.ChangeDisplay(640, 480, 32));
        // The device goes away: the changer refuses without touching the display.
        CDirectDrawManager::Instance().Remove(m_Window);
        // With the device removed, Reset and ChangeDisplay fail and IsChanged stays true.
        EXPECT_FALSE(changer.Reset());
        EXPECT_FALSE(changer.ChangeDisplay(640, 480, 16));
        EXPECT_TRUE(changer.IsChanged());
    }
    // The manager is a singleton, so the local app is removed before it goes out of scope.
    CAppManager::Instance().RemoveApp(&app);
}

TEST_F(DisplayFixture, VideoMemoryIsAskedOfTheApplicationsDevice) {
    constexpr DWORD kOffered = 1u << 20;
    GetHeadlessWindowSystem()->SetVideoMemory(kOffered);
    DWORD total = 1, available = 1;
    // No application window and no device: one is made for the call and released.
    ASSERT_TRUE(GetAvailableVideoMemory(total, available));
    EXPECT_EQ(total, kOffered);
    EXPECT_EQ(available, kOffered);
    // The temporary device made for the call is released, leaving none registered.
    EXPECT_EQ(CDirectDrawManager::Instance().GetCount(), 0u);

    CWindowApp app(m_Window);
    CAppManager::Instance().SetApp(&app);
    ASSERT_TRUE(CDirectDrawManager::Instance().Initialize(m_Window));
    CDirectDraw* device = CDirectDrawManager::Instance().Find(m_Window);
    {
        // The window's own device is asked, and kept: its video surface is counted.
        CDirectDrawSurface surface(device);
        ASSERT_TRUE(surface.CreateSurface(64, 64, kSurfaceXrgb8888, false));
        ASSERT_FALSE(surface.IsSystemMemory());
        ASSERT_TRUE(GetAvailableVideoMemory(total, available));
        EXPECT_EQ(total, kOffered);
        // The 64 by 64 surface at 4 bytes takes 16384 bytes: 1048576 - 16384 = 1032192 available.
        EXPECT_EQ(available, kOffered - 64 * 64 * 4);
        EXPECT_EQ(CDirectDrawManager::Instance().Find(m_Window), device);
    }
    // The desktop offers none.
    GetHeadlessWindowSystem()->SetVideoMemory(0);
    ASSERT_TRUE(GetAvailableVideoMemory(total, available));
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(available, 0u);
    CAppManager::Instance().RemoveApp(&app);
}
