#include "game/character_actor.h"

#include <algorithm>
#include <cmath>

#include "engine/mouse_position.h"
#include "graphics/sin_table.h"
#include "platform/system.h"

namespace {

// One heading unit per radian, negated so that headings turn counter-clockwise
// on the screen (y grows downwards).
constexpr double kAngleScale = -81.48734781601175;

double Sin(int heading) { return g_sinTable512[heading & 511]; }
double Cos(int heading) { return g_sinTable512[(heading + 128) & 511]; }

// Nothing at all.
class CIdleState : public ActorState {
public:
    void Enter(CCharacterActor&) override { m_Saved = 0; }
    bool Update(CCharacterActor&) override { return false; }
};

// States 1 to 4: a slide by one step in a fixed direction while the lead
// part's frame is 4 or more; they never end.
class CSlideState : public ActorState {
public:
    CSlideState(int animation, int dx, int dy, bool setHeading)
        : m_Animation(animation), m_Dx(dx), m_Dy(dy), m_SetHeading(setHeading) {}
    void Enter(CCharacterActor& actor) override {
        m_Saved = 0;
        actor.SetPartAnimation(0, m_Animation);
        actor.SetPartAnimation(1, m_Animation);
        actor.SetExtraSpeed(0);
        if (m_SetHeading) actor.SetHeading(128);
    }
    bool Update(CCharacterActor& actor) override {
        if (actor.GetLead().GetPart().GetFrame() >= 4) actor.Move(m_Dx * actor.GetStep(), m_Dy * actor.GetStep());
        return false;
    }

private:
    int m_Animation, m_Dx, m_Dy;
    bool m_SetHeading;
};

// The directional states 5 to 20: turn to face the way, then move while the
// lead part's frame reaches the threshold; done when its animation wraps.
struct MoveRule {
    int animation;
    int extra;     // extra frame speed
    int bonus;     // pixels added to the step
    int threshold; // lowest lead frame that moves
};
// Per group of four (stroll, wander, shy away, flee); the three animations of
// the down/up, right and left members.
constexpr MoveRule kMoveRules[4][3] = {
    {{0, 0, 0, 3}, {1, 0, 0, 3}, {2, 0, 0, 3}},
    {{3, 0, 0, 4}, {4, 0, 0, 4}, {5, 0, 0, 4}},
    {{6, 3, 3, 3}, {7, 3, 3, 3}, {8, 3, 3, 3}},
    {{9, 3, 5, 4}, {10, 3, 5, 4}, {11, 3, 5, 4}},
};

class CMoveState : public ActorState {
public:
    CMoveState(int group, int direction) : m_Direction(direction) {
        m_Rule = kMoveRules[group][direction <= ActorState::kUp ? 0 : direction - 1];
    }
    void Enter(CCharacterActor& actor) override {
        m_Saved = 0;
        actor.SetPartAnimation(0, m_Rule.animation);
        actor.SetPartAnimation(1, m_Rule.animation);
        actor.SetExtraSpeed(m_Rule.extra);
    }
    bool Update(CCharacterActor& actor) override {
        // Up and down face the horizontal headings, left and right the vertical.
        if (actor.TurnTowards(m_Direction <= ActorState::kUp)) return false;
        const int frame = actor.GetLead().GetPart().GetFrame();
        const bool wrapped = frame < m_Saved;
        m_Saved = frame;
        if (frame >= m_Rule.threshold) {
            const int d = actor.GetStep() + m_Rule.bonus;
            switch (m_Direction) {
                case kDown: actor.Move(0, d); break;
                case kUp: actor.Move(0, -d); break;
                case kRight: actor.Move(d, 0); break;
                default: actor.Move(-d, 0); break;
            }
        }
        return wrapped;
    }
    int GetDirection() override { return m_Direction; }

private:
    int m_Direction;
    MoveRule m_Rule{};
};

// Shared by the reactions: done once the lead animation has wrapped.
bool LeadWrapped(CCharacterActor& actor, int& saved) {
    const int frame = actor.GetLead().GetPart().GetFrame();
    const bool wrapped = frame < saved;
    saved = frame;
    return wrapped;
}

// 21: the clicked reaction; 24: its variant after the cursor arrived (the
// trailing part keeps its animation and the actor turns first).
class CReactionState : public ActorState {
public:
    CReactionState(int lead, int trailing, bool turnFirst) : m_Lead(lead), m_Trailing(trailing), m_Turn(turnFirst) {}
    void Enter(CCharacterActor& actor) override {
        m_Saved = 0;
        m_Phase = 0;
        actor.SetPartAnimation(0, m_Lead);
        if (m_Trailing >= 0) actor.SetPartAnimation(1, m_Trailing);
        actor.SetExtraSpeed(0);
    }
    bool Update(CCharacterActor& actor) override {
        if (m_Turn && actor.TurnTowards(true)) return false;
        if (LeadWrapped(actor, m_Saved)) m_Phase = 1;
        return m_Phase != 0;
    }

private:
    int m_Lead, m_Trailing;
    bool m_Turn;
};

// 22: sits down facing front; done as soon as no turn is needed (the choice
// then waits for the cursor to come near).
class CWaitState : public ActorState {
public:
    void Enter(CCharacterActor& actor) override {
        m_Saved = 0;
        actor.SetPartAnimation(0, 18);
        actor.SetPartAnimation(1, 18);
        actor.SetExtraSpeed(0);
    }
    bool Update(CCharacterActor& actor) override { return !actor.TurnTowards(true); }
};

// 23: the cursor arrived. Phase 0 waits for the trailing part's animation to
// wrap and switches the lead to 12; phase 1 waits for the lead to wrap and
// asks for 24. It never ends by itself.
class CArrivedState : public ActorState {
public:
    void Enter(CCharacterActor& actor) override {
        m_Saved = 0;
        m_Phase = 0;
        actor.SetPartAnimation(0, 18);
        actor.SetPartAnimation(1, 6);
        actor.SetExtraSpeed(0);
    }
    bool Update(CCharacterActor& actor) override {
        if (actor.TurnTowards(true)) return false;
        if (m_Phase == 0) {
            const int frame = actor.GetTrailing().GetPart().GetFrame();
            const bool wrapped = frame < m_Saved;
            m_Saved = frame;
            if (wrapped) {
                m_Phase = 1;
                actor.SetPartAnimation(0, 12);
                m_Saved = actor.GetLead().GetPart().GetFrame();
            }
        } else if (LeadWrapped(actor, m_Saved)) {
            actor.SetNextState(CCharacterActor::kStateFollowUp);
        }
        return false;
    }
};

// 25 to 27: short plays that no rule selects; done when the lead wraps.
class CPlayState : public ActorState {
public:
    CPlayState(int lead, int trailing, bool turnFirst) : m_Lead(lead), m_Trailing(trailing), m_Turn(turnFirst) {}
    void Enter(CCharacterActor& actor) override {
        m_Saved = 0;
        actor.SetPartAnimation(0, m_Lead);
        actor.SetPartAnimation(1, m_Trailing);
        actor.SetExtraSpeed(0);
    }
    bool Update(CCharacterActor& actor) override {
        if (m_Turn && actor.TurnTowards(true)) return false;
        return LeadWrapped(actor, m_Saved);
    }

private:
    int m_Lead, m_Trailing;
    bool m_Turn;
};

}  // namespace

