#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/random.h"
#include "game/character_actor.h"

namespace {

// An actor whose cursor and decision seeds the test chooses.
class CTestActor : public CCharacterActor {
public:
    int cursorX = 0;
    int cursorY = 0;
    std::uint32_t seed = 1;

protected:
    void _GetCursor(int& x, int& y) override {
        x = cursorX;
        y = cursorY;
    }
    std::uint32_t _Seed() override { return seed; }
};

// The first seed whose first draws satisfy pred.
std::uint32_t SeedWhere(const std::function<bool(const std::vector<std::uint32_t>&)>& pred) {
    for (std::uint32_t seed = 1; seed < 200000; ++seed) {
        CRandom random;
        random.Seed(seed);
        std::vector<std::uint32_t> draws;
        for (int i = 0; i < 4; ++i) draws.push_back(random.Next());
        if (pred(draws)) return seed;
    }
    ADD_FAILURE() << "no seed found";
    return 0;
}

// Draw 1 fails the keep test (low bits), draw 2 is no random flight and no
// sit-down, draw 3 picks a stroll in the far ring.
std::uint32_t DirectedSeed() {
    return SeedWhere([](const std::vector<std::uint32_t>& r) {
        return (r[0] & 7) != 0 && (r[1] & 7) != 0 && (r[1] & 31) != 0 && (r[2] & 3) == 0;
    });
}

// The cursor at distance d from the actor's centre in a direction.
void PlaceCursor(CTestActor& actor, int dx, int dy) {
    actor.cursorX = actor.GetCentreX() + dx;
    actor.cursorY = actor.GetCentreY() + dy;
}

}  // namespace

TEST(CharacterActor, TurnsOneStepPerQuarter) {
    struct Case {
        int heading;
        bool horizontal;
        int step;
        int expected;
        bool turning;
    };
    const Case cases[] = {
        {0, true, 1, 0, false},      {256, true, 1, 256, false},  {128, false, 1, 128, false},
        {384, false, 1, 384, false}, {100, true, 1, 92, true},    {5, true, 1, 0, true},
        {100, false, 1, 108, true},  {125, false, 1, 128, true},  {130, true, 1, 138, true},
        {250, true, 1, 256, true},   {130, false, 1, 128, true},  {200, false, 2, 184, true},
        {300, true, 1, 292, true},   {260, true, 4, 256, true},   {300, false, 1, 308, true},
        {380, false, 1, 384, true},  {400, true, 1, 408, true},   {508, true, 1, 0, true},
        {400, false, 1, 392, true},  {390, false, 1, 384, true},
    };
    for (const Case& c : cases) {
        CTestActor actor;
        actor.SetStep(c.step);
        actor.SetHeading(c.heading);
        EXPECT_EQ(actor.TurnTowards(c.horizontal), c.turning) << c.heading;
        EXPECT_EQ(actor.GetHeading(), c.expected) << c.heading << (c.horizontal ? " h" : " v");
    }
}

TEST(CharacterActor, PlacesTheTrailingPartOnItsCircleAndOrdersThemByHeading) {
    CTestActor actor;
    actor.SetPosition(300, 200);
    int x = 0, y = 0;
    actor.GetTrailing().GetPosition(x, y);
    EXPECT_EQ(x, 264);  // heading 0: 36 to the left
    EXPECT_EQ(y, 200);
    EXPECT_EQ(actor.GetCentreX(), 264);
    EXPECT_EQ(actor.GetCentreY(), 218);
    actor.SetHeading(128);
    actor.GetTrailing().GetPosition(x, y);
    // The table's step is a hair short of a quarter turn: the cosine is a
    // little above zero and the product is cut towards zero.
    EXPECT_EQ(x, 299);
    EXPECT_EQ(y, 236);  // 36 below
    EXPECT_EQ(actor.GetCentreY(), 236);

    struct Case {
        int heading;
        bool leadOnTop;
    };
    for (const Case c : {Case{0, false}, Case{255, false}, Case{256, false}, Case{257, true}, Case{511, true},
                         Case{512 + 3, false}}) {
        actor.SetHeading(c.heading);
        EXPECT_EQ(actor.IsLeadOnTop(), c.leadOnTop) << c.heading;
        EXPECT_EQ(actor.GetWidget().GetChildCount(), 2);
    }
}

TEST(CharacterActor, TheCursorsRingChoosesFleeShyOrStroll) {
    const std::uint32_t seed = DirectedSeed();
    struct Case {
        int dx, dy;
        int first, last;  // the next state lies in first..last
    };
    const Case cases[] = {
        {0, -99, 17, 17},    // near, cursor above: flee down
        {0, -100, 13, 13},   // exactly 100 is the middle ring
        {0, -199, 13, 13},
        {0, -200, 9, 12},    // exactly 200 is far: a stroll
        {-60, 0, 19, 19},    // cursor left: flee right
        {0, 60, 18, 18},     // below: up
        {60, 0, 20, 20},     // right: left
        {-150, 0, 15, 15},   // middle ring, left: shy away right
        {0, 150, 14, 14},
        {150, 0, 16, 16},
    };
    for (const Case& c : cases) {
        CTestActor actor;
        actor.seed = seed;
        actor.SetPosition(300, 200);
        PlaceCursor(actor, c.dx, c.dy);
        actor.ChooseNextState();
        EXPECT_GE(actor.GetNext(), c.first) << c.dx << "," << c.dy;
        EXPECT_LE(actor.GetNext(), c.last) << c.dx << "," << c.dy;
    }
}

