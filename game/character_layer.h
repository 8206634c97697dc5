// The character room's layer of wandering characters. Its first update starts
// a loader thread that fills the five characters (their strips come through
// the shared sprite cache) while the layer shows "Please Wait ..." with
// cycling dots. Once loaded it updates and draws the characters in order of
// their y, lets the player click them (a voice, maybe a bonus grant with the
// bonus panel sliding in), and after each reaction makes them a little
// livelier.
//
// Threads: while loading, the game thread touches only the waiting text, the
// loading flag and the dot counter; the loader writes everything else and
// clears the loading flag last, with release ordering (read with acquire).
// The destructor joins the loader before it destroys what the loader wrote.
#pragma once

#include <array>
#include <atomic>
#include <string>

#include "engine/thread.h"
#include "game/character_actor.h"
#include "game/parts/slide_panel.h"
#include "graphics/text_window.h"
#include "graphics/widget.h"

class CAppInterface;
class CChangeDisplayDDraw;
class CGameApp;
class CProgramBase;

class CCharacterLayer : public CDisplayPart {
public:
    static constexpr int kCharacters = 5;
    static constexpr int kClickCooldown = 30;
    static constexpr int kDotCycle = 40;
    static constexpr RECT kWaitRect{400, 400, 640, 480};

    // Reads the calling thread's application, program and display changer;
    // starts no thread.
    CCharacterLayer();
    ~CCharacterLayer() override;
    CCharacterLayer(const CCharacterLayer&) = delete;
    CCharacterLayer& operator=(const CCharacterLayer&) = delete;

    void SetOwner(CGameApp* owner) { m_Owner = owner; }

    void Update() override;
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override;
    void DrawAll(CSurfaceBase* target) override;
    int GetDirtyRectCount() override;
    void GetDirtyRect(RECT& rect, int index) override;

    // The loader thread's body.
    void LoadCharacters();

    bool IsLoading() const { return m_Loading.load(std::memory_order_acquire); }
    bool IsStartPending() const { return m_StartPending; }
    // Waits for the loader to finish (it ends by itself); for callers that
    // must see the loaded layer without stepping frames.
    void WaitForLoader() { m_Loader.Join(); }

    int GetDotCounter() const { return m_Dots; }
    const std::string& GetWaitingText() const { return m_WaitText; }
    int GetUpdatesPerFrame() const { return m_UpdatesPerFrame; }
    int GetCooldown() const { return m_Cooldown; }
    bool IsReacting() const { return m_Reacting; }
    CCharacterActor& GetCharacter(int index) { return m_Characters[static_cast<std::size_t>(index)]; }
    CWidget& GetCharactersWidget() { return m_Widget; }
    CSlidePanel& GetBonusPanel() { return m_Panel; }
    CTextWindow& GetTextWindow() { return m_Text; }

    // The voice of a character's reaction m (0..4) and the global variable
    // that unlocks that character's voice.
    static std::string VoiceName(int character, int line);
    static int VoiceVariable(int character);
    static constexpr const char* kNoVoiceSound = "se\\se_96a.ogg";
    static constexpr int kVoiceChannel = 40;
    static constexpr int kSoundChannel = 50;

private:
    class CLoader : public CThread {
    public:
        explicit CLoader(CCharacterLayer* layer) : m_Layer(layer) {}
        void ThreadProc() override { m_Layer->LoadCharacters(); }

    private:
        CCharacterLayer* m_Layer;
    };

    void _StartLoading();
    void _SetWaitText(const char* text);
    void _RefillWidget();
    void _React(int character);

    CGameApp* m_Owner = nullptr;
    CLoader m_Loader{this};
    CTextWindow m_Text;
    CWidget m_Widget;
    std::array<CCharacterActor, kCharacters> m_Characters;
    CSlidePanel m_Panel;
    bool m_StartPending = true;
    std::atomic<bool> m_Loading{true};
    int m_Dots = 0;
    int m_UpdatesPerFrame = 0;
    int m_Cooldown = 0;
    bool m_Reacting = false;
    std::string m_WaitText;
    CAppInterface* m_App = nullptr;
    CProgramBase* m_Program = nullptr;
    CChangeDisplayDDraw* m_Changer = nullptr;
};
