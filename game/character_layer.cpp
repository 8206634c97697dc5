/*
 * Runs the character room's layer in two modes chosen by the loading flag. The first Update starts
 * the loader thread; until LoadCharacters clears the flag, updates, drawing and dirty rects cover
 * only the waiting text and its dot cycle. Once loaded, each update steps the bonus panel and the
 * widget, rebuilds the widget's child order by y, then either counts down a click cooldown,
 * applies the speed-up after a reaction, or hit-tests the cursor. A click on a character calls
 * _React, which plays a voice or sound, may open the bonus panel, and sends that character into
 * state 21.
 */
#include "game/character_layer.h"

#include <cstdio>

#include "engine/app_manager.h"
#include "engine/frame_limiter.h"
#include "engine/global_variables.h"
#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "engine/random.h"
#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "game/parts/bonus_exporter.h"
#include "game/system_config.h"
#include "graphics/mouse_cursor.h"
#include "platform/encoding.h"
#include "platform/system.h"

namespace {

struct CharacterStart {
    int x, y, state;
};
constexpr CharacterStart kStarts[CCharacterLayer::kCharacters] = {
    {346, 294, 5}, {50, 190, 6}, {508, 309, 7}, {429, 123, 8}, {293, 89, 5},
};
constexpr char kVoiceLetters[CCharacterLayer::kCharacters] = {'f', 'n', 'i', 'c', 'm'};
constexpr int kVoiceVariables[CCharacterLayer::kCharacters] = {1059, 1064, 1069, 1070, 1079};
// The options value that turns the characters' voices on.
constexpr int kVoiceOption = 21;
constexpr const char* kDotTexts[4] = {"Please Wait ...", "Please Wait ", "Please Wait .", "Please Wait .."};

}  // namespace

std::string CCharacterLayer::VoiceName(int character, int line) {
    if (character < 0 || character >= kCharacters) return "";
    char name[32];
    std::snprintf(name, sizeof name, "voice\\sys_%c_0%02d.ogg", kVoiceLetters[character], 25 + line);
    return name;
}

// Gives -1 for an index outside 0..4.
int CCharacterLayer::VoiceVariable(int character) {
    return character >= 0 && character < kCharacters ? kVoiceVariables[character] : -1;
}

// The creating thread's application, program and display changer are captured so that
// LoadCharacters can register them on the loader thread.
CCharacterLayer::CCharacterLayer()
    : m_App(CAppManager::GetApp()), m_Program(CAppManager::GetProgram()), m_Changer(CAppManager::GetChangeDisplay()) {}

// Without an owner, no channels are faded and the frame limiter is left as it is.
CCharacterLayer::~CCharacterLayer() {
    if (m_Owner) {
        if (CSoundManager* sound = m_Owner->GetSoundManager()) {
            sound->FadeOut(kVoiceChannel, 300);
            sound->FadeOut(kSoundChannel, 300);
        }
        if (CFrameLimiter* limiter = m_Owner->GetFrameLimiter()) limiter->SetFps(CGameApp::kFramesPerSecond);
    }
    // Nothing the loader writes may go before it has finished.
    m_Loader.Join();
    m_Widget.RemoveAllChildren();
}

void CCharacterLayer::_SetWaitText(const char* text) {
    m_WaitText = text;
    m_Text.SetText(text);
}

// Runs only once, because it clears m_StartPending. The priority is set only when the thread did
// start. ShowAllNow puts the whole text up at once instead of typing it.
void CCharacterLayer::_StartLoading() {
    m_StartPending = false;
    m_Loading.store(true, std::memory_order_relaxed);
    if (m_Loader.Start()) m_Loader.SetPriority(15);
    m_Text.SetFont(Utf8ToSjis("ＭＳ ゴシック").c_str(), 20, 0, 0, false);
    m_Text.SetPosition(465, 450);
    m_Text.SetColor(0x00FFFFFF);
    m_Text.SetEffectKind(CTextWindow::kEffectPlain);
    _SetWaitText(kDotTexts[0]);
    m_Text.StartTyping();
    m_Text.ShowAllNow();
}

void CCharacterLayer::LoadCharacters() {
    // Surfaces made on this thread (the strips) find the display changer here.
    CAppManager::RegisterApp(m_App);
    CAppManager::RegisterProgram(m_Program);
    CAppManager::SetChangeDisplay(m_Changer);
    // Gives one widget update per frame until reactions raise it.
    m_UpdatesPerFrame = 1;
    m_Widget.AddChild(&m_Panel);
    m_Widget.FreezeChild(&m_Panel);
    // Character i takes its animations, start position and first state from row i of kStarts; for
    // example, character 1 starts at (50, 190) in state 6.
    for (int i = 0; i < kCharacters; ++i) {
        CCharacterActor& actor = m_Characters[static_cast<std::size_t>(i)];
        actor.GetLead().LoadCharacterAnimations(i);
        actor.GetTrailing().LoadCharacterAnimations(i);
        actor.SetStep(4);
        actor.GetLead().GetPart().SetSpeed(actor.GetExtraSpeed() + 10);
        actor.GetTrailing().GetPart().SetSpeed(actor.GetExtraSpeed() + 10);
        actor.SetBaseSpeed(10);
        actor.SetPosition(kStarts[i].x, kStarts[i].y);
        actor.SetNextState(kStarts[i].state);
        m_Widget.AddChild(&actor);
    }
    m_Widget.InvalidateAll();
    // Everything above is published by this store.
    m_Loading.store(false, std::memory_order_release);
}

