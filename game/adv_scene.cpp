/*
 * Runs the adventure scene: picture layers, particles, the message window with its frame bars, the
 * message history, and touch reactions. Two widget trees share most part objects: tree A shows the
 * message panel and caption, and tree B shows the reaction text and caption. Update picks one of
 * two per-frame paths by m_ReactionMode, and each path freezes parts, updates its tree and then
 * handles input in a fixed order of priority before stepping the script. Persistent numbered
 * values and text slots in the game state are shared by the script commands, ResetScene and
 * ResumeSavedState, which rebuilds layers, reactions, weather and sounds from them.
 */
#include "game/adv_scene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/file.h"
#include "engine/game_state.h"
#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "engine/random.h"
#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "game/game_app_main.h"
#include "game/parts/bonus_exporter.h"
#include "game/screen_ids.h"
#include "game/system_config.h"
#include "game/system_settings.h"
#include "game/text_history.h"
#include "graphics/mouse_cursor.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "platform/system.h"

namespace {

// Channel of spoken lines: it is halted on every advance and history move, blocks auto advance
// while playing, and is the channel ReplayVoice plays on.
constexpr int kVoiceChannel = 11;
// Codes passed to the input's GetButton; the wheel codes (256, 257) sit beside the key codes in
// the same lookup.
constexpr int kKeyLeft = 1, kKeyRight = 2, kKeyEnter = 13, kKeyControl = 17, kKeySpace = 32;
constexpr int kKeyPageUp = 33, kKeyPageDown = 34, kWheelUp = 256, kWheelDown = 257;
constexpr COLORREF kHistoryColour = 0x00FFFF;
constexpr COLORREF kReactionColour = 0xBEBEFF;
// The last line of the picture area a touch reaction can be clicked in.
constexpr int kReactionAreaBottom = 345;

// States 1 and 3 both count as held here, while the single-press checks in this file compare with
// 1 alone and so accept only state 1.
bool IsDown(int state) { return state == 1 || state == 3; }

// Pan codes of messages and reactions to the sound manager's presets.
bool PanPreset(int code, int& preset) {
    // Code 0..4 selects a preset; for example code 3 gives -1. Out-of-range codes return false and
    // leave preset untouched, so ReplayVoice then keeps the channel's current pan mode.
    static constexpr int kPresets[] = {0, 2, 1, -1, -2};
    if (code < 0 || code > 4) return false;
    preset = kPresets[code];
    return true;
}

// Per kind of reaction (0 scene, 1 picture): whether an entry was chosen yet
// in this run, and the last entry chosen.
struct ReactionTurn {
    bool started = false;
    int entry = 0;
};
// Shared by every CAdvScene and kept for the whole run, so the rotation through entries continues
// across scenes; RunTouchReaction indexes it by reaction kind.
ReactionTurn s_Turns[2];

}  // namespace

// The handler set is built before the script is given its raw pointer; the script never owns it,
// and the destructor detaches it before freeing it.
CAdvScene::CAdvScene() {
    m_FrameBars.CreateSystemBar(this);
    m_Handlers = std::make_unique<CAdvHandlerSet>(this);
    InstallScriptHandlers(*m_Handlers, *this);
    m_Script.SetHandlerSet(m_Handlers.get());
}

// Detaching the handler set from the script comes before m_Handlers.reset(), so the script is
// never left holding a freed pointer. The trees drop their children because those parts are
// members of this scene.
CAdvScene::~CAdvScene() {
    m_Reactions.Clear();
    m_ReadFlags.reset();
    m_Script.SetHandlerSet(nullptr);
    m_Handlers.reset();
    m_TreeA.RemoveAllChildren();
    m_TreeB.RemoveAllChildren();
}

// ---- access ----

CGameApp* CAdvScene::GetGame() const { return m_Host ? m_Host->GetGame() : nullptr; }

// A story sound manager set on the scene takes precedence over the game's own manager.
CSoundManagerBase* CAdvScene::GetStorySound() const {
    if (m_StorySound) return m_StorySound;
    CGameApp* game = GetGame();
    return game ? game->GetSoundManager() : nullptr;
}

CGameState* CAdvScene::GetGameState() {
    CGameApp* game = GetGame();
    return game ? game->GetGameState() : nullptr;
}

int CAdvScene::GetEditionLevel() { return GetAnimeDataLevel(); }

// With no game or no input, every key reads as state 0, so no press is ever seen.
int CAdvScene::_Key(int code) const {
    CGameApp* game = GetGame();
    return game && game->GetInput() ? game->GetInput()->GetButton(code) : 0;
}

// Falls back to the configuration defaults when the game has no system config, so options still
// read sensibly before one exists.
std::int32_t CAdvScene::_Option(int n) const {
    CGameApp* game = GetGame();
    return game && game->GetSystemConfig() ? game->GetSystemConfig()->GetSaved(n) : CSystemConfig::GetDefault(n);
}

std::int32_t CAdvScene::_Value(int n) const {
    CGameApp* game = GetGame();
    return game && game->GetGameState() ? game->GetGameState()->GetValue(n) : 0;
}

void CAdvScene::_SetValue(int n, std::int32_t value) {
    if (CGameState* state = GetGameState()) state->SetValue(n, value);
}

std::string CAdvScene::_ScriptName() const {
    CGameApp* game = GetGame();
    return game && game->GetGameState() ? game->GetGameState()->GetText(kSlotScript) : std::string();
}

// A left press, a space press or a held wheel-down step advances, but not while the cursor is over
// a frame bar, whose buttons take that click.
bool CAdvScene::_IsAdvanceInput() {
    const bool input = _Key(kKeyLeft) == 1 || _Key(kKeySpace) == 1 || IsDown(_Key(kWheelDown));
    return input && !m_FrameBars.IsCursorOverBar();
}

// ---- scene interface ----

