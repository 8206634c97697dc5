/*
 * Tests the button classes on a headless display by building each button over a six-cell strip,
 * placing the real cursor with the headless mouse, and feeding it HitTest and Update calls. Each
 * test then checks the state number and the order of calls that a logging listener received. A
 * table covers hit testing for each button kind and starting state. Other tests cover locking and
 * disabling, the delayed end of a state button's click, switching a toggle on and off, and how an
 * effect button's picture pops on hover. All button work runs inside a test application, after
 * PumpAll has handled pending messages.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/button.h"
#include "tests/graphics/surface_kit.h"
#include "tests/support/test_app.h"

namespace {

using Log = std::vector<std::string>;

// Records each callback as one word, in order, so a test can compare the whole call sequence as a
// single string through Joined.
class CLogListener : public CButtonListener {
public:
    void OnClick() override { log.push_back("click"); }
    void OnClickDone() override { log.push_back("done"); }
    void OnHover() override { log.push_back("hover"); }
    Log log;
};

// Picks the class that Make builds, so the table can run the same inputs against every button
// kind.
enum Kind { kPush, kEffect, kState, kEffectState, kToggle, kEffectToggle };

// Hands back every kind through a CButton pointer so all tests drive them alike; the final nullptr
// is reached only for a value outside Kind.
std::unique_ptr<CButton> Make(Kind kind) {
    switch (kind) {
        case kPush:
            return std::make_unique<CButton>();
        case kEffect:
            return std::make_unique<CEffectButton>();
        case kState:
            return std::make_unique<CStateButton>();
        case kEffectState:
            return std::make_unique<CEffectStateButton>();
        case kToggle:
            return std::make_unique<CToggleButton>();
        case kEffectToggle:
            return std::make_unique<CEffectToggleButton>();
    }
    return nullptr;
}

// Buttons of 60x30 cells (a one-column strip of six states) at (100, 50).
constexpr int kX = 100, kY = 50, kW = 60, kH = 30;
// kInside lies within the button's rectangle, columns 100 to 159 and rows 50 to 79; kOutside lies
// well clear of it.
constexpr POINT kInside{130, 60}, kOutside{300, 300};

class ButtonTest : public testing::Test {
protected:
    void SetUp() override {
        ResetHeadlessDisplay();
        // One column of six 60x30 cells at 32 bits per pixel, the strip that Button passes to
        // SetImage as 1 column by 6 rows.
        m_Strip = kit::MakeSurface(kW, kH * 6, 32);
    }
    // Runs body in an application whose pointer is in the client area.
    template <class F>
    void InApp(F body) {
        // The body runs in the application's callback after PumpAll, so queued messages are
        // handled before any HitTest; Run returns once the callback has finished.
        CTestApp app([&](CTestApp& a) {
            a.PumpAll();
            body(a);
        });
        app.Run();
    }
    // The listener must outlive the returned button, because only its address is passed to
    // SetListener.
    std::unique_ptr<CButton> Button(Kind kind, CLogListener& listener) {
        auto b = Make(kind);
        b->SetImage(m_Strip.get(), 1, 6);
        // State s is shown by column 0, row s, so a state can be checked from the sprite's row as
        // well.
        for (int s = 0; s < 6; ++s) b->SetStateCell(s, 0, s);
        b->SetPosition(kX, kY);
        b->SetListener(&listener);
        return b;
    }
    // Moves the real cursor, which is separate from the point handed to HitTest; tests use it to
    // hit-test one point while the cursor sits elsewhere.
    static void Pointer(POINT p) { Headless().MoveMouse(p.x, p.y); }

    std::unique_ptr<CDIBSurface> m_Strip;
};

// Joins with single spaces, so {"click","done"} gives "click done" and an empty log gives "".
std::string Joined(const Log& log) {
    std::string s;
    for (const auto& e : log) s += (s.empty() ? "" : " ") + e;
    return s;
}

}  // namespace

TEST_F(ButtonTest, HitTestTable) {
    struct Case {
        Kind kind;
        int start;
        POINT at;
        bool clicked;
        bool pointerOver;  // where the real cursor is
        int state;
        const char* calls;
    };
    // leftEdge and topEdge lie on the rectangle's first column and first row, rightEdge is one
    // column past its last, and lastInside is its bottom-right pixel.
    const POINT leftEdge{kX, 60}, topEdge{130, kY}, rightEdge{kX + kW, 60}, lastInside{kX + kW - 1, kY + kH - 1};
    // Each row gives the kind, the starting state, the hit point, whether it was a click, where
    // the real cursor sits, the expected state and the expected calls. For example, a push button
    // at 0 that is only hovered goes to 1 and logs "hover", while a click takes it to 2 with
    // "click done". A toggle clicked at 0 goes to 4 with "click", and clicked at 4 goes to 1 with
    // "done". States 3 and 5 ignore clicks for both kinds.
    const Case cases[] = {
        {kPush, 0, kInside, true, true, 2, "click done"},
        {kPush, 1, kInside, true, true, 2, "click done"},
        {kPush, 0, kInside, false, true, 1, "hover"},
        {kPush, 1, kInside, false, true, 1, ""},
        {kPush, 1, kOutside, false, false, 0, ""},
        {kPush, 0, kOutside, true, false, 0, ""},
        {kPush, 2, kInside, true, true, 2, ""},  // pressed: waits to be released
        {kPush, 2, kOutside, false, false, 2, ""},
        {kPush, 3, kInside, true, true, 3, ""},
        {kPush, 4, kInside, true, true, 4, ""},
        {kPush, 5, kInside, true, true, 5, ""},
        {kPush, 0, leftEdge, true, false, 0, ""},
        {kPush, 0, topEdge, true, false, 0, ""},
        {kPush, 0, rightEdge, false, false, 0, ""},
        {kPush, 0, lastInside, false, true, 1, "hover"},
        {kEffect, 0, kInside, true, true, 2, "click done"},
        {kState, 0, kInside, true, true, 2, "click"},
        {kEffectState, 1, kInside, true, true, 2, "click"},
        {kState, 0, kInside, false, true, 1, "hover"},
        {kToggle, 0, kInside, false, true, 1, "hover"},
        {kToggle, 2, kInside, false, true, 4, "hover"},
        {kToggle, 1, kInside, false, true, 1, ""},
        {kToggle, 4, kInside, false, true, 4, ""},
        {kToggle, 4, kOutside, false, false, 2, ""},
        {kToggle, 1, kOutside, false, false, 0, ""},
        {kToggle, 0, kInside, true, true, 4, "click"},
        {kToggle, 0, kInside, true, false, 2, "click"},
        {kToggle, 4, kInside, true, true, 1, "done"},
        {kToggle, 2, kInside, true, false, 0, "done"},
        {kToggle, 3, kInside, true, true, 3, ""},
        {kToggle, 5, kInside, true, true, 5, ""},
        {kEffectToggle, 1, kInside, true, true, 4, "click"},
    };
    InApp([&](CTestApp&) {
        // Each case gets a fresh listener and button so no log carries over; the index i is
        // streamed into each failure message to name the case.
        int i = 0;
        for (const auto& c : cases) {
            CLogListener listener;
            auto button = Button(c.kind, listener);
            // Rows that expect an empty log rely on this call making no listener call.
            button->SetStateQuietly(c.start);
            // The cursor is placed apart from the hit point: a toggle clicked while the cursor is
            // away ends in 2 or 0 instead of 4 or 1.
            Pointer(c.pointerOver ? kInside : kOutside);
            button->HitTest(c.at.x, c.at.y, c.clicked);
            EXPECT_EQ(button->GetState(), c.state) << "case " << i;
            EXPECT_EQ(Joined(listener.log), c.calls) << "case " << i;
            ++i;
        }
    });
}

// Lock(3) ignores clicks through three Updates and then clears itself. Lock(0) still holds after
// 100 Updates, until Unlock. Disable shows state 3 and ignores a click, and Enable brings back the
// state held before.
TEST_F(ButtonTest, LockedButtonsIgnoreTheMouse) {
    InApp([&](CTestApp&) {
        CLogListener listener;
        auto button = Button(kPush, listener);
        button->Lock(3);
        for (int update = 0; update < 3; ++update) {
            button->HitTest(kInside.x, kInside.y, true);
            button->Update();
        }
        EXPECT_TRUE(listener.log.empty());
        EXPECT_FALSE(button->IsLocked());
        // Unlike Lock(3), no number of Updates ends this lock; only the Unlock call below does.
        button->Lock(0);
        for (int update = 0; update < 100; ++update) button->Update();
        button->HitTest(kInside.x, kInside.y, false);
        EXPECT_TRUE(listener.log.empty());
        button->Unlock();
        button->HitTest(kInside.x, kInside.y, true);
        EXPECT_EQ(Joined(listener.log), "click done");
        // A disabled button keeps what it was to go back to.
        button->SetStateQuietly(1);
        button->Disable();
        button->HitTest(kInside.x, kInside.y, true);
        EXPECT_EQ(button->GetState(), 3);
        button->Enable();
        EXPECT_EQ(button->GetState(), 1);
    });
}

// A state button logs "click" at once but "done" only on the fourth Update. It then settles at 1
// or 0, depending on whether the real cursor is still over it, and the sprite's row shows that
// state at the same moment.
TEST_F(ButtonTest, AStateButtonReportsTheEndOfItsClickOnTheFourthUpdate) {
    InApp([&](CTestApp&) {
        for (bool over : {true, false}) {
            CLogListener listener;
            auto button = Button(kState, listener);
            Pointer(kInside);
            button->HitTest(kInside.x, kInside.y, true);
            // On the second pass the cursor leaves after the click, which is the path that ends in
            // state 0.
            if (!over) Pointer(kOutside);
            for (int update = 1; update <= 4; ++update) {
                button->Update();
                EXPECT_EQ(Joined(listener.log), update < 4 ? "click" : "click done") << update;
            }
            EXPECT_EQ(button->GetState(), over ? 1 : 0);
            int column = -1, row = -1;
            // The row equals the state because Button maps state s to row s.
            button->GetSprite().GetCell(column, row);
            EXPECT_EQ(row, over ? 1 : 0);  // its cell is shown at once
        }
    });
}

// With the cursor over it, a first click turns the toggle on (state 4) and a second turns it off
// to state 1, logging "click done". SetOn and SetOff choose 4 or 0 by where the cursor is, and
// Click and Unclick log the same calls a user's clicks do.
TEST_F(ButtonTest, AToggleGoesOnWithClickAndOffWithDone) {
    InApp([&](CTestApp&) {
        CLogListener listener;
        auto button = Button(kToggle, listener);
        Pointer(kInside);
        button->HitTest(kInside.x, kInside.y, true);
        EXPECT_EQ(button->GetState(), 4);
        EXPECT_TRUE(button->IsOn());
        button->HitTest(kInside.x, kInside.y, true);
        EXPECT_EQ(button->GetState(), 1);
        EXPECT_EQ(Joined(listener.log), "click done");
        // The scene's own switches.
        button->SetOn();
        EXPECT_EQ(button->GetState(), 4);
        Pointer(kOutside);
        button->SetOff();
        EXPECT_EQ(button->GetState(), 0);
        button->Click();
        button->Unclick();
        EXPECT_EQ(Joined(listener.log), "click done click done");
    });
}

// A hover on an effect button starts a pop, and the sprite's destination rectangle is read after
// each of ten Updates. The first width is at least 18 wider than the cell. By the sixth Update it
// is back to 60x30, and it ends at (100, 50).
TEST_F(ButtonTest, TheHoverPopStartsAThirdLargerAndSettles) {
    InApp([&](CTestApp&) {
        CLogListener listener;
        auto button = Button(kEffect, listener);
        std::vector<int> widths, heights;
        // Clears both lists, hovers without clicking, and collects the destination size after
        // every Update.
        auto run = [&] {
            widths.clear();
            heights.clear();
            button->HitTest(kInside.x, kInside.y, false);
            for (int update = 0; update < 10; ++update) {
                button->Update();
                RECT d;
                button->GetSprite().GetDestRect(d);
                widths.push_back(d.right - d.left);
                heights.push_back(d.bottom - d.top);
            }
        };
        run();
        // 10 and 5 pixels on each side at first (the float factor may take one
        // off), the cell's size from the sixth update on.
        EXPECT_GE(widths[0], kW + 2 * 9);
        EXPECT_LE(heights[0], kH - 2 * 4);
        EXPECT_EQ(widths[5], kW);
        EXPECT_EQ(heights[5], kH);
        EXPECT_EQ(widths[9], kW);
        RECT d;
        button->GetSprite().GetDestRect(d);
        EXPECT_EQ(d.left, kX);
        EXPECT_EQ(d.top, kY);
        // Moving off mid-pop puts the picture back in its place at once.
        button->HitTest(kOutside.x, kOutside.y, false);
        button->HitTest(kInside.x, kInside.y, false);
        button->Update();
        button->HitTest(kOutside.x, kOutside.y, false);
        button->GetSprite().GetDestRect(d);
        EXPECT_EQ(d.right - d.left, kW);
        EXPECT_EQ(button->GetState(), 0);
    });
}