CCharacterActor::CCharacterActor() {
    CSinTable::Init();
    m_Lead.GetPart().SetSpeed(m_BaseSpeed + m_ExtraSpeed);
    m_Trailing.GetPart().SetSpeed(m_BaseSpeed + m_ExtraSpeed);
    m_Widget.AddChild(&m_Lead);
    m_Widget.AddChild(&m_Trailing);
    m_States[0] = std::make_unique<CIdleState>();
    m_States[1] = std::make_unique<CSlideState>(3, 0, 1, false);
    m_States[2] = std::make_unique<CSlideState>(4, 1, 0, true);
    m_States[3] = std::make_unique<CSlideState>(3, 0, -1, false);
    m_States[4] = std::make_unique<CSlideState>(5, -1, 0, true);
    for (int group = 0; group < 4; ++group)
        for (int direction = 0; direction < 4; ++direction)
            m_States[5 + group * 4 + direction] = std::make_unique<CMoveState>(group, direction);
    m_States[21] = std::make_unique<CReactionState>(15, 15, false);
    m_States[22] = std::make_unique<CWaitState>();
    m_States[23] = std::make_unique<CArrivedState>();
    m_States[24] = std::make_unique<CReactionState>(16, -1, true);
    m_States[25] = std::make_unique<CPlayState>(13, 14, true);
    m_States[26] = std::make_unique<CPlayState>(16, 14, true);
    m_States[27] = std::make_unique<CPlayState>(12, 12, false);
}

CCharacterActor::~CCharacterActor() {
    for (auto& state : m_States) state.reset();
    m_Widget.RemoveAllChildren();
}

void CCharacterActor::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    PlaceParts();
}

void CCharacterActor::SetBaseSpeed(int value) {
    m_BaseSpeed = value;
    m_Lead.GetPart().SetSpeed(m_BaseSpeed + m_ExtraSpeed);
    m_Trailing.GetPart().SetSpeed(m_BaseSpeed + m_ExtraSpeed);
}

void CCharacterActor::SetExtraSpeed(int value) {
    m_ExtraSpeed = value;
    m_Lead.GetPart().SetSpeed(m_BaseSpeed + m_ExtraSpeed);
    m_Trailing.GetPart().SetSpeed(m_BaseSpeed + m_ExtraSpeed);
}

void CCharacterActor::SetHeading(int heading) {
    m_Heading = heading & 511;
    PlaceParts();
}

void CCharacterActor::SetPartAnimation(int part, int number) {
    (part == 0 ? m_Lead : m_Trailing).GetPart().SetAnimation(number);
}

bool CCharacterActor::HitTest(int x, int y) {
    return m_Lead.GetPart().HitTest(x, y) || m_Trailing.GetPart().HitTest(x, y);
}

