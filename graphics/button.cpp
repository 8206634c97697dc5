/*
 * Implements the button state machine over one sprite. Hit tests move the button between states
 * and call the listener. SetState runs the entered state's hook at once and leaves its animation
 * pending; Update then steps that animation once per frame until it reports done, and only then
 * shows the current state's cell. Push and toggle buttons share the HitTest entry and differ by
 * _IsToggle. State buttons add a click countdown run from Update, and the effect variants replace
 * the hover hook and animation with a pop that moves the sprite, which the base hook puts back
 * from m_X, m_Y and m_Alpha.
 */
#include "graphics/button.h"

#include <cstdint>

#include "engine/mouse_position.h"

namespace {

bool IsValidState(int state) { return state >= 0 && state < CButton::kStateCount; }

}  // namespace

void CButton::SetPosition(int x, int y) {
    // The button keeps its own copy because the pop moves the sprite's destination, and the base
    // hook restores it from these fields.
    m_Sprite.SetPosition(x, y);
    m_X = x;
    m_Y = y;
}

void CButton::SetAlpha(int alpha) {
    m_Sprite.SetAlpha(alpha);
    m_Alpha = alpha;
}

bool CButton::Load(const std::string& name, int columns, int rows, bool colorKey) {
    const bool ok = m_Sprite.Load(name, columns, rows, colorKey);
    // Position and opacity are reset even when loading fails.
    SetPosition(0, 0);
    // 256 is also the value m_Alpha starts with.
    SetAlpha(256);
    return ok;
}

void CButton::SetImage(CSurfaceBase* image, int columns, int rows) {
    m_Sprite.SetImage(image, columns, rows);
    SetPosition(0, 0);
    SetAlpha(256);
}

void CButton::SetStateCell(int state, int column, int row) {
    if (!IsValidState(state)) return;
    m_Cells[state][0] = column;
    m_Cells[state][1] = row;
}

void CButton::GetStateCell(int state, int& column, int& row) {
    // Zeroed first, so an invalid state still leaves both outputs set.
    column = row = 0;
    if (!IsValidState(state)) return;
    column = m_Cells[state][0];
    row = m_Cells[state][1];
}

void CButton::_ShowStateCell(int state) {
    if (IsValidState(state)) m_Sprite.SetCell(m_Cells[state][0], m_Cells[state][1]);
}

void CButton::SetState(int state) {
    if (!IsValidState(state)) return;
    // Stored as state + 1 so that 0 can mean no animation is pending. For a plain CButton,
    // _StateAnimation returns true at once, so the new cell appears on the next Update, not here.
    m_PendingAnimation = state + 1;
    _StateHook(state);
    m_State = state;
}

void CButton::SetStateQuietly(int state) {
    // m_PendingAnimation is not cleared here, so an animation entered earlier still runs in Update
    // and then shows this state's cell.
    m_State = state;
    _ShowStateCell(state);
}

void CButton::_StateHook(int) {
    // Undoes the pop: the sprite goes back to the button's own position and opacity.
    m_Sprite.SetPosition(m_X, m_Y);
    m_Sprite.SetAlpha(m_Alpha);
}

bool CButton::_StateAnimation(int) { return true; }

void CButton::Lock(int frames) {
    // A negative count would count down for ever: it locks until Unlock too.
    m_LockCount = frames <= 0 ? -1 : frames;
}

void CButton::Update() {
    // Counts down a timed lock: Lock(3) sets 3, and after the third Update the count is 0 and
    // IsLocked is false. The -1 set by Lock(0) never changes here.
    if (m_LockCount > 0) --m_LockCount;
    // For a state button this may call SetStateQuietly, which shows its cell at once.
    _CountDownClick();
    if (m_PendingAnimation != 0) {
        const int p = m_PendingAnimation;
        // An out-of-range pending value is dropped as if finished. When the animation reports
        // done, the cell of m_State is shown, and that can differ from the animated state if
        // SetStateQuietly ran since.
        if (p < 1 || p > kStateCount || _StateAnimation(p - 1)) {
            _ShowStateCell(m_State);
            m_PendingAnimation = 0;
        }
    }
    m_Sprite.Update();
}

