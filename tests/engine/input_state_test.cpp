/*
 * Tests input polling through the headless display. Each test runs inside a live test application
 * with the pointer in the client area, injects keys, buttons, wheel turns or focus changes through
 * the headless backend, and then steps one frame at a time. After each frame it checks the code
 * GetButton answers: 1 newly pressed, 3 held, 2 just released and 0 up. The CWaitTimer tests add
 * blocks during which every answer is 0 while the state underneath keeps being tracked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input_state.h"
#include "engine/wait_timer.h"
#include "platform/headless/headless_backend.h"
#include "platform/window.h"
#include "tests/support/test_app.h"

namespace {

class Input : public testing::Test {
protected:
    // Each test starts from a freshly reset display, so no held key, button swap or focus change
    // from an earlier test is carried into the next.
    void SetUp() override { ResetHeadlessDisplay(); }

    // Runs body inside a live application with the pointer in the client area.
    template <class F>
    void InApp(F body) {
        CTestApp app([&](CTestApp& a) {
            // Pending messages are pumped before and after the move, so the pointer is already in
            // the client area when body starts.
            a.PumpAll();
            Headless().MoveMouse(320, 240);
            a.PumpAll();
            body(a);
        });
        app.Run();
    }
};

// One frame: one message (if any), then a poll.
int Frame(CTestApp& app, CInputBase& input, int code) {
    // A frame takes exactly one message, so a down and an up queued together land on different
    // frames (see the click test).
    app.PumpMessage();
    input.Update();
    return input.GetButton(code);
}

}  // namespace

TEST_F(Input, AHeldKeyAnswersPressedHeldReleasedUp) {
    InApp([](CTestApp& a) {
        CInputState input;
        Headless().KeyDown(VK_SPACE);
        std::vector<int> answers;
        // Trace: the down gives 1, the next frame with the key still down gives 3, the frame after
        // KeyUp gives 2, and then 0.
        answers.push_back(Frame(a, input, VK_SPACE));
        answers.push_back(Frame(a, input, VK_SPACE));
        Headless().KeyUp(VK_SPACE);
        answers.push_back(Frame(a, input, VK_SPACE));
        answers.push_back(Frame(a, input, VK_SPACE));
        EXPECT_EQ(answers, (std::vector<int>{1, 3, 2, 0}));
    });
}

TEST_F(Input, AClickWithinOneFrameIsSeenOverTwo) {
    InApp([](CTestApp& a) {
        CInputState input;
        Headless().Click(1);  // down and up arrive together
        // The click's down is the only message taken on this frame, so it answers 1; its up
        // arrives next frame (2), then 0.
        EXPECT_EQ(Frame(a, input, VK_LBUTTON), 1);
        EXPECT_EQ(Frame(a, input, VK_LBUTTON), 2);
        EXPECT_EQ(Frame(a, input, VK_LBUTTON), 0);
    });
}

TEST_F(Input, SwappedButtonsExchangeLeftAndRight) {
    InApp([](CTestApp& a) {
        CInputState input;
        Headless().SetButtonsSwapped(true);
        // With the swap on, button 3 is read as VK_LBUTTON, and the right button stays at 0.
        Headless().ButtonDown(3);
        EXPECT_EQ(Frame(a, input, VK_LBUTTON), 1);
        EXPECT_EQ(input.GetButton(VK_RBUTTON), 0);
    });
}

TEST_F(Input, LeavingTheClientAreaReleasesTheButtonsWithoutAReleaseReport) {
    InApp([](CTestApp& a) {
        CInputState input;
        Headless().ButtonDown(1);
        EXPECT_EQ(Frame(a, input, VK_LBUTTON), 1);
        EXPECT_EQ(Frame(a, input, VK_LBUTTON), 3);
        // A negative x puts the pointer outside the client area: the next frame answers 0 at once,
        // with no 2 in between, and GetKeyState's down bit is clear too.
        Headless().MoveMouse(-3, 100);
        EXPECT_EQ(Frame(a, input, VK_LBUTTON), 0);
        EXPECT_EQ(GetKeyState(VK_LBUTTON) & 0x8000, 0);
        Headless().MoveMouse(10, 10);
        // Coming back into the client area does not bring the button back.
        EXPECT_EQ(Frame(a, input, VK_LBUTTON), 0);
    });
}

TEST_F(Input, AnInactiveWindowReportsEverythingUp) {
    InApp([](CTestApp& a) {
        CInputState input;
        Headless().KeyDown(VK_RETURN);
        EXPECT_EQ(Frame(a, input, VK_RETURN), 1);
        Headless().Focus(false);
        // Losing focus gives 0 at once and on later frames, skipping the release report.
        EXPECT_EQ(Frame(a, input, VK_RETURN), 0);
        EXPECT_EQ(Frame(a, input, VK_RETURN), 0);
    });
}

TEST_F(Input, AWheelTurnIsPressedForExactlyOneFrame) {
    InApp([](CTestApp& a) {
        CInputState input;
        Headless().Wheel(1);
        EXPECT_EQ(Frame(a, input, CInputBase::kWheelForward), 1);
        EXPECT_EQ(input.GetButton(CInputBase::kWheelBackward), 0);
        EXPECT_EQ(Frame(a, input, CInputBase::kWheelForward), 2);
        // A turn of two notches still presses backward only once: 1, then 2, then 0.
        Headless().Wheel(-2);
        EXPECT_EQ(Frame(a, input, CInputBase::kWheelBackward), 1);
        EXPECT_EQ(Frame(a, input, CInputBase::kWheelBackward), 2);
        EXPECT_EQ(Frame(a, input, CInputBase::kWheelBackward), 0);
    });
}

TEST_F(Input, CodesOutsideTheTableAnswerZero) {
    InApp([](CTestApp& a) {
        CInputState input;
        Headless().KeyDown(VK_SPACE);
        Frame(a, input, VK_SPACE);
        // These codes fall outside the table and answer 0 even while a key is held.
        for (int code : {-1, 258, 100000}) EXPECT_EQ(input.GetButton(code), 0) << code;
    });
}

TEST_F(Input, TheFrontAnswersNothingForItsFirst200Milliseconds) {
    InApp([](CTestApp& a) {
        CWaitTimer input;
        Headless().KeyDown(VK_SPACE);
        EXPECT_EQ(Frame(a, input, VK_SPACE), 0);
        GetHeadlessBackend()->AdvanceClock(199);
        EXPECT_EQ(Frame(a, input, VK_SPACE), 0);
        EXPECT_TRUE(input.IsBlocked());
        GetHeadlessBackend()->AdvanceClock(1);
        // The answer after the block is 3 rather than 1, because Update kept tracking the key
        // while the answers were held at 0.
        EXPECT_EQ(Frame(a, input, VK_SPACE), 3);
        EXPECT_FALSE(input.IsBlocked());
    });
}

TEST_F(Input, FrameAndTimeBlocks) {
    InApp([](CTestApp& a) {
        CWaitTimer input;
        // Without BlockFor(0), the 200 ms startup block would still hold here, because the clock
        // is never advanced; with it, the second blocked frame already answers 3.
        input.BlockFor(0);
        Headless().KeyDown(VK_SPACE);
        input.BlockFrames(2);
        EXPECT_EQ(Frame(a, input, VK_SPACE), 0);
        EXPECT_EQ(Frame(a, input, VK_SPACE), 3);  // the block ended with its second frame
        input.BlockTime(50);
        EXPECT_EQ(input.GetButtonState(VK_SPACE), 0);
        GetHeadlessBackend()->AdvanceClock(50);
        EXPECT_EQ(input.GetButtonState(VK_SPACE), 3);
        input.BlockFrames(1);
        // A zero-frame block right after a one-frame block leaves GetButton answering with no
        // frame passed.
        input.BlockFrames(0);
        EXPECT_EQ(input.GetButton(VK_SPACE), 3);
    });
}
