// The adventure scene: the story is read here. Pictures in layers, the message
// window with the speaker's caption, voices, music and effects, all driven by
// the current scenario script through the command handlers. Each frame it
// reads the player's input, manages the message window, the message history,
// waits, automatic advance, skipping and touch reactions, and steps the
// script. The in-game host makes it, keeps it while story scenes run over it
// and asks it to resume a loaded save; when a script ends it asks its host
// for the flow controller.
#pragma once

#include <memory>
#include <string>

#include "engine/adv_script.h"
#include "engine/already_read_flags.h"
#include "engine/scene_script.h"
#include "game/adv_caption.h"
#include "game/adv_frame_bars.h"
#include "game/adv_handler_set.h"
#include "game/adv_particles.h"
#include "game/adv_picture_layers.h"
#include "game/game_scene.h"
#include "game/game_scene_host.h"
#include "game/parts/text_panel.h"
#include "game/script_list.h"
#include "game/touch_reaction.h"
#include "graphics/widget.h"

class CGameApp;
class CSoundManagerBase;
struct TextHistoryRecord;

class CAdvScene : public CGameScene, public CSceneScriptOwner {
public:
    // Save-state values the scene reads and writes.
    enum : int {
        kValueSkip = 5,
        kValuePosition = 10,
        kValueOutPosition = 11,
        kValueCurrent = 12,
        kValueReactions = 13,
        kValueReactionKind = 14,
        kValueBackground = 16,
        kValueScenePicture = 17,
        kValueDecoration = 18,
        kValueCgBackground = 19,
        kValueRain = 116,
        kValueRainAngle = 117,
        kValueLoadWaiting = 127,
        kValueHeroine = 137,
        kValueWord = 178,
        kValueReplay = 180,
        kValueReactionClicks = 198,
        kValueBonus = 220,
    };
    // Text slots of the save state (slot n starts at block byte 1600 + 512 n).
    enum : int {
        kSlotScript = 0,
        kSlotMusic = 10,        // 10..19: music of channels 0..9
        kSlotEffect = 20,       // 20..29: effects of channels 21..30
        kSlotBackground = 40,
        kSlotCharacter = 41,
        kSlotReactionPath = 42,
        kSlotPlaced = 50,       // 50..59: names of placed layers 0..9
    };
    // System-bar buttons the scene sets.
    enum : int { kButtonBack = 2, kButtonForward = 3, kButtonSkip = 4, kButtonAuto = 5, kButtonReplay = 7 };

    CAdvScene();
    ~CAdvScene() override;

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void Draw(CSurfaceBase* target) override;
    void Restore(CSurfaceBase* target) override;
    void End(CSurfaceBase* target) override;

    // Scripts and reactions.
    virtual void LoadScript(const std::string& name);
    virtual bool LoadTouchReactions(const std::string& path);
    // Rebuilds the scene from the live save state after a load (the host's
    // call restarts the sounds).
    virtual void ResumeLoadedState() { ResumeSavedState(true); }
    void ResumeSavedState(bool restartSounds);
    virtual void ResetScene();
    virtual void RestoreSounds();
    virtual void FadeOutStorySounds();
    // Steps the script once (as Update does when the scene moves on).
    void StepScript();

    // History and voice replay.
    virtual void HistoryBack();
    virtual void HistoryForward();
    virtual void LeaveHistory();
    virtual void ReplayVoice();
    virtual void RefreshReplayButton();
    // Over a word link of text, the link cursor; a left click there opens
    // the word dictionary (true).
    bool FollowWordLink(CTextPanel& text) { return _WordLinkAt(text, true); }
    bool IsHistoryOpen() const { return m_HistoryOpen; }
    int GetHistoryIndex() const { return m_HistoryIndex; }

    // Touch reactions.
    virtual bool RefreshModeIcon();
    virtual bool IsOverReactionArea(int x, int y);
    virtual void RunTouchReaction();
    virtual void EndTouchReaction();
    virtual void ClearTouchReactions();
    bool IsReactionMode() const { return m_ReactionMode; }

    // Message window.
    virtual void ApplyTextSpeed();
    virtual void RefreshBarButtons();
    virtual void CloseMessage();
    virtual void SetWait(int frames);
    virtual bool IsSkipping();
    // Shows a message text (typed in) and counts it as on screen.
    void ShowMessage(const std::string& text);
    bool IsMessageShown() const { return m_MessageShown; }
    void SetAutoDelay(int length);
    bool IsAutoDue();
    int GetAutoCountdown() const { return m_AutoCountdown; }
    void SetMessageLength(int length) { m_MessageLength = length; }
    int GetMessageLength() const { return m_MessageLength; }
    void SetWaitForPictures(bool on) { m_WaitPictures = on; }
    void SetEffectRunning(bool on) { m_EffectRunning = on; }
    bool IsWaitArmed() const { return m_WaitArmed; }
    int GetWaitFrames() const { return m_WaitFrames; }
    bool IsUiHidden() const { return m_UiHidden; }