// Runs on every update after the widget has updated, so the draw order follows the y positions
// just reached. Only actors whose y lies in 0..kScreenHeight-1 are added back.
void CCharacterLayer::_RefillWidget() {
    m_Widget.RemoveAllChildren();
    m_Widget.AddChild(&m_Panel);
    m_Widget.FreezeChild(&m_Panel);
    // Drawn from the top of the screen down; the same y keeps index order.
    for (int y = 0; y < kScreenHeight; ++y)
        for (CCharacterActor& actor : m_Characters) {
            int ax = 0, ay = 0;
            actor.GetPosition(ax, ay);
            if (ay == y) m_Widget.AddChild(&actor);
        }
}

void CCharacterLayer::Update() {
    // The update that starts the loader counts its first dot too.
    if (m_StartPending) _StartLoading();
    if (IsLoading()) {
        // m_Dots runs 1..39 and then 0. The text changes at each multiple of 10 to
        // kDotTexts[m_Dots / 10]: at 10 there are no dots, at 20 one, at 30 two, and at 0 three.
        m_Dots = (m_Dots + 1) % kDotCycle;
        if (m_Dots % 10 == 0) _SetWaitText(kDotTexts[m_Dots / 10]);
        m_Text.StartTyping();
        m_Text.ShowAllNow();
        m_Text.Update();
        return;
    }
    m_Panel.Update();
    for (int i = 0; i < m_UpdatesPerFrame; ++i) m_Widget.Update();
    _RefillWidget();
    // _React sets this to 30, so the next 30 updates only count it down and return. The 31st
    // update takes the m_Reacting branch, so no click is seen for 31 updates after a reaction.
    if (m_Cooldown > 0) {
        --m_Cooldown;
        return;
    }
    // Each reaction adds one widget update per frame. Starting from 1, the third reaction makes 4,
    // which stops every actor from waiting, and the sixth makes 7, which also clears their low
    // bits.
    if (m_Reacting) {
        ++m_UpdatesPerFrame;
        if (m_UpdatesPerFrame > 3)
            for (CCharacterActor& actor : m_Characters) actor.SetMayWait(false);
        if (m_UpdatesPerFrame > 6)
            for (CCharacterActor& actor : m_Characters) actor.SetLowBits(false);
        m_Reacting = false;
        return;
    }
    if (!m_Owner) return;
    int x = 0, y = 0;
    if (CMousePosition* mouse = m_Owner->GetMousePosition()) mouse->GetPosition(x, y);
    int hit = -1;
    // When characters overlap, the one with the lowest index is taken.
    for (int i = 0; i < kCharacters && hit < 0; ++i)
        if (m_Characters[static_cast<std::size_t>(i)].HitTest(x, y)) hit = i;
    CMouseCursor* cursor = m_Owner->GetCursor();
    if (hit < 0) {
        if (cursor) cursor->SetFrame(1);
        return;
    }
    if (cursor) cursor->SetFrame(2);
    CInputBase* input = m_Owner->GetInput();
    // A character already in its clicked state is not sent into it again.
    if (input && input->GetButton(1) == 1 &&
        m_Characters[static_cast<std::size_t>(hit)].GetCurrent() != CCharacterActor::kStateClicked)
        _React(hit);
}

void CCharacterLayer::_React(int character) {
    // m_Owner is not checked here because the only caller, Update, has already returned when it is
    // null.
    if (CBonusExporter* exporter = m_Owner->GetBonusExporter())
        if (exporter->TryGrant(99)) m_Panel.Open();
    CSoundManager* sound = m_Owner->GetSoundManager();
    const CSystemConfig* options = m_Owner->GetSystemConfig();
    const CGlobalVariables* globals = m_Owner->GetGlobalVariables();
    int channel = kSoundChannel;
    std::string name = kNoVoiceSound;
    if (options && options->GetSaved(kVoiceOption) != 0 && globals && globals->Get(VoiceVariable(character)) != 0) {
        CRandom random;
        random.Seed(GetTickCount());
        channel = kVoiceChannel;
        name = VoiceName(character, static_cast<int>(random.Next() % 5));
    }
    if (sound) {
        sound->PlayFile(channel, name);
        sound->PlayLevels(channel, false);
    }
    m_Cooldown = kClickCooldown;
    m_Reacting = true;
    m_Characters[static_cast<std::size_t>(character)].SetNextState(CCharacterActor::kStateClicked);
}

void CCharacterLayer::Draw(CSurfaceBase* target, int left, int top, int right, int bottom) {
    if (IsLoading())
        m_Text.Draw(target, left, top, right, bottom);
    else
        m_Widget.Draw(target, left, top, right, bottom);
}

void CCharacterLayer::DrawAll(CSurfaceBase* target) {
    if (IsLoading())
        m_Text.DrawAll(target);
    else
        m_Widget.DrawAll(target);
}

int CCharacterLayer::GetDirtyRectCount() { return IsLoading() ? 1 : m_Widget.GetDirtyRectCount(); }

void CCharacterLayer::GetDirtyRect(RECT& rect, int index) {
    // While loading, only kWaitRect is reported, at index 0; any other index gets an empty rect.
    if (IsLoading())
        rect = index == 0 ? kWaitRect : RECT{};
    else
        m_Widget.GetDirtyRect(rect, index);
}
