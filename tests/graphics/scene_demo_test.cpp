// A small game screen run headless: a background, a sprite and three buttons
// that react to scripted clicks, and a change to a second screen through the
// cross-fade. Its frames are saved under the test-picture folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "graphics/sprite.h"
#include "graphics/widget.h"
#include "tests/support/scene_runner.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/scene_demo.h"

namespace {

namespace demo = scene_demo;

class CCallListener : public CButtonListener {
public:
    std::function<void()> onClickDone;
    int hovers = 0;
    void OnClickDone() override {
        if (onClickDone) onClickDone();
    }
    void OnHover() override { ++hovers; }
};

constexpr int kButtonX = 220, kButtonY = 200, kButtonStep = 70;
constexpr int kStarX = 60, kStarY = 80;

POINT ButtonCentre(int i) {
    return POINT{kButtonX + demo::kButtonWidth / 2, kButtonY + i * kButtonStep + demo::kButtonHeight / 2};
}

// The first screen: button 0 shows the next sprite cell, button 1 disables and
// enables button 0, button 2 changes to the second screen.
class CMenuScene : public CScene {
public:
    explicit CMenuScene(CSceneRunner& runner) : m_Runner(runner) {}

    void Start(CSurfaceBase*) override {
        m_Back.LoadImage(demo::kFirstBackground, false);
        m_Back.SetPosition(0, 0);
        m_Star.Load(demo::kSprite, 4, 1, false);
        m_Star.SetPosition(kStarX, kStarY);
        m_Root.AddChild(&m_Back);
        m_Root.AddChild(&m_Star);
        for (int i = 0; i < 3; ++i) {
            CEffectStateButton& b = m_Buttons[i];
            b.Load(demo::kButton, 1, 4, true);
            for (int state = 0; state < 4; ++state) b.SetStateCell(state, 0, state);
            b.SetPosition(kButtonX, kButtonY + i * kButtonStep);
            b.SetListener(&m_Listeners[i]);
            m_Root.AddChild(&b);
        }
        m_Listeners[0].onClickDone = [this] { m_Star.SetCell(++m_Cell % 4, 0); };
        m_Listeners[1].onClickDone = [this] {
            if (m_Buttons[0].GetState() == CButton::kDisabled)
                m_Buttons[0].Enable();
            else
                m_Buttons[0].Disable();
        };
        m_Listeners[2].onClickDone = [this] {
            m_Runner.GetManager().StartTransition(2, 20);
            m_Runner.GetSwitcher().RequestScene(2);
        };
        m_Root.InvalidateAll();
    }
    void Update(CSurfaceBase*) override {
        int x = 0, y = 0;
        m_Runner.GetMouse(x, y);
        const bool clicked = m_Runner.WasClicked();
        for (auto& b : m_Buttons) b.HitTest(x, y, clicked);
        m_Root.Update();
    }
    void Draw(CSurfaceBase* surface) override { m_Root.DrawDirty(surface); }
    void Restore(CSurfaceBase*) override { m_Root.InvalidateAll(); }

    CEffectStateButton m_Buttons[3];
    CCallListener m_Listeners[3];

private:
    CSceneRunner& m_Runner;
    CWidget m_Root;
    CFrameWidget m_Back;
    CSprite m_Star;
    int m_Cell = 0;
};

// The second screen: its background with the last gem in the middle.
class CSecondScene : public CScene {
public:
    void Start(CSurfaceBase*) override {
        m_Back.LoadImage(demo::kSecondBackground, false);
        m_Back.SetPosition(0, 0);
        m_Star.Load(demo::kSprite, 4, 1, false);
        m_Star.SetCell(3, 0);
        m_Star.SetPosition(320 - demo::kSpriteCell / 2, 240 - demo::kSpriteCell / 2);
        m_Root.AddChild(&m_Back);
        m_Root.AddChild(&m_Star);
        m_Root.InvalidateAll();
    }
    void Update(CSurfaceBase*) override { m_Root.Update(); }
    void Draw(CSurfaceBase* surface) override { m_Root.DrawDirty(surface); }
    void Restore(CSurfaceBase*) override { m_Root.InvalidateAll(); }

private:
    CWidget m_Root;
    CFrameWidget m_Back;
    CSprite m_Star;
};

class CDemoFactory : public CSceneFactory {
public:
    CSceneRunner* runner = nullptr;
    CMenuScene* menu = nullptr;
    std::vector<int> made;
    CScene* Create(int id) override {
        made.push_back(id);
        if (id == 1) return menu = new CMenuScene(*runner);
        if (id == 2) return new CSecondScene;
        return nullptr;
    }
};

// A colour as a display of the given depth keeps it.
std::uint32_t AtDepth(std::uint32_t rgb, int depth) {
    if (depth == 32 || depth == 24) return rgb;
    return rgb & (depth == 15 ? 0xF8F8F8u : 0xF8FCF8u);
}

// Every channel within tolerance: an opaque pixel of an alpha-plane picture
// blends to within a step of its colour.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

}  // namespace