void CAdvScene::Start(CSurfaceBase*) {
    // Tree A and tree B hold the same layers, bars, icons and history parts; they differ only in
    // the text panel and caption, which are the message pair in A and the reaction pair in B.
    m_Layers.SetOwner(this);
    m_FrameBars.SetOwner(this);
    m_Particles.Clear();
    CDisplayPart* const treeA[] = {&m_Layers,      &m_Particles, &m_FrameBars,     &m_WaitIcon,
                                   &m_ModeIcon,    &m_Message,   &m_HistoryText,   &m_Caption,
                                   &m_HistoryCaption, &m_DatePanel};
    m_TreeA.RemoveAllChildren();
    for (CDisplayPart* part : treeA) m_TreeA.AddChild(part);
    m_Caption.SetFadeOnClear(true);
    m_HistoryText.SetColor(kHistoryColour);
    // Back starts at state 0 while forward and replay start at 3, the same layout LeaveHistory
    // restores.
    _SetButton(kButtonBack, 0);
    _SetButton(kButtonForward, 3);
    _SetButton(kButtonReplay, 3);
    RefreshBarButtons();
    // The transparency is a percentage: a stored value outside 0..100 is kept
    // inside it, so the window's opacity never leaves 0..256.
    m_FrameBars.SetAlpha((100 - std::clamp(_Option(CSystemConfig::kWindowTransparency), 0, 100)) * 256 / 100);
    m_DatePanel.SetGame(GetGame());
    CDisplayPart* const treeB[] = {&m_Layers,       &m_Particles,  &m_FrameBars,       &m_WaitIcon,
                                   &m_ModeIcon,     &m_ReactionText, &m_HistoryText,   &m_ReactionCaption,
                                   &m_HistoryCaption, &m_DatePanel};
    m_TreeB.RemoveAllChildren();
    for (CDisplayPart* part : treeB) m_TreeB.AddChild(part);
    m_ReactionText.SetColor(kReactionColour);
    m_Message.SetWordLinks(true);
    m_HistoryText.SetWordLinks(true);
    m_ReactionText.SetWordLinks(true);
    m_TreeA.InvalidateAll();
}

// Showing all children after the draw undoes the per-frame hides from _FreezeParts, which runs
// again on the next Update; while the history is open or the UI is hidden, the hides are kept
// instead.
void CAdvScene::Draw(CSurfaceBase* target) {
    CWidget& tree = _Tree();
    tree.DrawDirty(target);
    if (!m_HistoryOpen && !m_UiHidden) tree.ShowAll();
}

// Full redraw of the active tree that also re-reads the bar buttons and opacity; RunTouchReaction
// and EndTouchReaction call it after switching modes.
void CAdvScene::Restore(CSurfaceBase* target) {
    RefreshBarButtons();
    // Same opacity as in Start: for example, a transparency of 30 gives 70 * 256 / 100 = 179 by
    // integer division.
    m_FrameBars.SetAlpha((100 - std::clamp(_Option(CSystemConfig::kWindowTransparency), 0, 100)) * 256 / 100);
    _Tree().DrawAll(target);
}

// Only tree A is emptied here; tree B keeps its children until the next Start or the destructor.
void CAdvScene::End(CSurfaceBase*) { m_TreeA.RemoveAllChildren(); }

// ---- update ----

void CAdvScene::_FreezeParts(CWidget& tree, CTextPanel& text, CAdvCaptionPart& caption) {
    bool any = false;
    if (m_FrameBars.IsSliding()) {
        tree.FreezeChild(&text);
        tree.HideChild(&text);
        tree.HideChild(&caption);
        any = true;
    }
    if (m_FrameBars.IsBarPageB()) {
        // While the second bar page is shown, the pictures, text and icons are frozen but stay
        // visible.
        for (CDisplayPart* part : {static_cast<CDisplayPart*>(&m_Layers), static_cast<CDisplayPart*>(&text),
                                   static_cast<CDisplayPart*>(&m_WaitIcon), static_cast<CDisplayPart*>(&m_ModeIcon)})
            tree.FreezeChild(part);
        any = true;
    }
    if (m_HistoryOpen) {
        tree.HideChild(&caption);
        tree.ShowChild(&m_HistoryCaption);
        any = true;
    }
    if (m_UiHidden) {
        for (CDisplayPart* part : {static_cast<CDisplayPart*>(&text), static_cast<CDisplayPart*>(&m_HistoryText),
                                   static_cast<CDisplayPart*>(&m_FrameBars), static_cast<CDisplayPart*>(&m_ModeIcon)}) {
            tree.FreezeChild(part);
            tree.HideChild(part);
        }
        tree.HideChild(&m_WaitIcon);
        tree.HideChild(&caption);
        tree.HideChild(&m_HistoryCaption);
        any = true;
    }
    if (!any) {
        tree.ShowChild(&caption);
        tree.ShowChild(&m_HistoryCaption);
    }
}

// Brings back the bars and icons, then either the history text and caption or the given text panel
// and caption, depending on whether the history is open. The same transition as _HideUi is
// started.
void CAdvScene::_ShowUi(CWidget& tree, CTextPanel& text, CAdvCaptionPart& caption) {
    m_UiHidden = false;
    for (CDisplayPart* part : {static_cast<CDisplayPart*>(&m_WaitIcon), static_cast<CDisplayPart*>(&m_HistoryText),
                               static_cast<CDisplayPart*>(&m_FrameBars), static_cast<CDisplayPart*>(&m_ModeIcon)}) {
        tree.UnfreezeChild(part);
        tree.ShowChild(part);
    }
    if (m_HistoryOpen) {
        tree.ShowChild(&m_HistoryText);
        tree.ShowChild(&m_HistoryCaption);
    } else {
        tree.UnfreezeChild(&text);
        tree.ShowChild(&text);
        tree.ShowChild(&caption);
    }
    tree.InvalidateAll();
    if (CGameApp* game = GetGame(); game && game->GetSceneManager()) game->GetSceneManager()->StartTransition(2, 5);
}

// Hides and freezes the window parts until _ShowUi. The _FreezeParts pass keeps them frozen every
// frame while m_UiHidden is set, because the callers unfreeze all parts after each update.
void CAdvScene::_HideUi(CWidget& tree, CTextPanel& text, CAdvCaptionPart& caption) {
    m_UiHidden = true;
    for (CDisplayPart* part : {static_cast<CDisplayPart*>(&m_WaitIcon), static_cast<CDisplayPart*>(&text),
                               static_cast<CDisplayPart*>(&m_FrameBars), static_cast<CDisplayPart*>(&m_ModeIcon),
                               static_cast<CDisplayPart*>(&m_HistoryText)}) {
        tree.FreezeChild(part);
        tree.HideChild(part);
    }
    tree.HideChild(&caption);
    tree.HideChild(&m_HistoryCaption);
    tree.InvalidateAll();
    if (CGameApp* game = GetGame(); game && game->GetSceneManager()) game->GetSceneManager()->StartTransition(2, 5);
}

