/*
 * Checks the scene switcher on its own, with a logging factory and null surfaces. A request takes
 * effect inside the next Update, and a scene made there is drawn only from the following frame.
 * The return stack either keeps the caller alive, so it is restored, or deletes it, so the factory
 * makes it again. When several requests come in one frame, the later one decides the current
 * scene.
 */
#include <gtest/gtest.h>

#include "graphics/scene_switcher.h"
#include "tests/support/scene_kit.h"

using Log = std::vector<std::string>;

TEST(SceneSwitcher, ARequestInUpdateSwitchesBeforeThatFramesDraw) {
    CLogSceneFactory factory;
    // Scene 1 gets an empty update hook before it exists, through the factory's per-id table.
    factory.m_OnUpdate[1] = [](CLogScene&) {};
    CSceneSwitcher switcher(&factory);
    switcher.RequestScene(1);
    switcher.Update(nullptr);
    switcher.Draw(nullptr);  // nothing: the scene was made in this frame
    EXPECT_EQ(factory.TakeLog(), (Log{"1:Start"}));
    switcher.Update(nullptr);
    switcher.Draw(nullptr);
    EXPECT_EQ(factory.TakeLog(), (Log{"1:Update", "1:Draw"}));

    // The request is made during scene 1's Update, so scene 2 replaces it and starts in that same
    // Update, with no Draw for either.
    factory.m_Made.back()->m_OnUpdate = [&](CLogScene&) { switcher.RequestScene(2); };
    switcher.Update(nullptr);
    switcher.Draw(nullptr);
    // The replaced scene is ended twice (drawing target, then spare) and deleted.
    EXPECT_EQ(factory.TakeLog(), (Log{"1:Update", "1:End", "1:End", "1:deleted", "2:Start"}));
    EXPECT_EQ(switcher.GetCurrentId(), 2);
    EXPECT_EQ(switcher.GetPreviousId(), 1);
}

TEST(SceneSwitcher, AKeptSceneIsRestoredNotStarted) {
    CLogSceneFactory factory;
    CSceneSwitcher switcher(&factory);
    switcher.RequestScene(1);
    switcher.Update(nullptr);
    CLogScene* first = factory.m_Made.back();
    switcher.Update(nullptr);
    switcher.CallSceneKeeping(7);
    EXPECT_EQ(switcher.GetCurrentScene(), nullptr);
    switcher.Draw(nullptr);
    EXPECT_EQ(switcher.GetCurrentId(), 7);
    factory.TakeLog();
    // ReturnScene reports the id it goes back to; the change waits for the next Update, which
    // still updates scene 7 first.
    EXPECT_EQ(switcher.ReturnScene(), 1);
    switcher.Update(nullptr);
    EXPECT_EQ(factory.TakeLog(), (Log{"7:Update", "7:End", "7:End", "7:deleted", "1:Restore"}));
    EXPECT_EQ(switcher.GetCurrentScene(), first);
    // The one Update from before the call shows the same object came back.
    EXPECT_EQ(first->GetUpdates(), 1);  // its state survived
    EXPECT_EQ(switcher.GetCurrentId(), 1);
}

TEST(SceneSwitcher, ACalledSceneReturnsToACallerMadeAnew) {
    CLogSceneFactory factory;
    CSceneSwitcher switcher(&factory);
    switcher.RequestScene(3);
    switcher.Update(nullptr);
    switcher.CallScene(6);
    switcher.Update(nullptr);
    factory.TakeLog();
    switcher.ReturnScene();
    switcher.Update(nullptr);
    EXPECT_EQ(factory.TakeLog(), (Log{"6:Update", "6:End", "6:End", "6:deleted", "3:Start"}));
    // Scenes 3, 6 and a second 3: the caller was not kept, so the return built it anew.
    EXPECT_EQ(factory.m_Made.size(), 3u);
    // An empty stack returns to no scene at all.
    EXPECT_EQ(switcher.ReturnScene(), 0);
    switcher.Update(nullptr);
    EXPECT_EQ(switcher.GetCurrentScene(), nullptr);
    switcher.Update(nullptr);  // runs without a scene
    switcher.Draw(nullptr);
}

TEST(SceneSwitcher, TheLastRequestOfAFrameWinsAndTheStackIsCleared) {
    CLogSceneFactory factory;
    {
        CSceneSwitcher switcher(&factory);
        switcher.RequestScene(1);
        switcher.Update(nullptr);
        switcher.CallSceneKeeping(2);
        switcher.Update(nullptr);
        switcher.RequestScene(3);
        // Two requests in one frame: the current id ends as 4, the later one.
        switcher.RequestScene(4);
        switcher.Update(nullptr);
        EXPECT_EQ(switcher.GetCurrentId(), 4);
        EXPECT_EQ(switcher.GetReturnStackSize(), 1u);
        switcher.ReplaceScene(5);
        EXPECT_EQ(switcher.GetCurrentId(), 4);  // numbers unchanged, no Start
        factory.TakeLog();
    }
    // Destruction ends the kept scene and the current one.
    EXPECT_EQ(factory.TakeLog(), (Log{"1:End", "1:deleted", "5:End", "5:deleted"}));
}