void CCharacterActor::PlaceParts() {
    const double c = Cos(m_Heading);
    const double s = Sin(m_Heading);
    m_Lead.SetPosition(m_X, m_Y);
    m_Trailing.SetPosition(static_cast<int>(m_X - kRadius * c), static_cast<int>(m_Y + kRadius * s));
    m_CentreX = static_cast<int>(m_X - kRadius * c);
    m_CentreY = static_cast<int>(m_Y + kRadius / 2 * (s + 1));
    // Facing away (headings past 256) the lead part goes on top.
    m_Widget.RemoveAllChildren();
    m_LeadOnTop = m_Heading > 256;
    if (m_Heading <= 256) {
        m_Widget.AddChild(&m_Lead);
        m_Widget.AddChild(&m_Trailing);
    } else {
        m_Widget.AddChild(&m_Trailing);
        m_Widget.AddChild(&m_Lead);
    }
}

bool CCharacterActor::TurnTowards(bool horizontal) {
    const int h = m_Heading;
    if (horizontal ? (h == 0 || h == 256) : (h == 128 || h == 384)) return false;
    const int d = 8 * m_Step;
    int turned;
    if (h < 128)
        turned = horizontal ? std::max(h - d, 0) : std::min(h + d, 128);
    else if (h < 256)
        turned = horizontal ? std::min(h + d, 256) : std::max(h - d, 128);
    else if (h < 384)
        turned = horizontal ? std::max(h - d, 256) : std::min(h + d, 384);
    else
        turned = horizontal ? std::min(h + d, 512) : std::max(h - d, 384);
    SetHeading(turned);
    return true;
}

void CCharacterActor::_GetCursor(int& x, int& y) {
    const std::uint64_t packed = GetCursorClientPos();
    x = static_cast<std::int32_t>(packed & 0xFFFFFFFFu);
    y = static_cast<std::int32_t>(packed >> 32);
}

std::uint32_t CCharacterActor::_Seed() { return GetTickCount(); }

void CCharacterActor::ChooseNextState() {
    CRandom random;
    random.Seed(_Seed());
    int cx = 0, cy = 0;
    _GetCursor(cx, cy);
    const double dx = static_cast<double>(cx) - m_CentreX;
    const double dy = static_cast<double>(cy) - m_CentreY;
    const int distance = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    const int angle = static_cast<int>(std::atan2(dy, dx) * kAngleScale) & 511;
    const auto keep = [&] {
        const std::uint32_t r = random.Next();
        return m_LowBits ? (r & 7) == 0 : (r & 14) == 0;
    };

    if (m_Current == kStateWait) {
        if (distance < 200) m_Next = kStateArrived;
        return;
    }
    if (distance < 200) {
        // Near (flee) or middle (shy away): away from the cursor, now and then
        // in a random direction.
        const int group = distance < 100 ? 17 : 13;
        if (keep()) return;
        if ((random.Next() & 7) == 0) {
            m_Next = group + static_cast<int>(random.Next() & 3);
            return;
        }
        if (angle >= 64 && angle <= 191)
            m_Next = group;  // cursor above: down
        else if (angle >= 192 && angle <= 319)
            m_Next = group + 2;  // cursor left: right
        else if (angle >= 320 && angle <= 447)
            m_Next = group + 1;  // cursor below: up
        else
            m_Next = group + 3;  // cursor right: left
        return;
    }
    if (keep()) return;
    if (m_MayWait && (random.Next() & 31) == 0) {
        m_Next = kStateWait;
        return;
    }
    if ((random.Next() & 3) == 0 || m_Current == kStateClicked) m_Next = 9 + static_cast<int>(random.Next() & 3);
}

void CCharacterActor::_HandleEdge(int state) {
    if (state < 0 || state >= kStates) return;
    const int x = m_X, y = m_Y;
    if (x > kBoxLeft && x < kBoxRight && y > kBoxTop && y < kBoxBottom) return;
    if (x < kOuterLeft || x > kOuterRight || y < kOuterTop || y > kOuterBottom) SetPosition(kHomeX, kHomeY);
    const int group = GroupOf(state);
    if (group < 0) return;
    const int direction = m_States[state]->GetDirection();
    if ((x <= kBoxLeft && direction == ActorState::kLeft) || (x >= kBoxRight && direction == ActorState::kRight))
        m_Next = y >= 262 ? group + 1 : group;
    else if ((y <= kBoxTop && direction == ActorState::kUp) || (y >= kBoxBottom && direction == ActorState::kDown))
        m_Next = x >= 342 ? group + 3 : group + 2;
}

void CCharacterActor::Update() {
    if (m_Next < -1 || m_Next >= kStates) m_Next = -1;
    if (m_Next != -1) {
        m_Previous = m_Current;
        m_Current = m_Next;
        m_Next = -1;
        m_States[m_Current]->Enter(*this);
    }
    if (m_Current >= 0 && m_Current < kStates) {
        if (m_States[m_Current]->Update(*this)) ChooseNextState();
    } else {
        ChooseNextState();
    }
    _HandleEdge(m_Next);
    _HandleEdge(m_Current);
    m_Widget.Update();
}