// Works only while the bars are shown and the UI is visible. Wheel up or page up moves to an older
// record and opens the history if needed; wheel down or page down moves toward the newest record
// and does nothing while the history is closed.
bool CAdvScene::_HistoryKeys() {
    if (!m_FrameBars.IsShown() || m_UiHidden) return false;
    if (IsDown(_Key(kWheelUp)) || _Key(kKeyPageUp) == 1) {
        HistoryBack();
        return true;
    }
    if (IsDown(_Key(kWheelDown)) || _Key(kKeyPageDown) == 1) {
        HistoryForward();
        return true;
    }
    return false;
}

// The history's keys, and while it is open its word links and the clicks
// that leave it; true when the frame is the history's. A key that leaves the
// history hands the frame on: a wheel turn down then also advances the message
// shown before the history opened.
bool CAdvScene::_HistoryInput() {
    // The result is not used; whether the history is open after the keys decides whether this
    // frame belongs to it.
    _HistoryKeys();
    if (!m_HistoryOpen) return false;
    // A word link clicked in the history opens the dictionary; the result is not checked, so the
    // close test below still runs.
    _WordLinkAt(m_HistoryText, true);
    if (m_HistoryOpen && (_Key(kKeyRight) == 1 || _Key(kKeyLeft) == 1) && !m_FrameBars.IsCursorOverBar())
        LeaveHistory();
    return true;
}

// The bounds are strict, so a cursor exactly on a link's edge misses it. The first link under the
// cursor sets cursor frame 2 and ends the scan; the function returns true only when a left press
// opened the dictionary on that link.
bool CAdvScene::_WordLinkAt(CTextPanel& text, bool click) {
    CGameApp* game = GetGame();
    if (!game || !game->GetMousePosition()) return false;
    int x = 0, y = 0;
    game->GetMousePosition()->GetPosition(x, y);
    for (const CTextPanel::WordLink& link : text.GetLinks()) {
        if (!(link.left < x && x < link.right && link.top < y && y < link.bottom)) continue;
        if (game->GetCursor()) game->GetCursor()->SetFrame(2);
        if (click && _Key(kKeyLeft) == 1) {
            _OpenDictionary(link.word);
            return true;
        }
        return false;
    }
    return false;
}

// Sets values 183 and 184 to -1 and stores the word before switching, so the dictionary word
// screen reads them. CallSceneKeeping is used instead of a plain switch, and a transition follows.
void CAdvScene::_OpenDictionary(int word) {
    _SetValue(183, -1);
    _SetValue(184, -1);
    _SetValue(kValueWord, word);
    CGameApp* game = GetGame();
    if (!game) return;
    if (game->GetCursor()) game->GetCursor()->SetFrame(1);
    if (game->GetSceneSwitcher()) game->GetSceneSwitcher()->CallSceneKeeping(kScreenDicWord);
    if (game->GetSceneManager()) game->GetSceneManager()->StartTransition(2, 15);
}

// The countdown runs only with auto advance option 1 and a message or reaction up. While the text
// is still typing it is reset to the full delay, so the wait starts when typing ends. For example,
// a delay of 80 reaches -1 on the 81st idle frame, and IsAutoDue is then true.
void CAdvScene::_StepAutoAdvance(CTextPanel& text) {
    if (_Option(CSystemConfig::kAutoAdvance) == 1 && (m_MessageShown || m_ReactionMode)) {
        if (text.IsBusy()) SetAutoDelay(m_MessageLength);
        else --m_AutoCountdown;
    } else {
        SetAutoDelay(m_MessageLength);
    }
}

// During skip the message is drawn and presented at once, so a skipped message still shows for at
// least this one frame.
void CAdvScene::_PresentSkipFrame(CWidget& tree) {
    CGameApp* game = GetGame();
    if (!game) return;
    tree.Draw(game->GetDrawTarget(), 0, 0, kScreenWidth, kScreenHeight);
    game->Present();
}

void CAdvScene::Update(CSurfaceBase* target) {
    if (m_ReactionMode) _UpdateReaction(target);
    else _UpdateNormal(target);
}

