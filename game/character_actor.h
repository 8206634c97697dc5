// A wandering character of the character room: a lead part and a trailing
// part that swings around it on a circle of 36 pixels by the heading (512
// steps per turn), moved by a machine of 28 behaviour states. It strolls,
// turns back towards the middle at the edges of its box, runs from the cursor
// (faster the nearer it comes), sometimes sits and waits for the cursor, and
// plays a reaction when clicked. Every decision seeds a fresh MT19937 from the
// millisecond tick and takes its successive draws from it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/random.h"
#include "game/sprite_part.h"
#include "graphics/widget.h"

class CCharacterActor;

// One behaviour state. A state keeps at most two numbers of its own: the last
// frame seen and a phase or done flag, both set by Enter.
class ActorState {
public:
    virtual ~ActorState() = default;
    virtual void Enter(CCharacterActor& actor) = 0;
    // True when the state has run its course and the next one is to be chosen.
    virtual bool Update(CCharacterActor& actor) = 0;
    // 0 down, 1 up, 2 right, 3 left, 4 none.
    virtual int GetDirection() { return kNone; }

    static constexpr int kDown = 0;
    static constexpr int kUp = 1;
    static constexpr int kRight = 2;
    static constexpr int kLeft = 3;
    static constexpr int kNone = 4;

protected:
    int m_Saved = 0;
    int m_Phase = 0;
};

class CCharacterActor : public CDisplayPart {
public:
    static constexpr int kStates = 28;
    static constexpr int kRadius = 36;
    // States the room and the rules name.
    static constexpr int kStateClicked = 21;
    static constexpr int kStateWait = 22;
    static constexpr int kStateArrived = 23;
    static constexpr int kStateFollowUp = 24;
    // The box the actor strolls in, and the box outside which it is put back.
    static constexpr int kBoxLeft = 44, kBoxTop = 44, kBoxRight = 508, kBoxBottom = 348;
    static constexpr int kOuterLeft = -44, kOuterTop = -44, kOuterRight = 684, kOuterBottom = 524;
    static constexpr int kHomeX = 300, kHomeY = 200;

    CCharacterActor();
    ~CCharacterActor() override;
    CCharacterActor(const CCharacterActor&) = delete;
    CCharacterActor& operator=(const CCharacterActor&) = delete;

    // The state machine, then the two parts' frame stepping.
    void Update() override;
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override {
        m_Widget.Draw(target, left, top, right, bottom);
    }
    void DrawAll(CSurfaceBase* target) override { m_Widget.DrawAll(target); }
    int GetDirtyRectCount() override { return m_Widget.GetDirtyRectCount(); }
    void GetDirtyRect(RECT& rect, int index) override { m_Widget.GetDirtyRect(rect, index); }
    void SetPosition(int x, int y) override;
    void SetAlpha(int) override {}
    void GetPosition(int& x, int& y) override {
        x = m_X;
        y = m_Y;
    }
    int GetAlpha() override { return 0; }

    // Both parts run at base + extra.
    void SetBaseSpeed(int value);
    void SetExtraSpeed(int value);
    void SetStep(int value) { m_Step = value; }
    void SetHeading(int heading);
    void SetNextState(int state) { m_Next = state; }
    void SetMayWait(bool on) { m_MayWait = on; }
    void SetLowBits(bool on) { m_LowBits = on; }
    // Sprite 0 is the lead, 1 the trailing one.
    void SetPartAnimation(int part, int number);
    // The lead part's hit test, then the trailing part's.
    bool HitTest(int x, int y);

    // Turns one step towards the nearer of two target headings (0 and 256 when
    // horizontal, else 128 and 384); false, changing nothing, when the heading
    // is on one already.
    bool TurnTowards(bool horizontal);
    // Places the parts by the position and heading and orders them for drawing.
    void PlaceParts();
    // Draws the next state from the cursor's distance and direction.
    void ChooseNextState();
    // Moves by (dx, dy) and places the parts.
    void Move(int dx, int dy) { SetPosition(m_X + dx, m_Y + dy); }

    int GetPrevious() const { return m_Previous; }
    int GetCurrent() const { return m_Current; }
    int GetNext() const { return m_Next; }
    int GetBaseSpeed() const { return m_BaseSpeed; }
    int GetExtraSpeed() const { return m_ExtraSpeed; }
    int GetStep() const { return m_Step; }
    int GetHeading() const { return m_Heading; }
    int GetCentreX() const { return m_CentreX; }
    int GetCentreY() const { return m_CentreY; }
    bool GetMayWait() const { return m_MayWait; }
    bool GetLowBits() const { return m_LowBits; }
    CCharacterSpritePart& GetLead() { return m_Lead; }
    CCharacterSpritePart& GetTrailing() { return m_Trailing; }
    CWidget& GetWidget() { return m_Widget; }
    // Whether the lead part is drawn over the trailing part.
    bool IsLeadOnTop() const { return m_LeadOnTop; }
    ActorState* GetState(int state) { return state >= 0 && state < kStates ? m_States[state].get() : nullptr; }

    // Where a stroll towards an edge is sent: the first state of its group of
    // four plus 0..3.
    static int GroupOf(int state) { return state >= 5 && state <= 20 ? 5 + (state - 5) / 4 * 4 : -1; }

protected:
    // The cursor in client coordinates, and the seed of a decision's
    // generator (the millisecond tick); tests replace them.
    virtual void _GetCursor(int& x, int& y);
    virtual std::uint32_t _Seed();

private:
    void _HandleEdge(int state);

    CWidget m_Widget;
    CCharacterSpritePart m_Lead;
    CCharacterSpritePart m_Trailing;
    int m_Previous = -1;
    int m_Current = -1;
    int m_Next = -1;
    int m_BaseSpeed = 1;
    int m_ExtraSpeed = 1;
    int m_Step = 1;
    int m_Heading = 0;
    int m_X = 0;
    int m_Y = 0;
    int m_CentreX = 0;
    int m_CentreY = 0;
    bool m_MayWait = true;
    bool m_LowBits = true;
    bool m_LeadOnTop = false;
    std::array<std::unique_ptr<ActorState>, kStates> m_States;
};
