/*
 * Runs the main menu scene. Start builds the widget tree: background, heroine, the button column,
 * and the bonus panel only when the system voice is installed. Update ticks items, heroine and
 * widgets each frame until BeginLeaving is set. After that it waits for the menu voice to end,
 * shows one last frame, starts the transition, clears the tree, and asks for the in-game screen
 * once the transition is no longer running or finished. Button actions arrive through OnItemClick,
 * which turns the button's table entry into a sound, a screen call, a group change or quitting.
 */
#include "screens/main_menu_scene.h"

#include <cstdio>

#include "engine/app_manager.h"
#include "engine/game_state.h"
#include "engine/sound_manager.h"
#include "game/game_app.h"
#include "game/game_app_main.h"
#include "game/screen_ids.h"
#include "graphics/mouse_cursor.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "platform/window.h"
#include "screens/main_menu_heroine.h"
#include "screens/main_menu_items.h"

// The number is zero-padded to three digits, so 'f' and 10 give "voice\sys_f_010.ogg".
std::string SystemVoiceName(char letter, int number) {
    char name[40];
    std::snprintf(name, sizeof name, "voice\\sys_%c_%03d.ogg", letter, number);
    return name;
}

// Looks up the letter at position code-1, so code 3 gives 'i'. Every other code gives 0, and
// PlayVoiceFile then returns without playing anything.
char VoiceLetter(int code) {
    static constexpr char kLetters[] = {'f', 'n', 'i', 'c', 'm'};
    return code >= 1 && code <= 5 ? kLetters[code - 1] : 0;
}

// Items and heroine get this scene as their owner. The bonus panel is created even for the reduced
// menu, which never adds it to the tree.
CMainMenuScene::CMainMenuScene()
    : m_Items(std::make_unique<CMainMenuItems>(this)),
      m_Heroine(std::make_unique<CMainMenuHeroine>(this)),
      m_BonusPanel(std::make_unique<CSlidePanel>()) {}

// The tree drops its child pointers before the heroine and items are destroyed. Otherwise
// m_Widget, which is destroyed last, would still point into their widgets.
CMainMenuScene::~CMainMenuScene() {
    m_Widget.RemoveAllChildren();
    m_Heroine.reset();
    m_Items.reset();
}

void CMainMenuScene::Start(CSurfaceBase*) {
    // Read again on each Start; it also decides whether the bonus panel is added below.
    m_Full = IsSystemVoiceInstalled();
    m_Background.LoadImage(kMainMenuBackground, false);
    m_Background.SetPosition(0, 0);
    m_Widget.AddChild(&m_Background);
    m_Heroine->Start();
    m_Items->Start();
    if (m_Game && m_Game->GetGameState()) m_Game->GetGameState()->SetValue(4, 1);
    // The bonus panel lies above everything.
    if (m_Full) m_Widget.AddChild(m_BonusPanel.get());
    // Marks the whole tree dirty so the first Draw, which paints only dirty parts, paints
    // everything.
    m_Widget.InvalidateAll();
}

void CMainMenuScene::Update(CSurfaceBase*) {
    if (!m_Game) return;
    CSoundManager* sound = m_Game->GetSoundManager();
    // Nothing happens until the menu voice channel is quiet; with no sound manager it counts as
    // quiet. The early returns stop items and heroine from updating while leaving.
    if (m_Leaving && !(sound && sound->IsPlaying(kMenuVoiceChannel))) {
        CSceneManager* manager = m_Game->GetSceneManager();
        // First pass: present the final menu frame, start effect 17, then empty the tree and clear
        // the target so later draws leave it black.
        if (!m_Switched) {
            if (CSurfaceBase* target = m_Game->GetDrawTarget()) m_Widget.DrawAll(target);
            m_Game->Present();
            m_Switched = true;
            if (manager) manager->StartTransition(17, 30);
            m_Widget.RemoveAllChildren();
            if (CSurfaceBase* target = m_Game->GetDrawTarget()) target->Fill(0);
            return;
        }
        // Later passes wait until the manager is neither running nor finished, then switch to the
        // game screen (at once if there is no manager).
        if (manager && (manager->GetState() == CSceneManager::kRunning ||
                        manager->GetState() == CSceneManager::kFinished))
            return;
        if (CSceneSwitcher* switcher = m_Game->GetSceneSwitcher()) switcher->RequestScene(kScreenGame);
        return;
    }
    m_Items->Update();
    m_Heroine->Update();
    m_Widget.Update();
}