// Input is handled in a fixed order: the scene transition, sliding bars, the second bar page,
// hidden UI, staging waits, picture animations, turning skip off, the history, hiding the UI,
// touch reactions, word links, then advancing. Each case that fires returns, so one frame acts on
// one of them.
void CAdvScene::_UpdateNormal(CSurfaceBase*) {
    CGameApp* game = GetGame();
    m_Layers.UpdateMovie();
    if (game && game->GetCursor()) game->GetCursor()->SetFrame(1);
    _FreezeParts(m_TreeA, m_Message, m_Caption);
    m_TreeA.Update();
    m_TreeA.UnfreezeAll();

    // While a transition is running or finished, the scene waits unless m_EffectRunning is set;
    // the flag is cleared once the manager is idle again.
    if (CSceneManager* manager = game ? game->GetSceneManager() : nullptr) {
        const int state = manager->GetState();
        if ((state == CSceneManager::kRunning || state == CSceneManager::kFinished) && !m_EffectRunning) return;
        if (state == CSceneManager::kIdle) m_EffectRunning = false;
    }
    if (m_FrameBars.IsSliding()) return;
    // On the second bar page only a right press or Enter away from the bars does anything: a sound
    // plays and the first page returns.
    if (m_FrameBars.IsBarPageB()) {
        if ((_Key(kKeyRight) == 1 || _Key(kKeyEnter) == 1) && !m_FrameBars.IsCursorOverBar()) {
            if (game && game->GetSoundManager()) game->GetSoundManager()->PlayLevels(43, false);
            m_FrameBars.SetBarPage(false);
        }
        return;
    }
    // While the UI is hidden, a left or right press or Enter brings it back and is used up by
    // that.
    if (m_UiHidden) {
        if (_Key(kKeyLeft) == 1 || _Key(kKeyRight) == 1 || _Key(kKeyEnter) == 1) _ShowUi(m_TreeA, m_Message, m_Caption);
        return;
    }
    // A staging wait counts down one frame at a time, and skip, advance input, or the staging
    // waits setting being off ends it at once. Ending it refreshes the replay button, which stays
    // at state 3 while m_WaitArmed is set.
    if (m_WaitArmed) {
        if (m_WaitFrames > 0 && !IsSkipping() && !_IsAdvanceInput() && GetSystemSettings() &&
            GetSystemSettings()->GetStagingWaits()) {
            --m_WaitFrames;
            return;
        }
        m_WaitArmed = false;
        m_WaitFrames = 0;
        RefreshReplayButton();
        return;
    }
    // Waits until no picture layer is animating.
    if (m_WaitPictures) {
        for (int layer = 0; layer < CAdvPictureLayers::kPictureLayers; ++layer)
            if (m_Layers.IsLayerAnimating(layer)) return;
        m_WaitPictures = false;
        return;
    }
    // A right press while skip is on turns skip off and is used up, so it does not also hide the
    // UI.
    if (_Key(kKeyRight) == 1 && _Value(kValueSkip) != 0) {
        _SetValue(kValueSkip, 0);
        _SetButton(kButtonSkip, 0);
        return;
    }
    // A wheel turn that pages past the newest record leaves the history and
    // hands the frame on: it is then also taken as a click on the message.
    if (_HistoryInput()) return;
    // A right press or Enter that nothing above took hides the UI.
    if (_Key(kKeyRight) == 1 || _Key(kKeyEnter) == 1) {
        _HideUi(m_TreeA, m_Message, m_Caption);
        return;
    }
    int x = 0, y = 0;
    if (game && game->GetMousePosition()) game->GetMousePosition()->GetPosition(x, y);
    // RefreshModeIcon also updates the mode icon every frame; the reaction area is only tested
    // while the icon is on.
    if (RefreshModeIcon() && IsOverReactionArea(x, y)) {
        if (game && game->GetCursor()) game->GetCursor()->SetFrame(2);
        if (_Key(kKeyLeft) == 1) {
            RunTouchReaction();
            return;
        }
    }
    // A message set while the window slid in gets its caption once it is in.
    if (m_MessageShown && m_FrameBars.IsShown()) m_Caption.Appear();
    // The wait icon appears only once the message has finished typing.
    if (m_MessageShown && !m_Message.IsBusy()) m_WaitIcon.Show();
    else m_WaitIcon.Hide();
    // A clicked word link uses up the left press, so it does not also advance the message.
    if (_WordLinkAt(m_Message, true)) return;
    _StepAutoAdvance(m_Message);

    const bool skipping = IsSkipping();
    const bool advance = _IsAdvanceInput();
    const bool autoDue = IsAutoDue();
    // With no trigger, the script still steps while no message is up, running commands until the
    // next message appears.
    if (!advance && !skipping && !autoDue) {
        if (m_MessageShown || m_FrameBars.IsSliding()) return;
        StepScript();
        return;
    }
    if (!m_MessageShown) {
        StepScript();
        return;
    }
    // The first advance on a message that is still typing only completes its text; during skip the
    // same frame goes on to step past it.
    if (m_Message.IsBusy()) {
        m_Message.ShowAllNow();
        if (!skipping) return;
    }
    if (skipping) _PresentSkipFrame(m_TreeA);
    // The voice is halted before the next step so that it does not run on under the next message.
    if (game && game->GetSoundManager()) game->GetSoundManager()->HaltChannel(kVoiceChannel);
    StepScript();
}

// The reaction-mode counterpart of _UpdateNormal. Enter is not used, and there are no staging
// waits or skip toggle. Advancing past a fully typed reaction with no layer animating ends the
// reaction.
void CAdvScene::_UpdateReaction(CSurfaceBase*) {
    CGameApp* game = GetGame();
    m_Layers.UpdateMovie();
    int x = 0, y = 0;
    if (game && game->GetMousePosition()) game->GetMousePosition()->GetPosition(x, y);
    bool hit = false;
    // The || stops testing further layers after the first hit.
    for (int layer = 0; layer < CAdvPictureLayers::kPictureLayers; ++layer) hit = hit || m_Layers.HitTestLayer(layer, x, y);
    if (game && game->GetCursor()) game->GetCursor()->SetFrame(hit ? 2 : 1);
    _FreezeParts(m_TreeB, m_ReactionText, m_ReactionCaption);
    m_TreeB.Update();
    m_TreeB.UnfreezeAll();

    if (m_FrameBars.IsSliding()) return;
    if (m_FrameBars.IsBarPageB()) {
        if (_Key(kKeyRight) == 1 && !m_FrameBars.IsCursorOverBar()) {
            if (game && game->GetSoundManager()) game->GetSoundManager()->PlayLevels(43, false);
            m_FrameBars.SetBarPage(false);
        }
        return;
    }
    if (m_UiHidden) {
        if (_Key(kKeyLeft) == 1 || _Key(kKeyRight) == 1) _ShowUi(m_TreeB, m_ReactionText, m_ReactionCaption);
        return;
    }
    if (_HistoryInput()) return;
    if (_Key(kKeyRight) == 1) {
        _HideUi(m_TreeB, m_ReactionText, m_ReactionCaption);
        return;
    }
    bool animating = false;
    for (int layer = 0; layer < CAdvPictureLayers::kPictureLayers; ++layer)
        animating = animating || m_Layers.IsLayerAnimating(layer);
    if (m_ReactionText.IsBusy() || animating) m_WaitIcon.Hide();
    else m_WaitIcon.Show();
    _StepAutoAdvance(m_ReactionText);
    // Clicks over the bars never advance a reaction, even though the auto countdown above has
    // already stepped.
    if (m_FrameBars.IsCursorOverBar()) return;
    if (_WordLinkAt(m_ReactionText, true)) return;
    const bool skipping = IsSkipping();
    if (!_IsAdvanceInput() && !skipping && !IsAutoDue()) return;
    if (m_ReactionText.IsBusy()) {
        m_ReactionText.ShowAllNow();
        // During skip the whole of tree B is redrawn, so the completed text shows at once.
        if (skipping) m_TreeB.InvalidateAll();
        return;
    }
    if (animating) return;
    EndTouchReaction();
}

// ---- the script ----

void CAdvScene::LoadScript(const std::string& name) { LoadSceneScript(*this, name); }