TEST(CharacterActor, TheKeepTestReadsLowOrMiddleBits) {
    // Bits 0-2 non-zero, bits 1-3 zero: only the second reading keeps.
    const std::uint32_t seed = SeedWhere([](const std::vector<std::uint32_t>& r) {
        return (r[0] & 7) != 0 && (r[0] & 14) == 0 && (r[1] & 7) != 0;
    });
    for (const bool lowBits : {true, false}) {
        CTestActor actor;
        actor.seed = seed;
        actor.SetLowBits(lowBits);
        actor.SetPosition(300, 200);
        PlaceCursor(actor, 0, -50);
        actor.ChooseNextState();
        EXPECT_EQ(actor.GetNext(), lowBits ? 17 : -1);
    }
}

TEST(CharacterActor, AWaitingActorStaysUntilTheCursorComesNear) {
    CTestActor actor;
    actor.seed = DirectedSeed();
    actor.SetPosition(300, 200);
    actor.SetNextState(CCharacterActor::kStateWait);
    PlaceCursor(actor, 0, -250);
    actor.Update();
    EXPECT_EQ(actor.GetCurrent(), CCharacterActor::kStateWait);
    EXPECT_EQ(actor.GetNext(), -1);
    actor.Update();
    EXPECT_EQ(actor.GetNext(), -1);
    PlaceCursor(actor, 0, -199);
    actor.Update();
    EXPECT_EQ(actor.GetNext(), CCharacterActor::kStateArrived);
    actor.Update();
    EXPECT_EQ(actor.GetCurrent(), CCharacterActor::kStateArrived);
    EXPECT_EQ(actor.GetPrevious(), CCharacterActor::kStateWait);
}

TEST(CharacterActor, TheFirstUpdateEntersTheStartStateOrChooses) {
    CTestActor started;
    started.SetPosition(300, 200);
    started.SetNextState(5);
    started.Update();
    EXPECT_EQ(started.GetCurrent(), 5);
    EXPECT_EQ(started.GetPrevious(), -1);

    CTestActor fresh;
    fresh.seed = DirectedSeed();
    fresh.SetPosition(300, 200);
    PlaceCursor(fresh, 0, -50);
    fresh.Update();
    EXPECT_EQ(fresh.GetCurrent(), -1);
    EXPECT_EQ(fresh.GetNext(), 17);

    // Out-of-range requests are dropped.
    CTestActor dropped;
    dropped.seed = DirectedSeed();
    dropped.SetPosition(300, 200);
    PlaceCursor(dropped, 0, -400);
    dropped.SetNextState(28);
    dropped.Update();
    EXPECT_EQ(dropped.GetCurrent(), -1);
}

TEST(CharacterActor, EdgesSendStrollsBackIntoTheBox) {
    struct Case {
        int state, x, y;
        int next;
        int afterX, afterY;
    };
    const Case cases[] = {
        {8, 44, 262, 6, 44, 262},      // moving left at the left edge, lower half: up
        {8, 44, 261, 5, 44, 261},      // upper half: down
        {20, 30, 100, 17, 30, 100},    // fleeing left: the flee group's down
        {7, 508, 300, 6, 508, 300},    // moving right at the right edge
        {6, 200, 44, 7, 200, 44},      // moving up at the top, left part: right
        {5, 342, 348, 8, 342, 348},    // moving down at the bottom, right part: left
        {8, 300, 348, -1, 300, 348},   // moving left at the bottom edge: no rule
        {7, 700, 300, 6, 300, 200},    // beyond the outer box: home, and redirected by the old place
        {21, 700, 300, -1, 300, 200},  // a reaction is only put back
    };
    for (const Case& c : cases) {
        CTestActor actor;
        actor.SetPosition(c.x, c.y);
        actor.SetNextState(c.state);
        actor.Update();  // enters the state, which turns first and does not move
        EXPECT_EQ(actor.GetCurrent(), c.state);
        EXPECT_EQ(actor.GetNext(), c.next) << c.state << " at " << c.x << "," << c.y;
        int x = 0, y = 0;
        actor.GetPosition(x, y);
        EXPECT_EQ(x, c.afterX);
        EXPECT_EQ(y, c.afterY);
    }
}

TEST(CharacterActor, DirectionsOfTheStateGroups) {
    CTestActor actor;
    for (int state = 0; state < CCharacterActor::kStates; ++state) {
        const int expected = state >= 5 && state <= 20 ? (state - 5) % 4 : ActorState::kNone;
        EXPECT_EQ(actor.GetState(state)->GetDirection(), expected) << state;
    }
    EXPECT_EQ(CCharacterActor::GroupOf(16), 13);
    EXPECT_EQ(CCharacterActor::GroupOf(17), 17);
    EXPECT_EQ(CCharacterActor::GroupOf(21), -1);
}