void CMainMenuScene::Draw(CSurfaceBase* target) {
    if (target) m_Widget.DrawDirty(target);
}

// Redraws every widget, not only dirty ones, for when the target's contents were lost.
void CMainMenuScene::Restore(CSurfaceBase* target) {
    if (target) m_Widget.DrawAll(target);
}

void CMainMenuScene::End(CSurfaceBase*) {
    // Channel 39 is kHeroineVoiceChannel; it fades out when the menu ends.
    if (m_Game && m_Game->GetSoundManager()) m_Game->GetSoundManager()->FadeOut(39, 300);
}

void CMainMenuScene::PlaySound(int channel) {
    if (m_Game && m_Game->GetSoundManager()) m_Game->GetSoundManager()->PlayLevels(channel, false);
}

void CMainMenuScene::PlayVoiceFile(char letter, int number, int channel) {
    CSoundManager* sound = m_Game ? m_Game->GetSoundManager() : nullptr;
    if (!sound || !letter) return;
    // Levels are set only when the file actually started on the channel.
    if (sound->PlayFile(channel, SystemVoiceName(letter, number))) sound->PlayLevels(channel, false);
}

void CMainMenuScene::PlayVoice(int number, int channel) {
    if (!m_Game) return;
    PlayVoiceFile(VoiceLetter(m_Game->GetVoiceHeroine()), number, channel);
}

void CMainMenuScene::CallScreen(int id) {
    if (!m_Game) return;
    if (CSceneSwitcher* switcher = m_Game->GetSceneSwitcher()) switcher->CallScene(id);
    if (CSceneManager* manager = m_Game->GetSceneManager()) manager->StartTransition(2, 15);
}

void CMainMenuScene::Quit() {
    if (!m_Game) return;
    // Cursor frame 0 is presented before WM_CLOSE is posted. PostMessage only queues the message,
    // so frame 1 returns right after.
    PlayVoice(18, kMenuVoiceChannel);
    CMouseCursor* cursor = m_Game->GetCursor();
    if (cursor) cursor->SetFrame(0);
    m_Game->Present();
    PostMessageA(CAppManager::GetHWnd(), WM_CLOSE, 0, 0);
    if (cursor) cursor->SetFrame(1);
}

void CMainMenuScene::OnItemClick(int index) {
    if (!m_Game) return;
    const MainMenuButton* entry = index >= 0 ? m_Items->GetEntry(index) : nullptr;
    // Buttons 0 and 2 sounded at the click itself.
    if (m_Game->GetVoiceHeroine() == 0 && index != 0 && index != 2) PlaySound(42);
    if (!entry) return;
    switch (entry->action) {
        case EMainMenuAction::kNewGame:
        case EMainMenuAction::kContinue:
            break;  // done at the click itself
        case EMainMenuAction::kCall:
            // A voice of 0 means the screen is called silently.
            if (entry->voice) PlayVoice(entry->voice, kMenuVoiceChannel);
            CallScreen(entry->screen);
            break;
        case EMainMenuAction::kDictionary:
            PlaySound(42);
            if (CGameState* state = m_Game->GetGameState()) {
                // Both dictionary values are set to -1 before the table's screen (6) is called.
                state->SetValue(183, -1);
                state->SetValue(184, -1);
            }
            CallScreen(entry->screen);
            break;
        case EMainMenuAction::kShowExtras:
            PlaySound(42);
            m_Items->ShowGroup(true);
            break;
        case EMainMenuAction::kShowMain:
            PlaySound(42);
            m_Items->ShowGroup(false);
            break;
        case EMainMenuAction::kQuit:
            Quit();
            break;
    }
}