// The position is stored before the step, and ResumeSavedState restarts from kValuePosition. On
// the end of the script, the script is marked viewed, the out position is marked read, the message
// is closed and the flow scene is requested. In every case the starting position is marked read
// afterward, and the out position and new current index are stored.
void CAdvScene::StepScript() {
    const int position = m_Script.GetCurrentIndex();
    _SetValue(kValuePosition, position);
    int out = position;
    const bool ended = m_Script.Step(out);
    if (ended) {
        if (CGameApp* game = GetGame()) game->MarkViewed(_ScriptName());
        if (m_ReadFlags && out >= 0) m_ReadFlags->SetRead(out, 1);
        CloseMessage();
        if (m_Host) m_Host->RequestGameScene(kGameSceneFlow);
    }
    if (m_ReadFlags && position >= 0) m_ReadFlags->SetRead(position, 1);
    _SetValue(kValueOutPosition, out);
    _SetValue(kValueCurrent, m_Script.GetCurrentIndex());
}

// Holding Control always skips. Otherwise the skip value must be on, and with the read-only option
// set the position must already be read. For example, with current -1 and out position 42, read
// flag 42 decides.
bool CAdvScene::IsSkipping() {
    if (IsDown(_Key(kKeyControl))) return true;
    if (_Value(kValueSkip) == 0) return false;
    if (_Option(CSystemConfig::kSkipReadOnly) == 0) return true;
    if (!m_ReadFlags) return false;
    const int current = _Value(kValueCurrent);
    const int position = current == -1 ? _Value(kValueOutPosition) : current;
    return position >= 0 && m_ReadFlags->IsRead(position);
}

void CAdvScene::ShowMessage(const std::string& text) {
    m_Message.SetText(text.c_str());
    m_MessageShown = true;
}

// During skip, ten caption updates are run at once, so the caption's clearing goes ten frames
// ahead instead of playing out over following frames.
void CAdvScene::CloseMessage() {
    m_Message.Clear();
    m_MessageShown = false;
    m_Caption.SetCaption(0);
    if (IsSkipping())
        for (int i = 0; i < 10; ++i) m_Caption.Update();
    m_WaitIcon.Hide();
    _SetButton(kButtonReplay, 3);
}

// Waits are dropped entirely while skipping, and an armed wait is disarmed.
void CAdvScene::SetWait(int frames) {
    if (IsSkipping()) {
        m_WaitArmed = false;
        return;
    }
    m_WaitArmed = true;
    m_WaitFrames = frames;
}

// Speeds 0 and 1 set typing interval and effect length. Speed 2 types instantly and completes any
// text still typing, but keeps the effect length from before. Other values leave both panels as
// they are.
void CAdvScene::ApplyTextSpeed() {
    const int speed = _Option(CSystemConfig::kTextSpeed);
    for (CTextPanel* text : {&m_Message, &m_ReactionText}) {
        if (speed == 0) {
            text->SetTypingInterval(2);
            text->SetEffectDuration(10);
        } else if (speed == 1) {
            text->SetTypingInterval(1);
            text->SetEffectDuration(8);
        } else if (speed == 2) {
            text->SetTypingInterval(0);
            if (text->IsBusy()) text->ShowAllNow();
        }
    }
}

// Length is the message length. For example, length 20 gives 4 * 20 = 80, so 160 frames at speed 0
// and 80 at speed 1; length 5 gives 20, which is raised to 30. Speed 2 sets 0, so the message is
// due after one idle frame. Other option values keep the current countdown.
void CAdvScene::SetAutoDelay(int length) {
    switch (_Option(CSystemConfig::kAutoAdvanceSpeed)) {
        case 0: m_AutoCountdown = 2 * std::clamp(4 * length, 30, 160); break;
        case 1: m_AutoCountdown = std::clamp(4 * length, 30, 160); break;
        case 2: m_AutoCountdown = 0; break;
        default: break;
    }
}

// While the voice channel plays, auto advance is never due, whatever the countdown.
bool CAdvScene::IsAutoDue() {
    CGameApp* game = GetGame();
    if (game && game->GetSoundManager() && game->GetSoundManager()->IsPlaying(kVoiceChannel)) return false;
    return m_AutoCountdown < 0;
}

// Nothing changes while the second bar page is shown. Skip and auto show state 2 when on and 0
// when off. In replay mode, buttons 0, 1 and 9 are set to 3 after the others.
void CAdvScene::RefreshBarButtons() {
    if (m_FrameBars.IsBarPageB()) return;
    _SetButton(kButtonSkip, _Value(kValueSkip) != 0 ? 2 : 0);
    _SetButton(kButtonAuto, _Option(CSystemConfig::kAutoAdvance) != 0 ? 2 : 0);
    RefreshReplayButton();
    if (_Value(kValueReplay) != 0)
        for (int button : {0, 1, 9}) _SetButton(button, 3);
}

// Fades channels 0 to 29 over 800.
void CAdvScene::FadeOutStorySounds() {
    CGameApp* game = GetGame();
    if (!game || !game->GetSoundManager()) return;
    for (int c = 0; c < 30; ++c) game->GetSoundManager()->FadeOut(c, 800);
}

// Clears every picture, decoration, particles, window, message and sound, then zeroes state
// values. The range 20..109 includes the sound flags and pans that RestoreSounds reads and the
// placed-layer values that ResumeSavedState reads, so a later restore finds nothing to bring back.
void CAdvScene::ResetScene() {
    for (int layer = 0; layer < CAdvPictureLayers::kPictureLayers; ++layer) m_Layers.ClearLayer(layer);
    for (int index = 0; index < CAdvPictureLayers::kPlacedLayers; ++index) m_Layers.RemovePlacedLayer(index);
    m_Layers.DecorationOff();
    m_Layers.ApplyWithTransition(0, 0);
    m_Particles.Clear();
    m_FrameBars.HideNow();
    CloseMessage();
    FadeOutStorySounds();
    m_TreeA.InvalidateAll();
    for (int n : {6, 9, 116, 117}) _SetValue(n, 0);
    for (int n = 13; n <= 19; ++n) _SetValue(n, 0);
    for (int n = 20; n <= 109; ++n) _SetValue(n, 0);
}