bool CButton::_IsInside(int x, int y) {
    RECT clip;
    m_Sprite.GetClipRect(clip);
    // The comparisons are strict, so a cursor on any edge counts as outside. For example, with m_X
    // = 10 and w = 20, x = 10 and x = 30 miss, and 11 to 29 hit.
    if (!(clip.left < x && x < clip.right && clip.top < y && y < clip.bottom)) return false;
    int w = 0, h = 0;
    m_Sprite.GetCellSize(w, h);
    // Widened to 64 bits so that px + w and py + h cannot overflow int.
    const std::int64_t px = m_X, py = m_Y;
    return px < x && x < px + w && py < y && y < py + h;
}

bool CButton::IsMouseOver() {
    const std::uint64_t pos = GetCursorClientPos();
    // x sits in the low 32 bits and y in the high 32. Each half is reinterpreted as signed, so
    // positions left of or above the client area stay negative.
    const auto x = static_cast<std::int32_t>(static_cast<std::uint32_t>(pos));
    const auto y = static_cast<std::int32_t>(static_cast<std::uint32_t>(pos >> 32));
    return _IsInside(x, y);
}

void CButton::HitTest(int x, int y, bool clicked) {
    if (_IsToggle())
        _ToggleHitTest(x, y, clicked);
    else
        _PushHitTest(x, y, clicked);
}

void CButton::_PushHitTest(int x, int y, bool clicked) {
    // Push buttons react only from normal or hover; once pressed they wait for Unclick or a state
    // button's countdown.
    if (IsLocked() || (m_State != kNormal && m_State != kHover)) return;
    const bool inside = _IsInside(x, y);
    if (inside && clicked) {
        SetState(kPressed);
        _NotifyClick();
        // Plain push buttons report the end of the click at once and stay pressed. State buttons
        // instead arm a countdown that reports it later from Update.
        if (_ReportsDoneAtOnce())
            _NotifyClickDone();
        else
            _ArmClickCountdown();
    } else if (inside) {
        // Hover is reported once, on the move from normal, not on every frame the cursor stays
        // inside.
        if (m_State == kNormal) {
            SetState(kHover);
            _NotifyHover();
        }
    } else if (m_State == kHover) {
        SetState(kNormal);
    }
}

void CButton::_ToggleHitTest(int x, int y, bool clicked) {
    // Toggle states pair up: kNormal and kHover while off, kPressed and kOnHover while on. Both
    // disabled states ignore the mouse.
    if (IsLocked() || m_State == kDisabled || m_State == kDisabledOn) return;
    const bool inside = _IsInside(x, y);
    if (inside && clicked) {
        // A click flips the toggle. The hover form of the new state is chosen from the live cursor
        // (IsMouseOver), not from x and y.
        if (IsOn()) {
            SetState(IsMouseOver() ? kHover : kNormal);
            _NotifyClickDone();
        } else {
            SetState(IsMouseOver() ? kOnHover : kPressed);
            _NotifyClick();
        }
    } else if (inside) {
        // Entering while on moves pressed to on-hover, and while off moves normal to hover;
        // leaving reverses each.
        if (IsOn() && m_State == kPressed) {
            SetState(kOnHover);
            _NotifyHover();
        } else if (!IsOn() && m_State == kNormal) {
            SetState(kHover);
            _NotifyHover();
        }
    } else if (IsOn() && m_State == kOnHover) {
        SetState(kPressed);
    } else if (!IsOn() && m_State == kHover) {
        SetState(kNormal);
    }
}

void CButton::Click() {
    // Reports both the click and its end at once, with no hook or animation; the button stays
    // pressed until Unclick.
    SetStateQuietly(kPressed);
    _NotifyClick();
    _NotifyClickDone();
}