TEST(SceneDemo, ButtonsReactToClicksAndTheScreenCrossFadesToTheNext) {
    for (int depth : {32, 16}) {
        SCOPED_TRACE(depth);
        CTempFolder data;
        ASSERT_TRUE(demo::WritePictures(data.GetPath()));
        ResetHeadlessDisplay();
        Headless().SetDesktopDepth(depth);
        CTestApp app([&](CTestApp& a) {
            CDemoFactory factory;
            CSceneRunner runner(a, &factory);
            factory.runner = &runner;
            CSurface& back = *runner.GetBackBuffer();
            const std::string tag = "scene_demo_" + std::to_string(depth) + "_";
            runner.MoveMouse(600, 20);
            runner.GetSwitcher().RequestScene(1);
            runner.Frame(2);
            ASSERT_NE(factory.menu, nullptr);
            CMenuScene& menu = *factory.menu;
            auto face = [&](int i) { return pictures::GetRgb(back, ButtonCentre(i).x, ButtonCentre(i).y); };
            const POINT star{kStarX + demo::kSpriteCell / 2, kStarY + demo::kSpriteCell / 2};
            for (int i = 0; i < 3; ++i) EXPECT_EQ(face(i), AtDepth(demo::kButtonFaces[0], depth)) << i;
            const int tolerance = depth == 32 ? 1 : 8;
            auto gem = [&] { return pictures::GetRgb(back, star.x, star.y); };
            EXPECT_TRUE(Near(gem(), demo::kSpriteColours[0], tolerance));
            // The colour-keyed corner shows the background, the gem's edge blends.
            EXPECT_NE(pictures::GetRgb(back, kButtonX, kButtonY), AtDepth(0x00FF00, depth));
            runner.SaveFrame(tag + "1_start");

            // Hovering pops the button and shows its hover face.
            runner.MoveMouse(ButtonCentre(1).x, ButtonCentre(1).y);
            runner.Frame();
            EXPECT_EQ(menu.m_Listeners[1].hovers, 1);
            runner.Frame(8);
            EXPECT_EQ(face(1), AtDepth(demo::kButtonFaces[1], depth));
            runner.SaveFrame(tag + "2_hover");

            // A click on button 0: pressed for four updates, then the next gem.
            CEffectStateButton& first = menu.m_Buttons[0];
            runner.ClickAt(ButtonCentre(0).x, ButtonCentre(0).y);
            ASSERT_TRUE(runner.FrameUntil([&] { return first.GetState() == CButton::kPressed; }, 5));
            EXPECT_EQ(face(0), AtDepth(demo::kButtonFaces[2], depth));
            EXPECT_EQ(face(1), AtDepth(demo::kButtonFaces[0], depth));  // the pointer left it
            runner.SaveFrame(tag + "3_pressed");
            const int pressedAt = runner.GetFrameCount();
            ASSERT_TRUE(runner.FrameUntil([&] { return first.GetState() != CButton::kPressed; }, 10));
            // The scene's own update of the click frame was the first of the four.
            EXPECT_EQ(runner.GetFrameCount() - pressedAt, 3);
            EXPECT_EQ(first.GetState(), CButton::kHover);
            EXPECT_TRUE(Near(gem(), demo::kSpriteColours[1], tolerance));

            // Button 1 disables button 0, which then ignores clicks.
            runner.ClickAt(ButtonCentre(1).x, ButtonCentre(1).y);
            runner.Frame(12);
            EXPECT_EQ(face(0), AtDepth(demo::kButtonFaces[3], depth));
            runner.ClickAt(ButtonCentre(0).x, ButtonCentre(0).y);
            runner.Frame(8);
            EXPECT_TRUE(Near(gem(), demo::kSpriteColours[1], tolerance));
            runner.SaveFrame(tag + "4_disabled");

            // Button 2 cross-fades to the second screen over 20 updates.
            const std::uint32_t before = pictures::GetRgb(back, 320, 240);
            runner.ClickAt(ButtonCentre(2).x, ButtonCentre(2).y);
            ASSERT_TRUE(runner.FrameUntil([&] { return runner.GetManager().GetProgress() >= 128; }, 40));
            EXPECT_EQ(factory.made, (std::vector<int>{1, 2}));
            const std::uint32_t middle = pictures::GetRgb(back, 320, 240);
            runner.SaveFrame(tag + "5_crossfade");
            ASSERT_TRUE(runner.FrameUntil([&] { return !runner.GetManager().IsTransitionRunning(); }, 40));
            runner.Frame();
            const std::uint32_t after = pictures::GetRgb(back, 320, 240);
            EXPECT_TRUE(Near(after, demo::kSpriteColours[3], tolerance));
            // Halfway, each channel lies about midway between the two screens.
            std::uint32_t halfway = 0;
            for (int shift = 0; shift < 24; shift += 8)
                halfway |= ((((before >> shift) & 0xFF) + ((after >> shift) & 0xFF)) / 2) << shift;
            EXPECT_TRUE(Near(middle, halfway, 12)) << std::hex << middle << " " << halfway;
            runner.SaveFrame(tag + "6_second");
        });
        app.Run();
    }
}