// Stops channels 0 to 30, then restarts each channel whose state value has bit 0x8000 set and
// whose text slot names a file. The low 15 bits are a volume percent scaled by the option volume:
// 0x8000 | 80 with option 50 gives 80 * 50 / 100 = 40, clamped to 0..100. Music covers channels
// 0..9 from values 20..29, and effects cover channels 21..30 from values 30..39.
void CAdvScene::RestoreSounds() {
    CGameApp* game = GetGame();
    CSoundManager* sound = game ? game->GetSoundManager() : nullptr;
    CGameState* state = GetGameState();
    if (!sound || !state) return;
    for (int c = 0; c <= 30; ++c) sound->StopChannel(c);
    struct Group {
        int firstChannel, firstValue, firstPan, firstSlot, option;
    };
    // Music pans live in values 100 + c (80 + c holds the voices'); effect
    // files in slots 20 + k, where the effect command stores them.
    static constexpr Group kGroups[] = {{0, 20, 100, kSlotMusic, CSystemConfig::kMusicVolume},
                                        {21, 30, 90, kSlotEffect, CSystemConfig::kSoundVolume}};
    for (const Group& group : kGroups) {
        for (int k = 0; k < 10; ++k) {
            const std::int32_t value = state->GetValue(group.firstValue + k);
            if ((value & 0x8000) == 0) continue;
            const int channel = group.firstChannel + k;
            const std::string file = state->GetText(group.firstSlot + k);
            if (file.empty()) continue;
            const long long volume = static_cast<long long>(value & 0x7FFF) * _Option(group.option) / 100;
            sound->SetVolume(channel, static_cast<int>(std::clamp<long long>(volume, 0, 100)));
            // The state keeps the preset itself, as the sound commands store it.
            sound->SetPanMode(channel, state->GetValue(group.firstPan + k));
            // A file that fails to play is skipped without the fade-in.
            if (!sound->PlayFile(channel, file)) continue;
            sound->FadeInPlay(channel, 600, true);
        }
    }
}

// Rebuilds the scene from the game state in order: script and position, the two base layers, the
// placed layers (flag 50 + p, file slot, values 60 + p and 70 + p), layer modes, touch reactions,
// decoration and rain (both only with screen effects on), then an instant apply. Sounds are
// optional. The message is closed, the bars are hidden and the load-waiting value is cleared last.
void CAdvScene::ResumeSavedState(bool restartSounds) {
    CGameState* state = GetGameState();
    if (!state) return;
    LoadScript(_ScriptName());
    m_Script.SetCurrent(state->GetValue(kValuePosition));
    if (state->GetValue(kValueBackground)) m_Layers.SetLayer(0, state->GetText(kSlotBackground));
    else m_Layers.ClearLayer(0);
    if (state->GetValue(kValueScenePicture)) m_Layers.SetLayer(1, state->GetText(kSlotCharacter));
    else m_Layers.ClearLayer(1);
    for (int p = 0; p < CAdvPictureLayers::kPlacedLayers; ++p) {
        if (state->GetValue(50 + p))
            m_Layers.SetPlacedLayer(p, state->GetText(kSlotPlaced + p), state->GetValue(60 + p), state->GetValue(70 + p));
        else
            m_Layers.RemovePlacedLayer(p);
    }
    // With value 6 at 0 both base layers lose their mode; otherwise only the CG-background layer
    // or layer 0 gets mode 1 with value 9.
    if (state->GetValue(6) == 0) {
        for (int layer : {0, 1}) {
            m_Layers.SetLayerMode(layer, 0);
            m_Layers.SetLayerValue(layer, 0);
        }
    } else {
        const int layer = state->GetValue(kValueCgBackground) ? 1 : 0;
        m_Layers.SetLayerMode(layer, 1);
        m_Layers.SetLayerValue(layer, state->GetValue(9));
    }
    ClearTouchReactions();
    if (state->GetValue(kValueReactions)) {
        // When loading fails, the reactions stay cleared and the mode icon is not turned on.
        if (LoadTouchReactions(state->GetText(kSlotReactionPath))) {
            state->SetValue(kValueReactions, 1);
            m_ModeIcon.Show();
            RefreshModeIcon();
        }
    } else {
        ClearTouchReactions();
    }
    const bool effects = _Option(CSystemConfig::kScreenEffects) != 0;
    if (state->GetValue(kValueDecoration) && effects) m_Layers.DecorationOn();
    else m_Layers.DecorationOff();
    m_Particles.Clear();
    if (state->GetValue(kValueRain) && effects) {
        m_Particles.SetAngle(state->GetValue(kValueRainAngle));
        m_Particles.Start();
    } else {
        m_Particles.Stop();
        m_Particles.Clear();
    }
    m_Layers.ApplyWithTransition(0, 0);
    if (restartSounds) RestoreSounds();
    CloseMessage();
    m_FrameBars.HideNow();
    state->SetValue(kValueLoadWaiting, 0);
}

// ---- message history ----

int CAdvScene::_HistoryFirstPage() const {
    const bool onAdventure = m_Host && m_Host->GetCurrentType() == kGameSceneAdventure;
    return onAdventure && m_MessageShown ? 1 : 0;
}

void CAdvScene::_ShowHistoryRecord(const TextHistoryRecord& record) {
    RefreshReplayButton();
    // Speakers with bit 0x800 set show caption 15 instead of their own number.
    m_HistoryCaption.SetCaption((record.speaker & 0x800) ? 15 : record.speaker);
    m_HistoryText.Clear();
    m_HistoryText.SetEffectKind(0);
    m_HistoryText.SetTypingInterval(0);
    m_HistoryText.SetText(record.text.data());
    m_HistoryText.ShowAllNow();
    m_HistoryCaption.Appear();
    _Tree().HideChild(&_Caption());
    _Tree().InvalidateAll();
}

// Opening sets the index one below the first page, so the increment lands on it. For example, with
// a message shown the first page is 1, the index becomes 0 and then 1. Back is disabled once the
// index reaches the oldest record (count - 1).
void CAdvScene::HistoryBack() {
    CGameApp* game = GetGame();
    if (game && game->GetSoundManager()) game->GetSoundManager()->HaltChannel(kVoiceChannel);
    const CTextHistory& history = CTextHistory::Global();
    if (!m_HistoryOpen) {
        m_HistoryOpen = true;
        m_HistoryIndex = _HistoryFirstPage() - 1;
        if (history.Find(m_HistoryIndex + 1)) _SetButton(kButtonForward, 0);
        _Tree().FreezeChild(&_Text());
        _Tree().HideChild(&_Text());
        _Tree().InvalidateAll();
    }
    ++m_HistoryIndex;
    if (m_HistoryIndex >= history.GetCount() - 1) _SetButton(kButtonBack, 3);
    const TextHistoryRecord* record = history.Find(m_HistoryIndex);
    if (!record) {
        // Going past the oldest record steps back to the last valid one and stays there.
        --m_HistoryIndex;
        // The history may have been emptied meanwhile: check again from the start.
        if (m_HistoryIndex < _HistoryFirstPage() || !history.Find(m_HistoryIndex)) LeaveHistory();
        return;
    }
    _ShowHistoryRecord(*record);
}