void CButton::Unclick() { SetStateQuietly(IsMouseOver() ? kHover : kNormal); }

void CButton::SetOn() { SetStateQuietly(kPressed); }

void CButton::SetOff() { SetStateQuietly(IsMouseOver() ? kHover : kNormal); }

void CButton::Disable() {
    if (m_State == kDisabled) return;
    // A second Disable returns early, so the saved state is not overwritten with kDisabled.
    m_SavedState = m_State;
    SetState(kDisabled);
}

// Goes through SetState, so the hook and animation of the restored state run. Without an earlier
// Disable, the restored state is kNormal or the last saved one.
void CButton::Enable() { SetState(m_SavedState); }

void CButton::Disable2() {
    if (m_State == kDisabledOn) return;
    m_SavedState = m_State;
    SetState(kDisabledOn);
}

void CButton::Enable2() { SetState(m_SavedState); }

// ---- The pop ----

void CButtonPop::Begin(CButton& button) {
    int w = 0, h = 0;
    button.GetSprite().GetCellSize(w, h);
    // Sized to the current cell; Step offsets the effect's rectangle by the button's position.
    m_Effect.Init(w, h);
    m_Effect.SetDuration(5);
    m_Effect.Start(CButtonEffect::kPop);
}

bool CButtonPop::Step(CButton& button) {
    int x = 0, y = 0;
    button.GetPosition(x, y);
    m_Effect.Update();
    RECT r;
    m_Effect.GetRect(r);
    // Each step sets the sprite's destination to the effect's rectangle moved to the button's
    // position; the base hook later resets it with SetPosition.
    button.GetSprite().SetDestRect(x + r.left, y + r.top, x + r.right, y + r.bottom);
    return !m_Effect.IsRunning();
}

void CEffectButton::_StateHook(int state) {
    // Only hover pops; every other state uses the base hook. The hover cell is shown here at once
    // rather than after the animation, so the pop plays over it.
    if (state != kHover) return CButton::_StateHook(state);
    m_Pop.Begin(*this);
    _ShowStateCell(kHover);
}

bool CEffectButton::_StateAnimation(int state) {
    if (state != kHover) return CButton::_StateAnimation(state);
    return m_Pop.Step(*this);
}

void CEffectStateButton::_StateHook(int state) {
    if (state != kHover) return CStateButton::_StateHook(state);
    m_Pop.Begin(*this);
    _ShowStateCell(kHover);
}

bool CEffectStateButton::_StateAnimation(int state) {
    if (state != kHover) return CStateButton::_StateAnimation(state);
    return m_Pop.Step(*this);
}

void CEffectToggleButton::_StateHook(int state) {
    if (state != kHover) return CToggleButton::_StateHook(state);
    m_Pop.Begin(*this);
    _ShowStateCell(kHover);
}

bool CEffectToggleButton::_StateAnimation(int state) {
    if (state != kHover) return CToggleButton::_StateAnimation(state);
    return m_Pop.Step(*this);
}

// ---- State buttons ----

void CStateButton::_CountDownClick() {
    // Runs only while pressed, so a countdown of 0 or a state changed by hand stops it.
    if (m_ClickCountdown <= 0 || m_State != kPressed) return;
    // With the default delay of 4, the end of the click is reported on the fourth Update after the
    // click.
    if (--m_ClickCountdown > 0) return;
    _NotifyClickDone();
    SetStateQuietly(IsMouseOver() ? kHover : kNormal);
}

// ---- Toggles ----

void CToggleButton::Click() {
    // Turns the toggle on without reporting done; Unclick reports it.
    SetStateQuietly(kPressed);
    _NotifyClick();
}

void CToggleButton::Unclick() {
    CButton::Unclick();
    _NotifyClickDone();
}

void CToggleButton::SetOn() { SetStateQuietly(IsMouseOver() ? kOnHover : kPressed); }