    // Parts, for the handlers and the story scenes.
    CAdvPictureLayers& GetPictureLayers() { return m_Layers; }
    CAdvParticles& GetParticles() { return m_Particles; }
    CAdvFrameBars& GetFrameBars() { return m_FrameBars; }
    CTextPanel& GetMessageText() { return m_Message; }
    CTextPanel& GetHistoryText() { return m_HistoryText; }
    CTextPanel& GetReactionText() { return m_ReactionText; }
    CAdvCaptionPart& GetSpeakerCaption() { return m_Caption; }
    CAdvCaptionPart& GetHistoryCaption() { return m_HistoryCaption; }
    CAdvWaitIcon& GetWaitIcon() { return m_WaitIcon; }
    CAdvModeIcon& GetModeIcon() { return m_ModeIcon; }
    CWidget& GetTreeA() { return m_TreeA; }
    CWidget& GetTreeB() { return m_TreeB; }
    CScriptList& GetScriptList() { return m_ScriptList; }
    CTouchReactionList& GetTouchReactions() { return m_Reactions; }
    CAdvHandlerSet& GetHandlerSet() { return *m_Handlers; }
    CGameApp* GetGame() const;
    // The sound manager the script commands drive: the game's, unless another
    // was put in its place (null puts the game's back).
    CSoundManagerBase* GetStorySound() const;
    void SetStorySound(CSoundManagerBase* sound) { m_StorySound = sound; }

    // CSceneScriptOwner
    CAdvScript& GetAdvScript() override { return m_Script; }
    std::unique_ptr<CAlreadyReadFlags>& GetReadFlags() override { return m_ReadFlags; }
    CGameState* GetGameState() override;
    int GetEditionLevel() override;

private:
    int _Key(int code) const;
    bool _IsAdvanceInput();
    std::int32_t _Option(int n) const;
    std::int32_t _Value(int n) const;
    void _SetValue(int n, std::int32_t value);
    void _SetButton(int button, int state) { m_FrameBars.SetBarButtonState(button, state); }
    void _FreezeParts(CWidget& tree, CTextPanel& text, CAdvCaptionPart& caption);
    void _ShowUi(CWidget& tree, CTextPanel& text, CAdvCaptionPart& caption);
    void _HideUi(CWidget& tree, CTextPanel& text, CAdvCaptionPart& caption);
    void _UpdateNormal(CSurfaceBase* target);
    void _UpdateReaction(CSurfaceBase* target);
    bool _HistoryKeys();
    bool _HistoryInput();
    bool _OpenHistoryInput(CWidget& tree);
    bool _WordLinkAt(CTextPanel& text, bool click);
    void _OpenDictionary(int word);
    void _StepAutoAdvance(CTextPanel& text);
    void _PresentSkipFrame(CWidget& tree);
    void _ShowHistoryRecord(const TextHistoryRecord& record);
    const TextHistoryRecord* _ReplayRecord(TextHistoryRecord& reaction);
    bool _VoiceSwitchOn(int speaker) const;
    int _HistoryFirstPage() const;
    CWidget& _Tree() { return m_ReactionMode ? m_TreeB : m_TreeA; }
    CTextPanel& _Text() { return m_ReactionMode ? m_ReactionText : m_Message; }
    CAdvCaptionPart& _Caption() { return m_ReactionMode ? m_ReactionCaption : m_Caption; }
    std::string _ScriptName() const;

    CWidget m_TreeA;
    CAdvPictureLayers m_Layers;
    CAdvParticles m_Particles;
    CAdvFrameBars m_FrameBars;
    CTextPanel m_Message;
    CAdvWaitIcon m_WaitIcon;
    CAdvCaptionPart m_Caption;
    CAdvDatePanel m_DatePanel;
    CAdvScript m_Script;
    std::unique_ptr<CAdvHandlerSet> m_Handlers;
    bool m_UiHidden = false;
    std::unique_ptr<CAlreadyReadFlags> m_ReadFlags;
    CTextPanel m_HistoryText;
    CAdvCaptionPart m_HistoryCaption;
    bool m_HistoryOpen = false;
    int m_HistoryIndex = 0;
    int m_AutoCountdown = 0;
    int m_MessageLength = 0;
    CAdvModeIcon m_ModeIcon;
    CScriptList m_ScriptList;
    bool m_ReactionMode = false;
    CWidget m_TreeB;
    CTextPanel m_ReactionText;
    CAdvCaptionPart m_ReactionCaption;
    int m_SavedMessageLength = 0;
    std::string m_ReactionVoice;
    int m_ReactionSpeaker = 0;
    CTouchReactionList m_Reactions;
    bool m_WaitArmed = false;
    int m_WaitFrames = 0;
    bool m_WaitPictures = false;
    bool m_EffectRunning = false;
    bool m_MessageShown = false;
    CSoundManagerBase* m_StorySound = nullptr;
};