// For example, with first page 1 and index 1, the decrement gives 0 < 1, so the history is left;
// the held wheel-down then also counts as advance input in _UpdateNormal.
void CAdvScene::HistoryForward() {
    if (!m_HistoryOpen) return;
    CGameApp* game = GetGame();
    if (game && game->GetSoundManager()) game->GetSoundManager()->HaltChannel(kVoiceChannel);
    --m_HistoryIndex;
    const TextHistoryRecord* record = CTextHistory::Global().Find(m_HistoryIndex);
    if (m_HistoryIndex < _HistoryFirstPage() || !record) {
        LeaveHistory();
        return;
    }
    _ShowHistoryRecord(*record);
    _SetButton(kButtonBack, 0);
}

// Restores the back, forward and replay buttons and brings the text and caption back into the
// tree.
void CAdvScene::LeaveHistory() {
    if (!m_HistoryOpen) return;
    CGameApp* game = GetGame();
    if (game && game->GetSoundManager()) game->GetSoundManager()->HaltChannel(kVoiceChannel);
    m_HistoryOpen = false;
    m_HistoryIndex = 0;
    m_HistoryText.Clear();
    RefreshReplayButton();
    _SetButton(kButtonBack, 0);
    _SetButton(kButtonForward, 3);
    m_HistoryCaption.SetCaption(0);
    m_HistoryCaption.Disappear();
    CWidget& tree = _Tree();
    tree.ShowChild(&_Caption());
    tree.UnfreezeChild(&_Text());
    tree.ShowChild(&_Text());
    tree.InvalidateAll();
}

// The caller supplies the storage for a reaction's record, and the returned pointer may point into
// it, so it stays valid only as long as that storage. In reaction mode a record is built with the
// reaction's voice and speaker, pan 0 and volume 100; outside the history and reactions, the
// newest record 0 is used.
const TextHistoryRecord* CAdvScene::_ReplayRecord(TextHistoryRecord& reaction) {
    if (m_HistoryOpen) return CTextHistory::Global().Find(m_HistoryIndex);
    if (m_ReactionMode) {
        reaction = TextHistoryRecord{};
        reaction.SetVoice(m_ReactionVoice);
        reaction.speaker = m_ReactionSpeaker;
        reaction.pan = 0;
        reaction.volume = 100;
        return &reaction;
    }
    return CTextHistory::Global().Find(0);
}

// Speakers 1..5 use voice switches kVoiceFirst..kVoiceFirst + 4, and 16 and 17 use the next two;
// for example speaker 3 reads kVoiceFirst + 2. Any other speaker is always voiced.
bool CAdvScene::_VoiceSwitchOn(int speaker) const {
    if (speaker >= 1 && speaker <= 5) return _Option(CSystemConfig::kVoiceFirst + speaker - 1) != 0;
    if (speaker == 16) return _Option(CSystemConfig::kVoiceFirst + 5) != 0;
    if (speaker == 17) return _Option(CSystemConfig::kVoiceFirst + 6) != 0;
    return true;
}

// Replay is at state 3 when there is no record or voice, when the speaker's voice is switched off,
// or when a staging wait is armed.
void CAdvScene::RefreshReplayButton() {
    TextHistoryRecord reaction;
    const TextHistoryRecord* record = _ReplayRecord(reaction);
    if (!record || record->voice[0] == 0 || !_VoiceSwitchOn(record->speaker)) {
        _SetButton(kButtonReplay, 3);
        return;
    }
    _SetButton(kButtonReplay, m_WaitArmed ? 3 : 0);
}

// Volume is the option times the record's percent: option 80 with record volume 100 gives 80. A
// voice option of 0 or a file that fails to load plays nothing.
void CAdvScene::ReplayVoice() {
    TextHistoryRecord reaction;
    const TextHistoryRecord* record = _ReplayRecord(reaction);
    if (!record || record->voice[0] == 0 || !_VoiceSwitchOn(record->speaker)) return;
    CGameApp* game = GetGame();
    CSoundManager* sound = game ? game->GetSoundManager() : nullptr;
    const int volume = _Option(CSystemConfig::kVoiceVolume);
    if (!sound || volume == 0 || !sound->PlayFile(kVoiceChannel, record->GetVoice())) return;
    int preset = 0;
    if (PanPreset(record->pan, preset)) sound->SetPanMode(kVoiceChannel, preset);
    sound->SetVolume(kVoiceChannel, static_cast<int>(static_cast<long long>(volume) * record->volume / 100));
    sound->PlayLevels(kVoiceChannel, false);
}

// ---- touch reactions ----

bool CAdvScene::LoadTouchReactions(const std::string& path) {
    ClearTouchReactions();
    CGameApp* game = GetGame();
    CGameState* state = GetGameState();
    if (!game || !state) return false;
    state->SetText(kSlotReactionPath, path);
    auto loader = [](const std::string& name, int& width, int& height) {
        CAnimeObject object;
        if (!object.LoadDefinition(name)) return false;
        object.GetSize(width, height);
        return true;
    };
    return m_Reactions.Load(path, game->GetViewTable(), *state, loader);
}

// Also leaves reaction mode, sets the kind back to 1 and zeroes values 121..124, the rectangle
// that IsOverReactionArea tests for kind 1.
void CAdvScene::ClearTouchReactions() {
    m_ReactionMode = false;
    m_Reactions.Clear();
    _SetValue(kValueReactionKind, 1);
    for (int n = 121; n <= 124; ++n) _SetValue(n, 0);
}

