/*
 * Drives the scene manager's transitions on a 64 by 48, 32-bit target. A logging scene factory
 * uses m_Fill to give each scene id the colour it shows, and begin and end callbacks append to one
 * shared log. The fixture installs callbacks for effects 2 and 5 only, requests scene 1 and runs
 * two frames, the first making scene 1 and the second drawing it. LeaveSceneOne makes the switch
 * happen from inside the manager's Update, as a scene would. Tests then step Update and Draw by
 * hand and check the state, the progress, the surface each scene draws into and the centre pixel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/scene_manager.h"
#include "tests/graphics/surface_kit.h"
#include "tests/support/scene_kit.h"
#include "tests/support/surface_pictures.h"

namespace {

using Log = std::vector<std::string>;
// Begin and End are plain functions stored in callback tables, so they can only report through
// this global; the fixture constructor clears it for each test.
Log g_callbacks;

// One instance per effect number, so the log names the effect whose transition began or ended.
template <int N>
void Begin() {
    g_callbacks.push_back("begin " + std::to_string(N));
}
template <int N>
void End() {
    g_callbacks.push_back("end " + std::to_string(N));
}

// COLORREF keeps red in the low byte, which is why kRed reads back from GetRgb as 0xFF0000.
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() : m_Target(kit::MakeSurface(64, 48, 32)), m_Switcher(&m_Factory) {
        CBlendTables::BuildAll();
        g_callbacks.clear();
        // Only effects 2 and 5 get callbacks; every other slot stays null from the braced
        // initialisers below.
        m_Begin[2] = &Begin<2>;
        m_Begin[5] = &Begin<5>;
        m_End[2] = &End<2>;
        m_End[5] = &End<5>;
        m_Factory.m_Fill = {{1, kRed}, {2, kBlue}, {3, kGreen}};
        m_Manager = std::make_unique<CSceneManager>(m_Target.get(), &m_Switcher);
        m_Manager->SetCallbackTables(m_Begin, m_End);
        m_Switcher.RequestScene(1);
        // The first frame's Update makes scene 1 without drawing it; the second frame updates it
        // and draws its red into the target, which is the picture the tests start from.
        Frame();
        Frame();
    }
    void Frame() {
        m_Manager->Update();
        m_Manager->Draw();
    }
    // The next update of scene 1 starts a transition and asks for scene 2.
    void LeaveSceneOne(int effect, int duration) {
        // The hook goes on the newest scene and copies effect and duration, since it runs later
        // from inside the manager's Update, after this call has returned.
        m_Factory.m_Made.back()->m_OnUpdate = [this, effect, duration](CLogScene&) {
            EXPECT_TRUE(m_Manager->StartTransition(effect, duration));
            m_Switcher.RequestScene(2);
        };
    }
    // The middle of the 64 by 48 target.
    std::uint32_t Centre() { return pictures::GetRgb(*m_Target, 32, 24); }

    kit::CPinnedCpu m_Cpu{false, false};
    std::unique_ptr<CDIBSurface> m_Target;
    CLogSceneFactory m_Factory;
    CSceneSwitcher m_Switcher;
    TransitionCallback m_Begin[kTransitionEffectCount] = {};
    TransitionCallback m_End[kTransitionEffectCount] = {};
    std::unique_ptr<CSceneManager> m_Manager;
};

}  // namespace

TEST_F(SceneManagerTest, OnlyEffectsTwoToThirtyEightStart) {
    // Values just outside 2 to 38 on each side, a negative and a value near the int minimum; none
    // may start a transition, make a new image or call back.
    for (int effect : {0, 1, 39, -1, -2147483647}) {
        EXPECT_FALSE(m_Manager->StartTransition(effect, 30)) << effect;
        EXPECT_EQ(m_Manager->GetState(), CSceneManager::kIdle);
        EXPECT_EQ(m_Manager->GetNewImage(), nullptr);
    }
    EXPECT_TRUE(g_callbacks.empty());
    EXPECT_EQ(Centre(), 0xFF0000u);  // scene 1 still draws red straight into the target
}

TEST_F(SceneManagerTest, ACrossFadeRunsForItsDurationAndEndsOnTheNewPicture) {
    LeaveSceneOne(2, 30);
    // This Update runs scene 1's hook, so the begin callback fires at once and the state is
    // kStarted, not yet running.
    m_Manager->Update();
    EXPECT_EQ(g_callbacks, (Log{"begin 2"}));
    EXPECT_EQ(m_Manager->GetState(), CSceneManager::kStarted);
    std::vector<int> progress;
    int updates = 0;
    // The loop below only runs while the state is kRunning, which this Draw moves the manager
    // into.
    m_Manager->Draw();
    // The cap of 100 stops the loop if the transition never leaves kRunning.
    while (m_Manager->GetState() == CSceneManager::kRunning && updates < 100) {
        progress.push_back(m_Manager->GetProgress());
        // Scene 2 is drawn from the frame after it was made, into the new image.
        if (updates > 0) {
            EXPECT_EQ(m_Factory.m_Made.back()->m_DrawSurface, m_Manager->GetNewImage());
        }
        m_Manager->Update();
        ++updates;
        if (m_Manager->GetState() == CSceneManager::kRunning) m_Manager->Draw();
    }
    // The effect saw the tween's values for times 0 to 30; the update after the
    // one that reached 256 finishes the transition.
    std::vector<int> expected;
    // Progress is t * 256 / duration in integers: t = 1 gives 8, t = 15 gives 128 and t = 30 gives
    // 256, 31 values in all.
    for (int t = 0; t <= 30; ++t) expected.push_back(t * 256 / 30);
    EXPECT_EQ(progress, expected);
    EXPECT_EQ(updates, 31);
    // Finished this update still counts as running until the following Draw, which copies the new
    // image over the target, releases it and calls the end callback.
    EXPECT_EQ(m_Manager->GetFinish(), CSceneManager::kFinishedThisUpdate);
    EXPECT_TRUE(m_Manager->IsTransitionRunning());
    m_Manager->Draw();
    EXPECT_EQ(Centre(), 0x0000FFu);  // the new picture, copied exactly
    EXPECT_EQ(m_Manager->GetNewImage(), nullptr);
    EXPECT_EQ(g_callbacks, (Log{"begin 2", "end 2"}));
    // Only the next Update returns to idle, after which scene 2 draws straight into the target
    // again.
    m_Manager->Update();
    EXPECT_EQ(m_Manager->GetState(), CSceneManager::kIdle);
    EXPECT_FALSE(m_Manager->IsTransitionRunning());
    m_Manager->Draw();
    EXPECT_EQ(m_Factory.m_Made.back()->m_DrawSurface, m_Target.get());
}

TEST_F(SceneManagerTest, HalfwayThroughACrossFadeTheTargetMixesBothPictures) {
    LeaveSceneOne(2, 2);
    Frame();  // progress 0: the old picture
    EXPECT_EQ(Centre(), 0xFF0000u);
    Frame();
    EXPECT_EQ(m_Manager->GetProgress(), 128);
    // 32 bits through the multiply tables: 255 * 127 / 255 red and 255 * 128 / 255 blue.
    EXPECT_EQ(Centre(), 0x7F0080u);
    // The halfway picture is kept in the test-picture folder for viewing.
    pictures::SaveBmp(*m_Target, pictures::GetPictureDir() + "/scene_manager_crossfade_128.bmp");
}

TEST_F(SceneManagerTest, TwoStartsInOneFrameEndTheFirstBeforeTheSecondBegins) {
    // The second start comes before any frame has ended the first, so end 2 is called before begin
    // 5 and the manager keeps only effect 5.
    EXPECT_TRUE(m_Manager->StartTransition(2, 10));
    EXPECT_TRUE(m_Manager->StartTransition(5, 10));
    EXPECT_EQ(g_callbacks, (Log{"begin 2", "end 2", "begin 5"}));
    EXPECT_EQ(m_Manager->GetEffect(), 5);
    // Destroying the manager ends the scenes and the pending effect.
    m_Factory.TakeLog();
    m_Manager.reset();
    EXPECT_EQ(g_callbacks, (Log{"begin 2", "end 2", "begin 5", "end 5"}));
    EXPECT_EQ(m_Factory.TakeLog(), (Log{"1:End", "1:deleted"}));
}

TEST_F(SceneManagerTest, ASceneChangeMidTransitionLandsInTheNewWorkImage) {
    LeaveSceneOne(2, 10);
    // Four frames: the first starts the 10-update transition and makes scene 2, and the rest
    // advance the progress.
    for (int i = 0; i < 4; ++i) Frame();
    const int progressBefore = m_Manager->GetProgress();
    // Scene 2 asks for scene 3 mid-transition without starting another transition.
    m_Factory.m_Made.back()->m_OnUpdate = [this](CLogScene&) { m_Switcher.RequestScene(3); };
    Frame();
    EXPECT_EQ(m_Factory.m_Made.back()->GetId(), 3);
    EXPECT_EQ(m_Factory.m_Made.back()->m_StartSurface, m_Manager->GetNewImage());
    EXPECT_EQ(m_Manager->GetState(), CSceneManager::kRunning);
    EXPECT_GT(m_Manager->GetProgress(), progressBefore);  // the transition went on
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(m_Manager->GetState(), CSceneManager::kIdle);
    EXPECT_EQ(Centre(), 0x00FF00u);
    // Changing the scene under a running transition calls no further begin or end.
    EXPECT_EQ(g_callbacks, (Log{"begin 2", "end 2"}));
}

TEST_F(SceneManagerTest, WorkImagesTakeTheTargetsSizeDepthAndPicture) {
    auto target = kit::MakeSurface(40, 30, 16);
    kit::PutAll(*target, 0x1234);
    // A manager without a switcher: its Update only moves the transition, which is all this test
    // needs.
    CSceneManager manager(target.get(), nullptr);
    EXPECT_EQ(manager.GetDrawTarget(), target.get());
    // Effect 7 calls nothing back here, since SetCallbackTables is never called on this manager.
    ASSERT_TRUE(manager.StartTransition(7, 0));
    EXPECT_EQ(manager.GetWorkRect().right, 40);
    EXPECT_EQ(manager.GetWorkRect().bottom, 30);
    EXPECT_EQ(manager.GetNewImage()->GetBpp(), 16);
    // The old image holds the target's picture, checked at its last pixel, 39, 29.
    EXPECT_EQ(kit::Get(*manager.GetOldImage(), 39, 29), 0x1234u);
    EXPECT_FALSE(manager.IsTransitionRunning());
    // Asking for the draw target counts a started transition as running.
    EXPECT_EQ(manager.GetDrawTarget(), manager.GetNewImage());
    EXPECT_EQ(manager.GetState(), CSceneManager::kRunning);
    EXPECT_TRUE(manager.IsTransitionRunning());
    // Duration 0 acts as 1: 256 twice, then finished.
    manager.Update();
    manager.Update();
    EXPECT_EQ(manager.GetState(), CSceneManager::kFinished);
}

TEST_F(SceneManagerTest, ATransitionRestartedFromASceneKeepsTheImageTheNextSceneStartsOn) {
    LeaveSceneOne(2, 10);
    for (int i = 0; i < 3; ++i) Frame();
    // The new image in use before the restart.
    CSurfaceBase* const image = m_Manager->GetNewImage();
    // Scene 2 starts another transition from inside the switcher's Update and
    // asks for scene 3, which starts on the surface that Update was given.
    m_Factory.m_Made.back()->m_OnUpdate = [this](CLogScene&) {
        EXPECT_TRUE(m_Manager->StartTransition(5, 10));
        m_Switcher.RequestScene(3);
    };
    Frame();
    CLogScene* third = m_Factory.m_Made.back();
    ASSERT_EQ(third->GetId(), 3);
    // Restarting from inside a scene keeps the same new image, so scene 3, which started on it,
    // still draws where effect 5 reads.
    EXPECT_EQ(m_Manager->GetNewImage(), image);
    EXPECT_EQ(third->m_StartSurface, m_Manager->GetNewImage());
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(m_Manager->GetState(), CSceneManager::kIdle);
    EXPECT_EQ(Centre(), 0x00FF00u);
    // Effect 2 ended before 5 began, and 5 ended when the manager went idle.
    EXPECT_EQ(g_callbacks, (Log{"begin 2", "end 2", "begin 5", "end 5"}));
}
