// Screen 4, the main menu: a background, the menu buttons sliding in from the
// left, a heroine reacting to clicks, and the bonus panel. New game and
// continue wait for their voice, then enter the in-game scene with effect 17;
// the other items call their screens, keeping the menu to come back to (it is
// made again when they return).
#pragma once

#include <memory>
#include <string>

#include "game/parts/slide_panel.h"
#include "game/scene_base.h"
#include "graphics/frame_widget.h"
#include "graphics/widget.h"

class CMainMenuItems;
class CMainMenuHeroine;

class CMainMenuScene : public CSceneBase {
public:
    static constexpr int kMenuVoiceChannel = 40;
    static constexpr int kHeroineVoiceChannel = 39;

    CMainMenuScene();
    ~CMainMenuScene() override;

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void Draw(CSurfaceBase* target) override;
    void Restore(CSurfaceBase* target) override;
    void End(CSurfaceBase* target) override;

    // The second click handler of the menu buttons: the item's action.
    void OnItemClick(int index);
    void BeginLeaving() {
        m_Leaving = true;
        m_Switched = false;
    }
    bool IsLeaving() const { return m_Leaving; }
    bool HasSwitched() const { return m_Switched; }

    // Plays channel n once.
    void PlaySound(int channel);
    // Prepares and plays system voice number on channel; nothing for heroine
    // code 0. The file is "voice\sys_<letter>_<number>.ogg".
    void PlayVoice(int number, int channel);
    void PlayVoiceFile(char letter, int number, int channel);
    // Calls a screen with effect 2 over 15 frames, keeping the way back.
    void CallScreen(int id);
    void Quit();

    CWidget& GetWidget() { return m_Widget; }
    CMainMenuItems& GetItems() { return *m_Items; }
    CMainMenuHeroine& GetHeroine() { return *m_Heroine; }
    CSlidePanel& GetBonusPanel() { return *m_BonusPanel; }
    // Replaces the bonus panel (tests give one that records its calls).
    void SetBonusPanel(std::unique_ptr<CSlidePanel> panel) { m_BonusPanel = std::move(panel); }
    bool IsFullMenu() const { return m_Full; }

private:
    CWidget m_Widget;
    CFrameWidget m_Background;
    std::unique_ptr<CMainMenuItems> m_Items;
    std::unique_ptr<CMainMenuHeroine> m_Heroine;
    std::unique_ptr<CSlidePanel> m_BonusPanel;
    bool m_Full = true;
    bool m_Leaving = false;
    bool m_Switched = false;
};

// "voice\sys_<letter>_<NNN>.ogg".
std::string SystemVoiceName(char letter, int number);
// The letter of a voice heroine code 1..5 (f, n, i, c, m); 0 for others.
char VoiceLetter(int code);