// The icon is on only when reactions are loaded (value 1) and no picture layer is animating. Kind
// 1 is always on; otherwise a scene picture must be up and some reaction's number must equal the
// heroine value.
bool CAdvScene::RefreshModeIcon() {
    bool animating = false;
    for (int layer = 0; layer < CAdvPictureLayers::kPictureLayers; ++layer)
        animating = animating || m_Layers.IsLayerAnimating(layer);
    bool on = false;
    if (_Value(kValueReactions) == 1 && !animating) {
        if (_Value(kValueReactionKind) == 1) {
            on = true;
        } else if (_Value(kValueScenePicture) != 0) {
            const int heroine = _Value(kValueHeroine);
            for (const TouchReaction& r : m_Reactions.GetReactions()) on = on || r.number == heroine;
        }
    }
    if (on) m_ModeIcon.Show();
    else m_ModeIcon.Hide();
    return on;
}

// Only points within x 0..kScreenWidth - 1 and y 0..345 count. Kind 0 tests picture layers 1 to 3.
// Kind 1 needs no scene picture, a CG background, and a point strictly inside the rectangle in
// values 121..124: left 100 with width 50 accepts x 101..149. The sums are done in long long.
bool CAdvScene::IsOverReactionArea(int x, int y) {
    if (x < 0 || x > kScreenWidth - 1 || y < 0 || y > kReactionAreaBottom) return false;
    if (_Value(kValueReactionKind) == 0) {
        for (int layer = 1; layer <= 3; ++layer)
            if (m_Layers.HitTestLayer(layer, x, y)) return true;
        return false;
    }
    if (_Value(kValueScenePicture) != 0 || _Value(kValueCgBackground) == 0) return false;
    const long long left = _Value(121), top = _Value(122);
    return left < x && x < left + _Value(123) && top < y && y < top + _Value(124);
}

// Counts the touch and tries the bonus grant unless in replay mode; after four touches the count
// stops unless the limit option is off. Kind 1 takes the first reaction and kind 0 the first whose
// number is the heroine. Reaction mode is entered and the voice replayed even when no reaction
// matches.
void CAdvScene::RunTouchReaction() {
    if (m_Reactions.IsEmpty()) return;
    CGameApp* game = GetGame();
    m_ReactionMode = true;
    m_ReactionText.Clear();
    if (_Value(kValueReplay) == 0 && (_Value(kValueReactionClicks) < 4 || _Option(CSystemConfig::kTouchLimitOff) != 0)) {
        _SetValue(kValueReactionClicks, _Value(kValueReactionClicks) + 1);
        if (game && game->GetBonusExporter()) game->GetBonusExporter()->TryGrant(_Value(kValueBonus));
    }
    m_SavedMessageLength = m_MessageLength;
    const int kind = _Value(kValueReactionKind) == 1 ? 1 : 0;
    const TouchReaction* reaction = nullptr;
    for (const TouchReaction& r : m_Reactions.GetReactions()) {
        if (kind == 1 || r.number == _Value(kValueHeroine)) {
            reaction = &r;
            break;
        }
    }
    if (reaction) {
        m_ReactionCaption.SetCaption(reaction->speaker);
        m_ReactionCaption.Appear();
        ReactionTurn& turn = s_Turns[kind];
        if (!turn.started) {
            CRandom random;
            random.Seed(GetTickCount());
            // The first touch of each kind starts at a random entry 0..3 seeded from the tick
            // count; later touches move on by one and wrap.
            turn.entry = static_cast<int>(random.Next() % 4);
            turn.started = true;
        } else {
            turn.entry = (turn.entry + 1) % 4;
        }
        // Only entries that exist are shown (a block may hold fewer than four).
        const int entry = reaction->entryCount >= 1 ? turn.entry % reaction->entryCount : 0;
        const TouchReactionEntry& chosen = reaction->entries[static_cast<std::size_t>(entry)];
        m_ReactionVoice = chosen.voice;
        m_ReactionSpeaker = reaction->speaker;
        m_ReactionText.SetText(chosen.text.c_str());
        // The message length is half the text's byte count, which feeds the auto-advance delay.
        m_MessageLength = static_cast<int>(chosen.text.size() / 2);
        SetAutoDelay(m_MessageLength);
        int layer = 0;
        if (kind == 1) {
            m_Layers.SetLayer(0, reaction->picture);
        } else {
            layer = 1;
            std::string name = reaction->picture;
            const std::string current = GetGameState() ? GetGameState()->GetText(kSlotCharacter) : std::string();
            auto eligible = [](const std::string& s) {
                // Both names must be longer than 8, start with the prefix, have '_' at index 5,
                // and not have '2' or '3' at index 8. When they differ in characters 6..8, the
                // current picture's three characters replace those of the reaction picture.
                return s.size() > 8 && s.compare(0, 4, "sc\\t") == 0 && s[5] == '_' && s[8] != '2' && s[8] != '3';
            };
            if (eligible(name) && eligible(current) && name.compare(6, 3, current, 6, 3) != 0)
                name.replace(6, 3, current, 6, 3);
            m_Layers.SetLayer(1, name);
        }
        m_Layers.ApplyWithTransition(2, 5);
        m_Layers.SetLayerMode(layer, 1);
        m_Layers.SetLayerValue(layer, 2);
    }
    ReplayVoice();
    RefreshBarButtons();
    if (game) Restore(game->GetDrawTarget());
}

// Puts back the saved background or character picture for the kind in use, clears its mode, and
// restores the message length and delay saved by RunTouchReaction. Because reaction mode is
// already off, ReplayVoice then plays the history record instead of the reaction's voice.
void CAdvScene::EndTouchReaction() {
    CGameApp* game = GetGame();
    m_ReactionMode = false;
    if (game && game->GetSoundManager()) game->GetSoundManager()->HaltChannel(kVoiceChannel);
    int layer = 0;
    if (_Value(kValueReactionKind) != 0) {
        m_Layers.SetLayer(0, GetGameState() ? GetGameState()->GetText(kSlotBackground) : std::string());
    } else {
        layer = 1;
        m_Layers.SetLayer(1, GetGameState() ? GetGameState()->GetText(kSlotCharacter) : std::string());
    }
    m_Layers.SetLayerMode(layer, 0);
    m_Layers.SetLayerValue(layer, 0);
    m_Layers.ApplyWithTransition(2, 15);
    ReplayVoice();
    m_MessageLength = m_SavedMessageLength;
    SetAutoDelay(m_SavedMessageLength);
    RefreshBarButtons();
    if (game) Restore(game->GetDrawTarget());
}
